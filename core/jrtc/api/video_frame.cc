#include "core/jrtc/api/video_frame.h"

#include <utility>

namespace jrtc {

VideoFrame::VideoFrame() = default;

VideoFrame::VideoFrame(const VideoFrameBuffer& buffer,
                       VideoRotation rotation,
                       int64_t timestamp_us)
    : buffer_(buffer.Share()),
      rotation_(rotation),
      timestamp_us_(timestamp_us) {}

VideoFrame::VideoFrame(const VideoFrame& other)
    : buffer_(other.buffer_ ? other.buffer_->Share() : nullptr),
      rotation_(other.rotation_),
      timestamp_us_(other.timestamp_us_),
      rtp_timestamp_(other.rtp_timestamp_) {}

VideoFrame::VideoFrame(VideoFrame&& other) noexcept = default;

VideoFrame& VideoFrame::operator=(const VideoFrame& other) {
  if (this != &other)
    *this = VideoFrame(other);
  return *this;
}

VideoFrame& VideoFrame::operator=(VideoFrame&& other) noexcept = default;

VideoFrame::~VideoFrame() = default;

VideoFrame* VideoFrame::Create(const VideoFrameBuffer& buffer,
                               VideoRotation rotation,
                               int64_t timestamp_us) {
  return new VideoFrame(buffer, rotation, timestamp_us);
}

VideoFrame* VideoFrame::Create(const VideoFrame& other) {
  return new VideoFrame(other);
}

void VideoFrame::Delete(VideoFrame* frame) {
  delete frame;
}

int VideoFrame::width() const {
  return buffer_ ? buffer_->width() : 0;
}

int VideoFrame::height() const {
  return buffer_ ? buffer_->height() : 0;
}

int64_t VideoFrame::size() const {
  return static_cast<int64_t>(width()) * height();
}

}  // namespace jrtc
