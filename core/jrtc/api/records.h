// The fixed-layout records that cross the library boundary. Their layouts are
// part of the interface: callers build them field by field, so sizes and
// field order never change.
#ifndef CORE_JRTC_API_RECORDS_H_
#define CORE_JRTC_API_RECORDS_H_

#include <cstdint>

namespace jrtc {

// What a frame sink asks of the source that feeds it.
struct VideoSinkWants {
  bool rotation_applied = false;
  bool black_frames = false;
  int32_t max_pixel_count = 2147483647;
  int32_t target_pixel_count = -1;  // -1: no target
  int32_t max_framerate_fps = 2147483647;
  bool mirror_vertical = false;
  bool mirror_horizontal = false;
  int32_t rotation = 0;  // a VideoRotation the sink wants applied
};
static_assert(sizeof(VideoSinkWants) == 24);

// Options the library attaches to every packet it hands to a transport.
struct PacketOptions {
  uint8_t key_frame = 0;    // the packet belongs to a key frame
  uint8_t last_packet = 0;  // the last packet of a frame
  int32_t value = 0;        // handed back with the packet by the receiver
  int16_t short_value = 0;
};
static_assert(sizeof(PacketOptions) == 12);

// A capture device: display name then unique id, both zero-terminated.
struct DeviceName {
  char name[512] = {};
  char id[512] = {};
};
static_assert(sizeof(DeviceName) == 1024);

// Codec-specific block of VideoCodec for H.264 and VP8.
struct VideoCodecSettings {
  int32_t profile = 0;             // H.264: 0 constrained baseline, 1 high
  int32_t key_frame_interval = 0;  // frames between periodic key frames
};
static_assert(sizeof(VideoCodecSettings) == 8);

// Encoder and decoder configuration; also one entry of the codec list.
// Bit rates are in kbit/s.
struct VideoCodec {
  int32_t type = 0;  // VideoCodecType
  char name[32] = {};
  uint8_t tag = 0;  // RTP payload type
  uint8_t padding0[3] = {};
  int32_t width = 0;
  int32_t height = 0;
  int32_t min_bitrate = 0;
  int32_t max_bitrate = 0;
  int32_t start_bitrate = 0;
  int32_t max_framerate = 0;
  int32_t qp_max = 0;
  int32_t option = 0;  // kept for the caller, not read by the codecs
  uint8_t flag = 1;    // kept for the caller, not read by the codecs
  uint8_t padding1[7] = {};
  VideoCodecSettings settings;
};
static_assert(sizeof(VideoCodec) == 88);

// A capture format. `pixel_type` uses the library's video type numbers.
struct VideoFormat {
  int32_t width = 0;
  int32_t height = 0;
  float frame_rate = 0.0f;
  int32_t pixel_type = 0;
};
static_assert(sizeof(VideoFormat) == 16);

// A text overlay's look. Colours are red, green, blue, alpha.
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
static_assert(sizeof(TextStyle) == 80);

// Part of a render target, in fractions of its width and height.
struct RenderLayout {
  float left = 0.0f;
  float top = 0.0f;
  float right = 1.0f;
  float bottom = 1.0f;
};
static_assert(sizeof(RenderLayout) == 16);

// Where an overlay sits on a picture.
struct OverlayPosition {
  int32_t anchor = 0;
  int32_t x = 0;
  int32_t y = 0;
};
static_assert(sizeof(OverlayPosition) == 12);

}  // namespace jrtc

#endif  // CORE_JRTC_API_RECORDS_H_
