// Delivers frames to any number of sinks, each with its own wishes. A source
// does not own its sinks; after RemoveSink returns it delivers nothing more
// to that sink.
#ifndef CORE_JRTC_API_VIDEO_SOURCE_INTERFACE_H_
#define CORE_JRTC_API_VIDEO_SOURCE_INTERFACE_H_

#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_sink_interface.h"

namespace jrtc {

class VideoSourceInterface {
 public:
  // Attaches `sink`, or replaces the wants of an attached one.
  virtual void AddOrUpdateSink(VideoSinkInterface* sink,
                               const VideoSinkWants& wants) = 0;
  virtual void RemoveSink(VideoSinkInterface* sink) = 0;

 protected:
  virtual ~VideoSourceInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_VIDEO_SOURCE_INTERFACE_H_
