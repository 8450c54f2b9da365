// vv::VideoSourceInterface: a source of frames for any number of sinks, each
// attached with its own wishes. Sources hand the sink's library adapter and
// the converted wishes to the library source or broadcaster that serves it.
#ifndef CORE_VV_VIDEO_VIDEO_SOURCE_INTERFACE_H_
#define CORE_VV_VIDEO_VIDEO_SOURCE_INTERFACE_H_

#include "core/vv/video/video_sink_interface.h"
#include "core/vv/video/video_sink_wants.h"

namespace vv {

class VideoSourceInterface {
 public:
  // Attaches `sink`, or replaces the wishes of a sink already attached. The
  // source does not own the sink.
  virtual void AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                    const VideoSinkWants& wants) = 0;
  // After it returns nothing more reaches `sink`.
  virtual void RemoveVideoSink(VideoSinkInterface* sink) = 0;
  // The library capture object behind a camera capturer; null elsewhere.
  virtual void* GetNativeCaptureHandle() { return nullptr; }

 protected:
  ~VideoSourceInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_VIDEO_SOURCE_INTERFACE_H_
