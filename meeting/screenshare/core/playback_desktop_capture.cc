#include "meeting/screenshare/core/playback_desktop_capture.h"

#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/time.h"
#include "core/jrtc/desktop/desktop_frame.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"

namespace ss {

PlaybackDesktopCapturer::PlaybackDesktopCapturer(
    vv::DesktopCaptureInterface* owner)
    : owner_(owner),
      observers_(
          base::MakeRefCounted<base::ObserverListThreadSafe<Observer>>()) {
  thread_.Start();
}

PlaybackDesktopCapturer::~PlaybackDesktopCapturer() {
  thread_.Stop();
}

void PlaybackDesktopCapturer::AddOrUpdateVideoSink(
    vv::VideoSinkInterface* sink,
    const vv::VideoSinkWants& /*wants*/) {
  base::AutoLock hold(lock_);
  if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end())
    sinks_.push_back(sink);
}

void PlaybackDesktopCapturer::RemoveVideoSink(vv::VideoSinkInterface* sink) {
  base::AutoLock hold(lock_);
  sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void PlaybackDesktopCapturer::AddObserver(Observer* observer) {
  observers_->AddObserver(observer);
}

void PlaybackDesktopCapturer::RemoveObserver(Observer* observer) {
  observers_->RemoveObserver(observer);
}

void PlaybackDesktopCapturer::SetFrameRate(int frame_rate) {
  frame_rate_.store(frame_rate);
}

int PlaybackDesktopCapturer::GetFrameRate() {
  return frame_rate_.load();
}

void PlaybackDesktopCapturer::SetCallback(Callback* callback) {
  base::AutoLock hold(lock_);
  if (!callback)
    callback_ = nullptr;
  else if (!callback_)
    callback_ = callback;
}

void PlaybackDesktopCapturer::SetExcludedWindow(int window) {
  if (owner_)
    owner_->SetExcludedWindow(window);
}

bool PlaybackDesktopCapturer::SelectSource(int source_id) {
  return owner_ && owner_->SelectSource(source_id);
}

void PlaybackDesktopCapturer::SetCaptureFlags(bool on) {
  if (owner_)
    owner_->SetCaptureFlags(on);
}

bool PlaybackDesktopCapturer::IsWindowCapture() {
  return !owner_ || owner_->IsWindowCapture();
}

scoped_refptr<base::SingleThreadTaskRunner>
PlaybackDesktopCapturer::GetCaptureTaskRunner() {
  return thread_.task_runner();
}

void PlaybackDesktopCapturer::OnDeskFrameDecodedARGBData(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&PlaybackDesktopCapturer::Deliver, base::Unretained(this),
                     std::move(pixels), width, height));
}

void PlaybackDesktopCapturer::OnDeskFrameDecodedVideoFrame(
    std::unique_ptr<vv::VideoFrame> frame) {
  // Carried to the capturer's thread and released there: a played-back
  // share offers its pictures as pixels only.
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce([](std::unique_ptr<vv::VideoFrame>) {}, std::move(frame)));
}

void PlaybackDesktopCapturer::Deliver(
    std::unique_ptr<base::CopyOnWriteBuffer> pixels,
    int width,
    int height) {
  if (!pixels || width < 0 || height < 0)
    return;
  latest_ = std::make_unique<base::CopyOnWriteBuffer>(*pixels);
  latest_width_ = width;
  latest_height_ = height;
  const int frame_width = width == 0 ? 1 : width;
  const int frame_height = height == 0 ? 1 : height;
  jrtc::DesktopFrame* frame =
      jrtc::DesktopFrame::Create(frame_width, frame_height);
  if (!frame)
    return;
  // A buffer shorter than its sizes claim is not read.
  const bool whole = pixels->size() >= static_cast<size_t>(width) * 4 *
                                           static_cast<size_t>(height);
  if (frame_width > 1 && frame_height > 1 && whole) {
    frame->CopyPixelsFrom(pixels->cdata(), width * 4,
                          {0, 0, frame_width, frame_height});
  }
  base::AutoLock hold(lock_);
  if (!sinks_.empty()) {
    const int even_width = std::max(1, frame->width() & ~1);
    const int even_height = std::max(1, frame->height() & ~1);
    const uint8_t* source = frame->data();
    int stride = frame->stride();
    std::vector<uint8_t> scaled;
    if (even_width != frame->width() || even_height != frame->height()) {
      // An odd side shrinks by one pixel rather than being cropped.
      scaled.resize(static_cast<size_t>(even_width) * 4 * even_height);
      if (libyuv::ARGBScale(source, stride, frame->width(), frame->height(),
                            scaled.data(), even_width * 4, even_width,
                            even_height, libyuv::kFilterBox) != 0) {
        jrtc::DesktopFrame::Delete(frame);
        return;
      }
      source = scaled.data();
      stride = even_width * 4;
    }
    scoped_refptr<vv::I420Buffer> buffer =
        vv::I420Buffer::Create(even_width, even_height);
    if (!buffer ||
        libyuv::ARGBToI420(source, stride, buffer->MutableDataY(),
                           buffer->StrideY(), buffer->MutableDataU(),
                           buffer->StrideU(), buffer->MutableDataV(),
                           buffer->StrideV(), even_width, even_height) != 0) {
      jrtc::DesktopFrame::Delete(frame);
      return;
    }
    const vv::VideoFrame video(
        buffer, vv::kVideoRotation_0,
        base::TimeTicks::Now().since_origin().InMicroseconds());
    for (vv::VideoSinkInterface* sink : sinks_)
      sink->OnFrame(video);
  }
  if (callback_)
    callback_->OnCaptureResult(this, 0, frame);
  jrtc::DesktopFrame::Delete(frame);
}

void PlaybackDesktopCapturer::DeliverLatestAgain() {
  thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&PlaybackDesktopCapturer::DeliverLatest,
                                base::Unretained(this)));
}

void PlaybackDesktopCapturer::DeliverLatest() {
  if (!latest_)
    return;
  Deliver(std::make_unique<base::CopyOnWriteBuffer>(*latest_), latest_width_,
          latest_height_);
}

std::unique_ptr<PlaybackDesktopCapturer> CreatePlaybackDesktopCapturer(
    vv::DesktopCaptureInterface* owner) {
  return std::make_unique<PlaybackDesktopCapturer>(owner);
}

}  // namespace ss
