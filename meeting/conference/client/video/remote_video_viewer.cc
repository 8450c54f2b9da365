#include "meeting/conference/client/video/remote_video_viewer.h"

namespace conf {

RemoteVideoViewer::RemoteVideoViewer(const std::string& account,
                                     uint32_t device,
                                     int32_t width,
                                     int32_t height)
    : account_(account), device_(device), width_(width), height_(height) {}

RemoteVideoViewer::~RemoteVideoViewer() = default;

void RemoteVideoViewer::SetRenderer(vv::VideoRenderInterface* renderer) {
  base::AutoLock lock(lock_);
  renderer_ = renderer;
  if (renderer_ && has_text_)
    renderer_->SetText(text_, style_, position_);
}

int RemoteVideoViewer::SetText(const std::string& text,
                               const vv::TextStyle& style,
                               const vv::OverlayPosition& position) {
  base::AutoLock lock(lock_);
  has_text_ = true;
  text_ = text;
  style_ = style;
  position_ = position;
  return renderer_ ? renderer_->SetText(text_, style_, position_) : 0;
}

int64_t RemoteVideoViewer::frames() const {
  base::AutoLock lock(lock_);
  return frames_;
}

void RemoteVideoViewer::OnFrame(const vv::VideoFrame& frame) {
  base::AutoLock lock(lock_);
  ++frames_;
  if (renderer_)
    renderer_->OnFrame(frame);
}

void RemoteVideoViewer::OnDiscardedFrame() {
  base::AutoLock lock(lock_);
  if (renderer_)
    renderer_->OnDiscardedFrame();
}

}  // namespace conf
