#include "meeting/conference/common/remote_setting_snapshot.h"

#include <cmath>

namespace conf {

namespace {

constexpr int32_t kBoldAboveWeight = 57;
constexpr uint32_t kOpaque = 255;
constexpr int32_t kPointSizeNotGiven = -1;
constexpr int32_t kPacketTimeStepMs = 30;

}  // namespace

void FillRemoteAudioPart(const LocalAudioState& state,
                         ConfRemoteSetting::Audio* audio) {
  // The first name listed for a guid stays.
  for (const auto& [guid, name] : state.output_devices)
    audio->mutable_output_device_map()->insert({guid, name});
  for (const auto& [guid, name] : state.input_devices)
    audio->mutable_input_device_map()->insert({guid, name});
  audio->set_output_device_guid(state.output_device_guid);
  audio->set_input_device_guid(state.input_device_guid);
  audio->set_output_mute(state.output_mute);
  audio->set_input_mute(state.input_mute);
  audio->set_output_volume(state.output_volume);
  audio->set_input_volume(state.input_volume);
  audio->set_tones(state.tones);
  audio->set_auto_use_new_output(state.auto_use_new_output);
  audio->set_auto_use_new_input(state.auto_use_new_input);
  for (uint32_t mode : state.codec_modes)
    audio->add_codec_modes(mode);
  audio->set_codec_mode(state.codec_mode);
  audio->set_echo_control(state.echo_control);
  audio->set_noise_suppression(state.noise_suppression);
  audio->set_automatic_gain_control(state.automatic_gain_control);
  audio->set_voice_activation_detection(state.voice_activation_detection);
  audio->set_high_pass_filter(state.high_pass_filter);
  audio->set_comfortable_noise(state.comfortable_noise);
  // 60 ms is delay mode 1, 90 ms 2, 120 ms 3.
  if (state.packet_time_ms >= kPacketTimeStepMs) {
    audio->set_delay_mode(
        static_cast<uint32_t>(state.packet_time_ms / kPacketTimeStepMs - 1));
  }
  audio->set_io_mode(state.io_mode);
}

namespace {

const PublishedVideoDevice* FindPublished(const LocalVideoState& state,
                                          uint32_t device_id) {
  for (const PublishedVideoDevice& device : state.published) {
    if (device.device_id == device_id)
      return &device;
  }
  return nullptr;
}

const LocalVideoSource* FindSourceByGuid(const LocalVideoState& state,
                                         const std::string& guid) {
  for (const LocalVideoSource& source : state.sources) {
    if (source.guid == guid)
      return &source;
  }
  return nullptr;
}

// The whole-number field keeps the integer part of the scale.
int32_t QualityScaleField(double scale) {
  if (!std::isfinite(scale))
    return 0;
  return static_cast<int32_t>(std::fmax(-1.0, std::fmin(1.0, scale)));
}

}  // namespace

void FillRemoteVideoPart(const LocalVideoState& state,
                         const std::vector<std::string>& serial_ports,
                         ConfRemoteSetting::Video* video) {
  for (const LocalVideoSource& source : state.sources) {
    ConfRemoteSetting::VideoDevice* device = video->add_devices();
    device->set_device_id(source.device_id);
    device->set_guid(source.guid);
    device->set_name(source.name);
    device->set_device_kind(VideoDeviceKind(source.device_id));
    if (const PublishedVideoDevice* published =
            FindPublished(state, source.device_id)) {
      device->set_enabled(true);
      device->set_alias_name(published->name);
      device->set_show_name(published->show_text);
      // Bit 0 of the published flags bars remote preview.
      device->set_remote_preview_allowed((published->flags & 1u) == 0);
    }
    for (const LocalVideoSource::Format& format : source.formats) {
      ConfRemoteSetting::VideoFormat* out = device->add_formats();
      out->set_width(format.capture.width);
      out->set_height(format.capture.height);
      out->set_fps(format.capture.fps);
      out->set_pixel_format(format.capture.pixel_format);
      for (auto size = format.sizes.rbegin(); size != format.sizes.rend();
           ++size) {
        ConfRemoteSetting::VideoSize* out_size = out->add_sizes();
        out_size->set_width(size->first);
        out_size->set_height(size->second);
      }
    }
    *device->mutable_config() = source.config;
  }
  video->set_main_device_id(state.main_device_id);
  for (const auto& [guid, setting] : state.ptz_settings) {
    const LocalVideoSource* source = FindSourceByGuid(state, guid);
    // One entry per device: the first stored setting that names it stays.
    if (!source || video->ptz_params().count(source->device_id) != 0)
      continue;
    ConfRemoteSetting::PtzParam& param =
        (*video->mutable_ptz_params())[source->device_id];
    param.set_protocol(setting.protocol);
    param.set_com_port(setting.com_port);
    param.set_baud_rate(setting.baud_rate);
    param.set_address(setting.address);
  }
  for (const std::string& port : serial_ports)
    video->add_serial_com_list(port);
  ConfRemoteSetting::VideoTextParam* text = video->mutable_text_param();
  text->set_text_type(state.text_type);
  text->set_position(state.text_position);
  ConfRemoteSetting::VideoTextFont* font = text->mutable_font();
  font->set_name(state.font_family);
  font->set_point_size(kPointSizeNotGiven);
  font->set_bold(state.font_weight > kBoldAboveWeight);
  font->set_italic(state.font_italic);
  font->set_underline(state.font_underline);
  font->set_color_red(state.text_color[0]);
  font->set_color_green(state.text_color[1]);
  font->set_color_blue(state.text_color[2]);
  font->set_color_alpha(kOpaque);
  font->set_frame_color_red(state.frame_color[0]);
  font->set_frame_color_green(state.frame_color[1]);
  font->set_frame_color_blue(state.frame_color[2]);
  font->set_frame_color_alpha(kOpaque);
  video->set_show_volume_bar(state.show_volume_bar ? 1 : 0);
  video->set_fill_mode(state.fill_mode);
  video->set_anti_jitter(state.anti_jitter);
  video->set_preview_activity_detection(state.preview_activity_detection);
  video->set_svc_send(state.svc_send);
  video->set_svc_receive_type(state.svc_receive_type);
  video->set_degradation_preference(state.degradation_preference);
  video->set_quality_scale(QualityScaleField(state.quality_scale));
  video->set_show_debug_info(state.show_debug_info);
}

uint32_t VideoDeviceKind(uint32_t device_id) {
  return (device_id >> 16) & 0xF;
}

ConfRemoteSetting BuildRemoteSettingSnapshot(
    const LocalAudioState& audio,
    const LocalVideoState* video,
    const std::vector<std::string>& serial_ports) {
  ConfRemoteSetting setting;
  FillRemoteAudioPart(audio, setting.mutable_audio());
  ConfRemoteSetting::Video* out = setting.mutable_video();
  if (video)
    FillRemoteVideoPart(*video, serial_ports, out);
  return setting;
}

}  // namespace conf
