#include "meeting/conference/client/video/local_preview_sink.h"

#include "core/vv/video/video_frame.h"

namespace conf {

LocalPreviewSink::LocalPreviewSink(uint32_t device_id,
                                   vv::VideoSinkInterface* target,
                                   const std::atomic<bool>* black)
    : device_id_(device_id), target_(target), black_(black) {}

LocalPreviewSink::~LocalPreviewSink() = default;

void LocalPreviewSink::OnFrame(const vv::VideoFrame& frame) {
  if (!black_->load() || frame.IsNull()) {
    target_->OnFrame(frame);
    return;
  }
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
    target_->OnFrame(black);
}

void LocalPreviewSink::OnDiscardedFrame() {
  target_->OnDiscardedFrame();
}

}  // namespace conf
