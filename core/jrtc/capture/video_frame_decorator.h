// Something that draws onto captured pictures before they leave the
// capturer (a watermark). Decorate runs on the capture thread; an
// implementation guards its own settings.
#ifndef CORE_JRTC_CAPTURE_VIDEO_FRAME_DECORATOR_H_
#define CORE_JRTC_CAPTURE_VIDEO_FRAME_DECORATOR_H_

#include "core/jrtc/api/i420_buffer_interface.h"

namespace jrtc {

class VideoFrameDecorator {
 public:
  virtual void Decorate(I420BufferInterface* picture) = 0;

 protected:
  virtual ~VideoFrameDecorator() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_FRAME_DECORATOR_H_
