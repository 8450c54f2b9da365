#include "meeting/conference/client/video/remote_video_viewer.h"

namespace conf {

RemoteVideoViewer::RemoteVideoViewer(const std::string& account,
                                     uint32_t device,
                                     int32_t width,
                                     int32_t height,
                                     const base::TickClock* clock)
    : account_(account),
      device_(device),
      width_(width),
      height_(height),
      overlay_(&renderer_sink_, clock) {}

RemoteVideoViewer::~RemoteVideoViewer() = default;

void RemoteVideoViewer::SetRenderer(vv::VideoRenderInterface* renderer) {
  {
    base::AutoLock lock(lock_);
    renderer_ = renderer;
    if (renderer_)
      renderer_->SetText(text_, text_style_, text_position_);
  }
  // A renderer attached while a still is shown gets it at once.
  if (renderer)
    overlay_.ShowStill();
}

int RemoteVideoViewer::SetText(const std::string& text,
                               const vv::TextStyle& style,
                               const vv::OverlayPosition& position) {
  base::AutoLock lock(lock_);
  text_ = text;
  text_style_ = style;
  text_position_ = position;
  if (renderer_)
    renderer_->SetText(text, style, position);
  return 0;
}

std::string RemoteVideoViewer::text() const {
  base::AutoLock lock(lock_);
  return text_;
}

int64_t RemoteVideoViewer::frames() const {
  base::AutoLock lock(lock_);
  return frames_;
}

void RemoteVideoViewer::OnFrame(const vv::VideoFrame& frame) {
  {
    base::AutoLock lock(lock_);
    ++frames_;
  }
  overlay_.OnFrame(frame);
}

void RemoteVideoViewer::OnDiscardedFrame() {
  overlay_.OnDiscardedFrame();
}

void RemoteVideoViewer::RendererSink::OnFrame(const vv::VideoFrame& frame) {
  base::AutoLock lock(viewer_->lock_);
  if (viewer_->renderer_)
    viewer_->renderer_->OnFrame(frame);
}

void RemoteVideoViewer::RendererSink::OnDiscardedFrame() {
  base::AutoLock lock(viewer_->lock_);
  if (viewer_->renderer_)
    viewer_->renderer_->OnDiscardedFrame();
}

}  // namespace conf
