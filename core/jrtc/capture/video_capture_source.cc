/*
 * Fans the frames of one capturer out to any number of sinks: delivery and sink changes go
 * straight to the broadcaster, without the lock taken here. That lock guards only the capturer
 * pointer. The pointer is kept for callers to read, and this code neither calls through it nor
 * deletes it.
 */
#include "core/jrtc/capture/video_capture_source.h"

namespace jrtc {

VideoCaptureSource::VideoCaptureSource(VideoCapturer* capturer)
    : capturer_(capturer) {}

VideoCaptureSource::~VideoCaptureSource() = default;

VideoCaptureSource* VideoCaptureSource::Create(VideoCapturer* capturer) {
  return new VideoCaptureSource(capturer);
}

void VideoCaptureSource::Delete(VideoCaptureSource* source) {
  delete source;
}

void VideoCaptureSource::SetCapturer(VideoCapturer* capturer) {
  base::AutoLock lock(lock_);
  capturer_ = capturer;
}

VideoCapturer* VideoCaptureSource::capturer() const {
  base::AutoLock lock(lock_);
  return capturer_;
}

void VideoCaptureSource::AddOrUpdateSink(VideoSinkInterface* sink,
                                         const VideoSinkWants& wants) {
  broadcaster_.AddOrUpdateSink(sink, wants);
}

void VideoCaptureSource::RemoveSink(VideoSinkInterface* sink) {
  broadcaster_.RemoveSink(sink);
}

void VideoCaptureSource::OnCapturedFrame(const VideoFrame& frame) {
  broadcaster_.OnFrame(frame);
}

}  // namespace jrtc
