// vv::rtc::VideoAdapter: the media library's frame-by-frame decision whether
// a captured picture goes on and at what size, held to a requested pixel
// count and frame rate. Requests from any thread; AdaptFrameResolution from
// the capture thread.
#ifndef CORE_VV_RTC_VIDEO_ADAPTER_H_
#define CORE_VV_RTC_VIDEO_ADAPTER_H_

#include <cstdint>

namespace vv::rtc {

// The centred region of the input to keep and the size to scale it to.
struct FrameAdaptation {
  int crop_x = 0;
  int crop_y = 0;
  int crop_width = 0;
  int crop_height = 0;
  int out_width = 0;
  int out_height = 0;
};

class VideoAdapter {
 public:
  virtual ~VideoAdapter() = default;

  // False when the frame is to be dropped.
  virtual bool AdaptFrameResolution(int in_width,
                                    int in_height,
                                    int64_t in_timestamp_ns,
                                    FrameAdaptation* adaptation) = 0;
  // Pixel counts -1 or 0 mean "no wish"; the frame rate is per second.
  virtual void OnResolutionFramerateRequest(int target_pixel_count,
                                            int max_pixel_count,
                                            int max_framerate_fps) = 0;
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_VIDEO_ADAPTER_H_
