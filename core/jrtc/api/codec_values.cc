#include "core/jrtc/api/codec_values.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "core/jrtc/api/video_codec_type.h"

namespace jrtc {

namespace {

struct PayloadName {
  int type;
  const char* name;
};
constexpr PayloadName kPayloadNames[] = {
    {kVideoCodecVP8, "VP8"},
    {kVideoCodecVP9, "VP9"},
    {kVideoCodecH264, "H264"},
};

// Bits per pixel at the bounds; a 1280x720 picture at 30 frames per second
// gets 553 to 2488 kbit/s.
constexpr double kMinBitsPerPixel = 0.02;
constexpr double kMaxBitsPerPixel = 0.09;
constexpr int kFloorKbps = 30;
constexpr int kCeilingKbps = 20000;

std::atomic<int> g_alignment{2};

int BoundFor(int width, int height, int frame_rate, double bits_per_pixel) {
  const double pixels_per_second = static_cast<double>(std::max(width, 1)) *
                                   std::max(height, 1) *
                                   std::max(frame_rate, 1);
  const double kbps = pixels_per_second * bits_per_pixel / 1000.0;
  return static_cast<int>(std::clamp(kbps, static_cast<double>(kFloorKbps),
                                     static_cast<double>(kCeilingKbps)));
}

}  // namespace

const char* CodecTypeToPayloadString(int type) {
  for (const auto& entry : kPayloadNames) {
    if (entry.type == type)
      return entry.name;
  }
  return "";
}

int PayloadStringToCodecType(const char* name) {
  if (!name)
    return kVideoCodecGeneric;
  for (const auto& entry : kPayloadNames) {
    if (strcasecmp(entry.name, name) == 0)
      return entry.type;
  }
  return kVideoCodecGeneric;
}

int MinBitrate(int width, int height, int frame_rate) {
  return BoundFor(width, height, frame_rate, kMinBitsPerPixel);
}

int MaxBitrate(int width, int height, int frame_rate) {
  return BoundFor(width, height, frame_rate, kMaxBitsPerPixel);
}

int GetRequiredResolutionAlignment() {
  return g_alignment.load(std::memory_order_relaxed);
}

void SetRequiredResolutionAlignment(int alignment) {
  if (alignment >= 1)
    g_alignment.store(alignment, std::memory_order_relaxed);
}

}  // namespace jrtc
