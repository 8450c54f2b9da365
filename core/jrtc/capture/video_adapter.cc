#include "core/jrtc/capture/video_adapter.h"

#include <algorithm>
#include <cmath>

namespace jrtc {

VideoAdapter::VideoAdapter(int required_alignment)
    : alignment_(std::max(required_alignment, 1)) {}

VideoAdapter::~VideoAdapter() = default;

bool VideoAdapter::GetAdaptedFrameResolution(int width,
                                             int height,
                                             int64_t max_pixels,
                                             int alignment,
                                             int* out_width,
                                             int* out_height) {
  if (width <= 0 || height <= 0 || max_pixels <= 0)
    return false;
  alignment = std::max(alignment, 1);
  const int64_t pixels = static_cast<int64_t>(width) * height;
  double scale = 1.0;
  if (max_pixels < pixels)
    scale = std::sqrt(static_cast<double>(max_pixels) /
                      static_cast<double>(pixels));
  int adapted_width = static_cast<int>(width * scale);
  int adapted_height = static_cast<int>(height * scale);
  adapted_width -= adapted_width % alignment;
  adapted_height -= adapted_height % alignment;
  // The square root may come out a hair large: step down while the limit
  // does not hold and a step is left on both sides.
  while (static_cast<int64_t>(adapted_width) * adapted_height > max_pixels &&
         adapted_width > alignment && adapted_height > alignment) {
    adapted_width -= alignment;
    adapted_height =
        static_cast<int>(static_cast<int64_t>(adapted_width) * height / width);
    adapted_height -= adapted_height % alignment;
  }
  *out_width = std::max(adapted_width, alignment);
  *out_height = std::max(adapted_height, alignment);
  return true;
}

void VideoAdapter::OnResolutionFramerateRequest(int target_pixel_count,
                                                int max_pixel_count,
                                                int max_framerate_fps) {
  base::AutoLock lock(lock_);
  target_pixel_count_ = std::max(target_pixel_count, 0);
  max_pixel_count_ = std::max(max_pixel_count, 0);
  max_framerate_fps_ = std::max(max_framerate_fps, 0);
  next_frame_ns_.reset();
}

bool VideoAdapter::AdaptFrameResolution(int in_width,
                                        int in_height,
                                        int64_t in_timestamp_ns,
                                        Adaptation* adaptation) {
  if (in_width <= 0 || in_height <= 0)
    return false;
  base::AutoLock lock(lock_);
  if (max_framerate_fps_ > 0) {
    const int64_t interval_ns = 1000000000LL / max_framerate_fps_;
    if (next_frame_ns_ && in_timestamp_ns < *next_frame_ns_) {
      // A source running just a little fast keeps its rate: only frames
      // more than half an interval early are dropped.
      if (*next_frame_ns_ - in_timestamp_ns > interval_ns / 2)
        return false;
    }
    // Aim at a steady grid so that rounding does not creep.
    if (!next_frame_ns_ || in_timestamp_ns - *next_frame_ns_ > interval_ns)
      next_frame_ns_ = in_timestamp_ns + interval_ns;
    else
      *next_frame_ns_ += interval_ns;
  }
  int64_t wanted = static_cast<int64_t>(in_width) * in_height;
  if (target_pixel_count_ > 0)
    wanted = std::min<int64_t>(wanted, target_pixel_count_);
  if (max_pixel_count_ > 0)
    wanted = std::min<int64_t>(wanted, max_pixel_count_);
  int out_width = 0;
  int out_height = 0;
  GetAdaptedFrameResolution(in_width, in_height, wanted, alignment_, &out_width,
                            &out_height);
  // Crop the input so that the output's aspect matches it exactly.
  int crop_width = in_width;
  int crop_height = in_height;
  if (static_cast<int64_t>(crop_width) * out_height >
      static_cast<int64_t>(crop_height) * out_width)
    crop_width = static_cast<int>(static_cast<int64_t>(crop_height) *
                                  out_width / out_height);
  else
    crop_height = static_cast<int>(static_cast<int64_t>(crop_width) *
                                   out_height / out_width);
  adaptation->crop_width = crop_width;
  adaptation->crop_height = crop_height;
  adaptation->crop_x = (in_width - crop_width) / 2;
  adaptation->crop_y = (in_height - crop_height) / 2;
  adaptation->out_width = out_width;
  adaptation->out_height = out_height;
  return true;
}

}  // namespace jrtc
