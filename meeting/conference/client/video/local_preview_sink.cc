/*
 * Each picture first hands any waiting text to the renderer, then passes through the overlay,
 * either as it came or replaced by a cached black one. SetText may run on another thread, so the
 * text and its pending flag change hands under text_lock_. The black picture is touched by OnFrame
 * alone and needs no lock.
 */
#include "meeting/conference/client/video/local_preview_sink.h"

#include "core/vv/video/video_frame.h"

namespace conf {

LocalPreviewSink::LocalPreviewSink(uint32_t device_id,
                                   vv::VideoSinkInterface* target,
                                   const std::atomic<bool>* black,
                                   const base::TickClock* clock)
    : device_id_(device_id),
      target_(target),
      renderer_(dynamic_cast<vv::VideoRenderInterface*>(target)),
      black_(black),
      overlay_(target, clock) {}

LocalPreviewSink::~LocalPreviewSink() = default;

void LocalPreviewSink::SetText(const std::string& text,
                               const vv::TextStyle& style,
                               const vv::OverlayPosition& position) {
  if (!renderer_) {
    overlay_.SetText(text, style, position);
    return;
  }
  base::AutoLock lock(text_lock_);
  text_ = text;
  text_style_ = style;
  text_position_ = position;
  text_pending_ = true;
}

void LocalPreviewSink::PassPendingText() {
  if (!renderer_)
    return;
  base::AutoLock lock(text_lock_);
  if (!text_pending_)
    return;
  text_pending_ = false;
  renderer_->SetText(text_, text_style_, text_position_);
}

void LocalPreviewSink::OnFrame(const vv::VideoFrame& frame) {
  PassPendingText();
  // A null frame has no size to imitate, so it goes on unchanged even in black mode.
  if (!black_->load() || frame.IsNull()) {
    overlay_.OnFrame(frame);
    return;
  }
  // Reused while the size holds: 640x480 frames share one buffer, and a change to 1280x720 makes
  // another. If that fails the frame is dropped, so the real picture is not shown in black mode.
  if (!black_picture_ || black_picture_->Width() != frame.Width() ||
      black_picture_->Height() != frame.Height()) {
    black_picture_ = vv::I420Buffer::Create(frame.Width(), frame.Height());
    if (!black_picture_)
      return;
    vv::I420Buffer::SetBlack(black_picture_.get());
  }
  const vv::VideoFrame black(black_picture_, frame.Rotation(),
                             frame.TimestampUs());
  if (!black.IsNull())
    overlay_.OnFrame(black);
}

void LocalPreviewSink::OnDiscardedFrame() {
  overlay_.OnDiscardedFrame();
}

}  // namespace conf
