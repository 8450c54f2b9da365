/*
 * Passes the frame's own I420 buffer through when its size fits, and otherwise scales into a
 * buffer kept between calls.
 */
#include "core/jrtc/codecs/scaled_input.h"

namespace jrtc {

const I420BufferInterface* ScaledInput::Prepare(const VideoFrame& frame,
                                                int width,
                                                int height) {
  const VideoFrameBuffer* buffer = frame.video_frame_buffer();
  if (!buffer)
    return nullptr;
  const I420BufferInterface* i420 = buffer->GetI420();
  if (!i420)
    return nullptr;
  if (i420->width() == width && i420->height() == height)
    return i420;
  if (!scaled_ || scaled_->width() != width || scaled_->height() != height)
    scaled_ = std::make_unique<I420Buffer>(width, height);
  // The whole picture is used, so a different aspect ratio is stretched: 200 x 100 fills 128 x 96.
  scaled_->CropAndScaleFrom(*i420, 0, 0, i420->width(), i420->height());
  return scaled_.get();
}

}  // namespace jrtc
