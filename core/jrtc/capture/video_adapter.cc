#include "core/jrtc/capture/video_adapter.h"

#include <algorithm>
#include <cmath>

namespace jrtc {

VideoAdapter::VideoAdapter(int required_alignment)
    : alignment_(std::max(required_alignment, 1)) {}

VideoAdapter::~VideoAdapter() = default;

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
  const int64_t pixels = static_cast<int64_t>(in_width) * in_height;
  int64_t wanted = pixels;
  if (target_pixel_count_ > 0)
    wanted = std::min<int64_t>(wanted, target_pixel_count_);
  if (max_pixel_count_ > 0)
    wanted = std::min<int64_t>(wanted, max_pixel_count_);
  double scale = 1.0;
  if (wanted < pixels)
    scale =
        std::sqrt(static_cast<double>(wanted) / static_cast<double>(pixels));
  int out_width = static_cast<int>(in_width * scale);
  int out_height = static_cast<int>(in_height * scale);
  out_width -= out_width % alignment_;
  out_height -= out_height % alignment_;
  out_width = std::max(out_width, alignment_);
  out_height = std::max(out_height, alignment_);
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
