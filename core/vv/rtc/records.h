// The media library's fixed-layout records, byte for byte as the library
// reads and writes them (sizes and offsets are checked below). Strings are
// NUL-terminated character arrays. The engine's own records cross into these
// only through the conversions of core/vv/video/jrtc_records.h.
#ifndef CORE_VV_RTC_RECORDS_H_
#define CORE_VV_RTC_RECORDS_H_

#include <cstddef>
#include <cstdint>

namespace vv::rtc {

struct VideoSinkWants {
  bool rotation_applied = false;
  bool black_frames = false;
  uint8_t padding1[2] = {};
  int32_t max_pixel_count = 2147483647;
  int32_t target_pixel_count = -1;  // -1: none
  int32_t max_framerate_fps = 2147483647;
  bool mirror_vertical = false;
  bool mirror_horizontal = false;
  uint8_t padding2[2] = {};
  int32_t rotation = 0;  // a VideoRotation the sink wants applied
};

struct PacketOptions {
  uint8_t key_frame = 0;
  uint8_t last_packet = 0;
  uint8_t padding1[2] = {};
  int32_t value = 0;
  int16_t short_value = 0;
  uint8_t padding2[2] = {};
};

struct DeviceName {
  char name[512] = {};
  char id[512] = {};
};

// Codec-specific block of VideoCodec.
struct VideoCodecSettings {
  int32_t profile = 0;
  int32_t key_frame_interval = 0;
};

struct VideoCodec {
  int32_t type = 0;
  char name[32] = {};
  uint8_t tag = 0;
  uint8_t padding1[3] = {};
  int32_t width = 0;
  int32_t height = 0;
  int32_t min_bitrate = 0;
  int32_t max_bitrate = 0;
  int32_t start_bitrate = 0;
  int32_t max_framerate = 0;
  int32_t qp_max = 0;
  int32_t option = 0;
  uint8_t flag = 1;
  uint8_t padding2[7] = {};
  VideoCodecSettings settings;
};

struct VideoFormat {
  int32_t width = 0;
  int32_t height = 0;
  float frame_rate = 0.0f;
  int32_t pixel_type = 0;
};

struct TextStyle {
  uint8_t color[4] = {255, 255, 255, 255};
  uint8_t second_color[4] = {0, 0, 0, 255};
  int32_t font_size = -1;
  uint8_t bold = 0;
  uint8_t underline = 0;
  uint8_t italic = 0;
  char font_name[64] = {};
  uint8_t padding = 0;
};

struct AudioCodec {
  int32_t value = 0;
  char name[32] = {};
  int32_t values[5] = {};
  int32_t packet_times[5] = {};
  int32_t packet_time_count = 0;
};

struct RenderLayout {
  float left = 0.0f;
  float top = 0.0f;
  float right = 1.0f;
  float bottom = 1.0f;
};

struct OverlayPosition {
  int32_t anchor = 0;
  int32_t x = 0;
  int32_t y = 0;
};

static_assert(sizeof(VideoSinkWants) == 24);
static_assert(offsetof(VideoSinkWants, max_pixel_count) == 4);
static_assert(offsetof(VideoSinkWants, mirror_vertical) == 16);
static_assert(offsetof(VideoSinkWants, rotation) == 20);
static_assert(sizeof(PacketOptions) == 12);
static_assert(offsetof(PacketOptions, value) == 4);
static_assert(offsetof(PacketOptions, short_value) == 8);
static_assert(sizeof(DeviceName) == 1024);
static_assert(sizeof(VideoCodecSettings) == 8);
static_assert(sizeof(VideoCodec) == 88);
static_assert(offsetof(VideoCodec, tag) == 36);
static_assert(offsetof(VideoCodec, width) == 40);
static_assert(offsetof(VideoCodec, min_bitrate) == 48);
static_assert(offsetof(VideoCodec, start_bitrate) == 56);
static_assert(offsetof(VideoCodec, flag) == 72);
static_assert(offsetof(VideoCodec, settings) == 80);
static_assert(sizeof(VideoFormat) == 16);
static_assert(sizeof(TextStyle) == 80);
static_assert(offsetof(TextStyle, font_size) == 8);
static_assert(offsetof(TextStyle, bold) == 12);
static_assert(offsetof(TextStyle, font_name) == 15);
static_assert(sizeof(AudioCodec) == 80);
static_assert(offsetof(AudioCodec, values) == 36);
static_assert(offsetof(AudioCodec, packet_times) == 56);
static_assert(offsetof(AudioCodec, packet_time_count) == 76);
static_assert(sizeof(RenderLayout) == 16);
static_assert(sizeof(OverlayPosition) == 12);

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_RECORDS_H_
