// The reply to another participant's request for this client's settings,
// built by the program's data center from its real engine (three pattern
// cameras, the private sound server) and its settings: every field is
// compared with what the engine and the settings hold after the test has
// moved them off their defaults.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"

namespace conf {
namespace {

class FixedSerialPorts : public SerialPortEnumerator {
 public:
  std::vector<std::string> EnumerateSerialPorts() override {
    return {"/dev/ttyS0", "/dev/ttyUSB1"};
  }
};

void ExpectDeviceMap(const google::protobuf::Map<std::string, std::string>& map,
                     const std::vector<AudioDeviceInfo>& devices) {
  ASSERT_FALSE(devices.empty());
  EXPECT_EQ(map.size(), devices.size());
  for (const AudioDeviceInfo& device : devices) {
    auto it = map.find(device.guid);
    ASSERT_NE(it, map.end()) << device.guid;
    EXPECT_EQ(it->second, device.name);
  }
}

// The audio part against the voice module, the settings and the engine,
// after each value was moved off its default.
void ExpectAudioPart(const ConfRemoteSetting::Audio& audio,
                     Voice* voice,
                     int32_t tones) {
  ExpectDeviceMap(audio.output_device_map(), voice->GetAudioOutputDevices());
  ExpectDeviceMap(audio.input_device_map(), voice->GetAudioInputDevices());
  EXPECT_EQ(audio.output_device_guid(), voice->GetCurrentOutputDevice().guid);
  EXPECT_EQ(audio.input_device_guid(), voice->GetCurrentInputDevice().guid);
  EXPECT_FALSE(audio.output_device_guid().empty());
  EXPECT_TRUE(audio.output_mute());
  EXPECT_FALSE(audio.input_mute());
  EXPECT_NEAR(audio.output_volume(), voice->GetAudioOutputVolume(), 1e-9);
  EXPECT_NEAR(audio.input_volume(), voice->GetAudioInputVolume(), 1e-9);
  EXPECT_EQ(audio.tones(), tones);
  EXPECT_TRUE(audio.auto_use_new_output());
  EXPECT_FALSE(audio.auto_use_new_input());
  EXPECT_EQ(std::vector<uint32_t>(audio.codec_modes().begin(),
                                  audio.codec_modes().end()),
            (std::vector<uint32_t>{0, 1, 2, 3}));
  AudioCodecType codec;
  voice->GetAudioCodecType(&codec);
  EXPECT_EQ(audio.codec_mode(), static_cast<uint32_t>(codec.codec_mode));
  EXPECT_EQ(audio.delay_mode(), static_cast<uint32_t>(codec.delay_mode));
  EXPECT_EQ(audio.delay_mode(), 2u);
  EXPECT_EQ(audio.echo_control(), voice->IsEchoControlEnabled());
  EXPECT_EQ(audio.noise_suppression(), voice->IsNoiseSuppressionEnabled());
  EXPECT_EQ(audio.automatic_gain_control(),
            voice->IsAutomaticGainControlEnabled());
  EXPECT_TRUE(audio.voice_activation_detection());
  EXPECT_TRUE(audio.high_pass_filter());
  EXPECT_EQ(audio.io_mode(), static_cast<uint32_t>(voice->GetAudioIoMode()));
}

// Moves the audio state off its defaults: loudspeaker muted, microphone
// open, 90 ms packets, detection and filter on, new loudspeakers used.
void MoveAudioState(Voice* voice, Base* engine) {
  ASSERT_EQ(0, voice->SetSpeakerMute(true));
  ASSERT_EQ(0, voice->SetMicrophoneMute(false));
  AudioCodecType codec;
  voice->GetAudioCodecType(&codec);
  ASSERT_EQ(0, voice->SetAudioCodecType(codec.codec_mode, 2));
  ASSERT_EQ(0, voice->EnableVoiceActivityDetection(true));
  ASSERT_EQ(0, voice->EnableHighPassFilter(true));
  engine->SetAutoUseNewSpeaker(true);
  engine->SetAutoUseNewMicrophone(false);
}

class RemoteSettingReplyTest : public AvRoomEnteredTest {};

TEST_F(RemoteSettingReplyTest, AudioAndVideoPartsFollowEngineAndSettings) {
  MoveAudioState(voice(), engine());
  if (HasFatalFailure())
    return;
  settings()->audio.tones.value = -4;
  // A stored camera-control line for the second camera and one for a
  // camera that is not plugged in: only the first is reported, under the
  // camera's identity.
  settings()->video.ptz.serial_setting[cameras_[1].id_string] =
      PtzSerialSetting{3, 7, 4800, "/dev/ttyUSB1"};
  settings()->video.ptz.serial_setting["/dev/video9"] =
      PtzSerialSetting{1, 2, 9600, "/dev/ttyS0"};
  settings()->video.text.position = 3;
  settings()->video.text.color = 0x102030;
  settings()->video.text.frame_color = 0x405060;
  settings()->video.volume_bar = true;
  settings()->video.fill_mode = 2;
  ASSERT_EQ(0, video()->SetVideoTextType(2, ""));
  ASSERT_EQ(0, video()->EnableSVCSend(true));
  ASSERT_EQ(0, video()->SetDegradationPreference(2));
  center()->SetSerialPortEnumeratorForTesting(
      std::make_unique<FixedSerialPorts>());

  ConfRemoteSetting reply;
  center()->FillRemoteSetting(&reply);
  ASSERT_TRUE(reply.has_audio());
  ASSERT_TRUE(reply.has_video());
  EXPECT_FALSE(reply.has_general());
  ExpectAudioPart(reply.audio(), voice(), -4);

  const ConfRemoteSetting::Video& part = reply.video();
  const QConfAttendee own = Own();
  ASSERT_EQ(part.devices_size(), static_cast<int>(cameras_.size()));
  for (size_t i = 0; i < cameras_.size(); ++i) {
    SCOPED_TRACE(cameras_[i].id_string);
    const ConfRemoteSetting::VideoDevice& device =
        part.devices(static_cast<int>(i));
    EXPECT_EQ(device.device_id(), cameras_[i].id);
    EXPECT_EQ(device.guid(), cameras_[i].id_string);
    EXPECT_EQ(device.name(), cameras_[i].name);
    EXPECT_EQ(device.device_kind(), (cameras_[i].id >> 16) & 0xF);
    // Every camera is in the own record, with its texts and preview bit.
    EXPECT_TRUE(device.enabled());
    for (const VideoDeviceState& listed : own.Get().video_devices()) {
      if (listed.device_id() == cameras_[i].id) {
        EXPECT_EQ(device.alias_name(), listed.name());
        EXPECT_EQ(device.show_name(), listed.showtext());
        // Flag bit 0 bars remote preview; the user barred none.
        EXPECT_EQ(device.remote_preview_allowed(), (listed.flags() & 1) == 0);
        EXPECT_TRUE(device.remote_preview_allowed());
      }
    }
    std::vector<VideoDeviceFormat> formats;
    video()->GetDeviceCaptureFormats(&formats, cameras_[i].id);
    ASSERT_FALSE(formats.empty());
    ASSERT_EQ(device.formats_size(), static_cast<int>(formats.size()));
    for (size_t f = 0; f < formats.size(); ++f) {
      const ConfRemoteSetting::VideoFormat& out =
          device.formats(static_cast<int>(f));
      EXPECT_EQ(out.width(), static_cast<uint32_t>(formats[f].width));
      EXPECT_EQ(out.height(), static_cast<uint32_t>(formats[f].height));
      EXPECT_EQ(out.fps(), formats[f].frame_rate);
      EXPECT_EQ(out.pixel_format(),
                static_cast<uint32_t>(formats[f].pixel_format));
      // The sizes the engine reports for the format, last first.
      std::vector<VideoResolution> sizes;
      video()->GetDeviceResolutions(&sizes, cameras_[i].id,
                                    {formats[f].width, formats[f].height});
      ASSERT_EQ(out.sizes_size(), static_cast<int>(sizes.size()));
      std::reverse(sizes.begin(), sizes.end());
      for (size_t s = 0; s < sizes.size(); ++s) {
        EXPECT_EQ(out.sizes(static_cast<int>(s)).width(),
                  static_cast<uint32_t>(sizes[s].width));
        EXPECT_EQ(out.sizes(static_cast<int>(s)).height(),
                  static_cast<uint32_t>(sizes[s].height));
      }
    }
    VideoCaptureSettings config;
    ASSERT_EQ(0, video()->GetCaptureConfig(cameras_[i].id, &config));
    EXPECT_EQ(device.config().capture_width(),
              static_cast<uint32_t>(config.capture_width));
    EXPECT_EQ(device.config().capture_fps(), config.capture_fps);
    EXPECT_EQ(device.config().encode_width(),
              static_cast<uint32_t>(config.encode_width));
    EXPECT_EQ(device.config().encode_quality(),
              static_cast<uint32_t>(config.encode_quality));
  }
  // At least one camera offers a format with several send sizes, so that
  // the order above is seen.
  bool several = false;
  for (const auto& device : part.devices()) {
    for (const auto& format : device.formats())
      several = several || format.sizes_size() > 1;
  }
  EXPECT_TRUE(several);

  EXPECT_EQ(part.main_device_id(), own.Get().main_video_device());
  ASSERT_EQ(part.ptz_params().size(), 1u);
  const ConfRemoteSetting::PtzParam& line =
      part.ptz_params().at(cameras_[1].id);
  EXPECT_EQ(line.protocol(), 3);
  EXPECT_EQ(line.com_port(), "/dev/ttyUSB1");
  EXPECT_EQ(line.baud_rate(), 4800u);
  EXPECT_EQ(line.address(), 7u);
  ASSERT_EQ(part.serial_com_list_size(), 2);
  EXPECT_EQ(part.serial_com_list(1), "/dev/ttyUSB1");

  EXPECT_EQ(part.text_param().text_type(), 2);
  EXPECT_EQ(part.text_param().position(), 3u);
  const VideoTextConfig text = settings()->GetVideoTextConfig();
  const ConfRemoteSetting::VideoTextFont& font = part.text_param().font();
  EXPECT_EQ(font.name(), text.font_family);
  EXPECT_EQ(font.bold(), text.bold);
  EXPECT_EQ(font.italic(), text.italic);
  EXPECT_EQ(font.underline(), text.underline);
  EXPECT_EQ(font.color_red(), 0x10u);
  EXPECT_EQ(font.color_green(), 0x20u);
  EXPECT_EQ(font.color_blue(), 0x30u);
  EXPECT_EQ(font.frame_color_red(), 0x40u);
  EXPECT_EQ(font.frame_color_blue(), 0x60u);
  EXPECT_EQ(part.show_volume_bar(), 1u);
  EXPECT_EQ(part.fill_mode(), 2u);
  EXPECT_EQ(part.anti_jitter(), video()->IsVideoJitterEnabled());
  EXPECT_EQ(part.preview_activity_detection(),
            video()->IsPreviewActivityDetectionEnabled());
  EXPECT_TRUE(part.svc_send());
  EXPECT_EQ(part.svc_receive_type(),
            static_cast<uint32_t>(video()->GetSVCRecvType()));
  EXPECT_EQ(part.degradation_preference(), 2u);
  EXPECT_EQ(part.show_debug_info(), video()->IsVideoDebugInfoShown());
}

class RemoteSettingReplyOutsideRoomTest : public AvRoomTest {};

TEST_F(RemoteSettingReplyOutsideRoomTest, VideoPartStaysUntouched) {
  MoveAudioState(voice(), engine());
  if (HasFatalFailure())
    return;
  settings()->audio.tones.value = 5;
  ConfRemoteSetting reply;
  reply.mutable_video()->set_main_device_id(77);
  center()->FillRemoteSetting(&reply);
  ExpectAudioPart(reply.audio(), voice(), 5);
  EXPECT_EQ(reply.video().main_device_id(), 77u);
  EXPECT_EQ(reply.video().devices_size(), 0);
  EXPECT_EQ(reply.video().serial_com_list_size(), 0);
  EXPECT_FALSE(reply.video().has_text_param());
}

}  // namespace
}  // namespace conf
