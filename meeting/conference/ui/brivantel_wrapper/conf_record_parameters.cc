#include "meeting/conference/ui/brivantel_wrapper/conf_record_parameters.h"

namespace conf {

namespace {

constexpr int32_t kSplitBySize = 0;
constexpr int32_t kSplitByTime = 1;

// The record module's file kinds.
constexpr int32_t kKindMp4 = 0;
constexpr int32_t kKindFlv = 1;
constexpr int32_t kKindMkv = 5;

void FillSplit(const ConfSettingData& settings, RecordParameters* parameters) {
  // The type goes on as stored, also while splitting is off.
  parameters->split_type = settings.record.split_file.type;
  parameters->split_limit = RecordSplitLimit(settings);
}

// The mixed picture's source, shared by the recording and the live stream.
RecordParameters MixSource(const ConfSettingData& settings,
                           const std::vector<std::string>& accounts) {
  const auto& mix = settings.video_source.mix;
  RecordParameters parameters;
  parameters.mode = mix.user_mode;
  parameters.accounts = accounts;
  parameters.frame_rate = mix.fps;
  parameters.quality = mix.quality;
  parameters.width = (mix.resolution >> 16) & 0xffff;
  parameters.height = mix.resolution & 0xffff;
  parameters.sample_rate = mix.audio_format.sample_rate;
  parameters.channels = mix.audio_format.channels;
  parameters.layout = mix.video_layout;
  parameters.fill_mode = mix.video_fill_mode;
  return parameters;
}

RecordParameters ScreenSource(const ConfSettingData& settings,
                              int32_t frame_rate) {
  const auto& screen = settings.video_source.screen;
  RecordParameters parameters;
  parameters.scale = screen.zoom;
  parameters.frame_rate = frame_rate;
  parameters.quality = screen.quality;
  parameters.source_flags = kScreenAudioSources;
  parameters.sample_rate = screen.audio_format.sample_rate;
  parameters.channels = screen.audio_format.channels;
  return parameters;
}

}  // namespace

std::string TakeRecordExtension(int32_t* format) {
  switch (*format) {
    case 1:
      return "flv";
    case 2:
      return "mkv";
    default:
      *format = 0;
      return "mp4";
  }
}

int32_t RecordFileKind(int32_t format) {
  switch (format) {
    case 1:
      return kKindFlv;
    case 2:
      return kKindMkv;
    default:
      return kKindMp4;
  }
}

int64_t RecordSplitLimit(const ConfSettingData& settings) {
  const auto& split = settings.record.split_file;
  if (!split.enable)
    return -1;
  if (split.type == kSplitBySize)
    return static_cast<int64_t>(split.size) * 1024 * 1024;
  if (split.type == kSplitByTime)
    return split.time;
  return -1;
}

RecordParameters MixRecordParameters(const ConfSettingData& settings,
                                     const std::vector<std::string>& accounts) {
  RecordParameters parameters = MixSource(settings, accounts);
  parameters.kind = RecordFileKind(settings.record.mix.format);
  FillSplit(settings, &parameters);
  return parameters;
}

RecordParameters ScreenRecordParameters(const ConfSettingData& settings) {
  RecordParameters parameters = ScreenSource(settings, kScreenRecordFrameRate);
  parameters.kind = RecordFileKind(settings.record.screen.format);
  FillSplit(settings, &parameters);
  return parameters;
}

RecordParameters SinglePointRecordParameters(
    const ConfSettingData& settings,
    const std::vector<std::string>& accounts) {
  RecordParameters parameters;
  parameters.mode = settings.record.single_point.user_mode;
  parameters.accounts = accounts;
  parameters.kind = RecordFileKind(settings.record.single_point.format);
  parameters.sample_rate =
      settings.video_source.single_point.audio_format.sample_rate;
  parameters.channels =
      settings.video_source.single_point.audio_format.channels;
  FillSplit(settings, &parameters);
  return parameters;
}

RecordParameters MixLiveParameters(const ConfSettingData& settings,
                                   const std::vector<std::string>& accounts) {
  RecordParameters parameters = MixSource(settings, accounts);
  parameters.frame_rate = kLiveFrameRate;
  return parameters;
}

RecordParameters ScreenLiveParameters(const ConfSettingData& settings) {
  return ScreenSource(settings, kLiveFrameRate);
}

std::string LiveTarget(const std::string& address, const std::string& code) {
  if (code.empty())
    return address;
  if (!address.empty() && address.back() == '/')
    return address + code;
  return address + "/" + code;
}

}  // namespace conf
