// Decides, frame by frame, whether a captured picture goes on and at what
// size: it holds the frame rate to the requested maximum and scales pictures
// down to the requested pixel count, keeping the aspect ratio and a size
// that is a multiple of the required alignment. Requests come from any
// thread; AdaptFrameResolution from the capture thread.
#ifndef CORE_JRTC_CAPTURE_VIDEO_ADAPTER_H_
#define CORE_JRTC_CAPTURE_VIDEO_ADAPTER_H_

#include <cstdint>
#include <optional>

#include "base/lock.h"

namespace jrtc {

class VideoAdapter {
 public:
  explicit VideoAdapter(int required_alignment = 2);
  ~VideoAdapter();

  struct Adaptation {
    int crop_x = 0;
    int crop_y = 0;
    int crop_width = 0;
    int crop_height = 0;
    int out_width = 0;
    int out_height = 0;
  };

  // False when the frame should be dropped (too soon for the frame rate, or
  // an empty picture).
  bool AdaptFrameResolution(int in_width,
                            int in_height,
                            int64_t in_timestamp_ns,
                            Adaptation* adaptation);

  // The size a picture of `width` × `height` is scaled to so that it has at
  // most `max_pixels` pixels: the aspect ratio kept, each side a multiple of
  // `alignment` (at least 1). A side never drops below one alignment step,
  // so only a limit below that step on a side is exceeded. A picture
  // already within the limit keeps its size, cut to the alignment. False
  // (and the outputs untouched) for an empty picture or limit.
  static bool GetAdaptedFrameResolution(int width,
                                        int height,
                                        int64_t max_pixels,
                                        int alignment,
                                        int* out_width,
                                        int* out_height);

  // Pixel counts: -1 or 0 for "no wish". The frame rate is per second.
  void OnResolutionFramerateRequest(int target_pixel_count,
                                    int max_pixel_count,
                                    int max_framerate_fps);

 private:
  const int alignment_;
  base::Lock lock_;
  int target_pixel_count_ = 0;
  int max_pixel_count_ = 0;
  int max_framerate_fps_ = 0;
  std::optional<int64_t> next_frame_ns_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_ADAPTER_H_
