// Receives frames from a source. OnFrame runs on the source's delivering
// thread (a capture, decode or broadcast thread); a sink guards its own state
// and returns quickly.
#ifndef CORE_JRTC_API_VIDEO_SINK_INTERFACE_H_
#define CORE_JRTC_API_VIDEO_SINK_INTERFACE_H_

#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class VideoSinkInterface {
 public:
  // The frame is valid during the call only; copy it to keep it.
  virtual void OnFrame(const VideoFrame& frame) = 0;
  // The source dropped a frame it would have delivered.
  virtual void OnDiscardedFrame() {}

 protected:
  virtual ~VideoSinkInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_SINK_INTERFACE_H_
