// The media library's frame sink: what library sources, broadcasters and
// receive streams deliver to, on the library's own threads.
#ifndef CORE_VV_RTC_VIDEO_SINK_H_
#define CORE_VV_RTC_VIDEO_SINK_H_

#include "core/vv/rtc/video_frame.h"

namespace vv::rtc {

class VideoSinkInterface {
 public:
  virtual ~VideoSinkInterface() = default;

  // `frame` is valid during the call only.
  virtual void OnFrame(const VideoFrame& frame) = 0;
  // The source dropped a frame.
  virtual void OnDiscardedFrame() {}
};

}  // namespace vv::rtc

#endif  // CORE_VV_RTC_VIDEO_SINK_H_
