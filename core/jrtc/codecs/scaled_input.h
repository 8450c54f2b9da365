// The picture an encoder feeds its codec: the frame's I420 pixels, scaled to
// the configured size when the frame has another one.
#ifndef CORE_JRTC_CODECS_SCALED_INPUT_H_
#define CORE_JRTC_CODECS_SCALED_INPUT_H_

#include <memory>

#include "core/jrtc/api/i420_buffer.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class ScaledInput {
 public:
  // The frame's pixels at width x height, or null for an empty frame. The
  // result is valid until the next call.
  const I420BufferInterface* Prepare(const VideoFrame& frame,
                                     int width,
                                     int height);

 private:
  std::unique_ptr<I420Buffer> scaled_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CODECS_SCALED_INPUT_H_
