#include "core/vv/desktop_capturer/desktop_capture_impl.h"

#include <libyuv/convert.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/thread_task_runner_handle.h"
#include "core/jbase/fake_worker.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "core/vv/owner_thread_sinks.h"
#include "core/vv/video/video_frame.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

namespace {

constexpr int kDesktopListCapacity = 128;
constexpr int kDesktopVideoKind = 1;
constexpr int kDesktopPixelType = 1;

std::vector<DesktopSource> ListDesktopSources(bool windows) {
  std::vector<DesktopSource> list;
  const jrtc::DesktopCaptureOptions no_flags{{0, 0, 0, 0, 0, 0, 0}};
  jrtc::DesktopCapturer* capturer =
      windows ? jrtc::DesktopCapturer::CreateWindowCapturer(no_flags)
              : jrtc::DesktopCapturer::CreateScreenCapturer(no_flags);
  if (!capturer)
    return list;
  auto entries =
      std::make_unique<jrtc::DesktopSourceEntry[]>(kDesktopListCapacity);
  const int count =
      std::min(capturer->GetSourceList(entries.get(), kDesktopListCapacity),
               kDesktopListCapacity);
  for (int i = 0; i < count; ++i) {
    const jrtc::DesktopSourceEntry& entry = entries[i];
    list.push_back(DesktopSource{
        entry.id,
        std::string(entry.title, strnlen(entry.title, sizeof(entry.title)))});
  }
  jrtc::DesktopCapturer::Delete(capturer);
  return list;
}

}  // namespace

std::unique_ptr<DesktopCaptureInterface> CreateDesktopScreenCapture(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    const jrtc::DesktopCaptureOptions& options) {
  return std::make_unique<DesktopCaptureImpl>(std::move(task_runner), false,
                                              options);
}

std::unique_ptr<DesktopCaptureInterface> CreateDesktopWindowCapture(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    const jrtc::DesktopCaptureOptions& options) {
  return std::make_unique<DesktopCaptureImpl>(std::move(task_runner), true,
                                              options);
}

std::vector<DesktopSource> GetDesktopScreenList() {
  return ListDesktopSources(false);
}

std::vector<DesktopSource> GetDesktopWindowList() {
  return ListDesktopSources(true);
}

// static
base::TimeDelta DesktopCaptureImpl::CaptureIntervalOf(int frame_rate) {
  const double ms = 1000.0 / frame_rate;
  return base::TimeDelta::FromMicroseconds(static_cast<int64_t>(ms * 1000.0));
}

DesktopCaptureImpl::DesktopCaptureImpl(
    scoped_refptr<base::SingleThreadTaskRunner> task_runner,
    bool window_mode,
    const jrtc::DesktopCaptureOptions& options)
    : capture_task_runner_(std::move(task_runner)),
      window_mode_(window_mode),
      options_(options),
      owner_task_runner_(base::ThreadTaskRunnerHandle::Get()),
      observers_(new base::ObserverListThreadSafe<Observer>()),
      loopback_(AcquireLoopbackCapture(false, false)) {
  weak_this_ = weak_factory_.GetWeakPtr();
  if (!capture_task_runner_) {
    thread_ = std::make_unique<base::Thread>("DesktopCaptureThread");
    thread_->Start();
    capture_task_runner_ = thread_->task_runner();
  }
}

DesktopCaptureImpl::~DesktopCaptureImpl() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StopCapture();
  if (thread_)
    thread_->Stop();
  weak_factory_.InvalidateWeakPtrs();
}

void DesktopCaptureImpl::AddOrUpdateVideoSink(VideoSinkInterface* sink,
                                              const VideoSinkWants& /*wants*/) {
  if (!sink)
    return;
  {
    base::AutoLock hold(sinks_lock_);
    if (!AddFirstSink(&sinks_, sink))
      return;
  }
  RunOnOwnerThread(
      owner_task_runner_.get(),
      base::Location("AddOrUpdateVideoSink", __FILE__, __LINE__),
      base::BindOnce(&DesktopCaptureImpl::SetHasSinks, weak_this_, true));
}

void DesktopCaptureImpl::RemoveVideoSink(VideoSinkInterface* sink) {
  {
    base::AutoLock hold(sinks_lock_);
    if (!RemoveLastSink(&sinks_, sink))
      return;
  }
  RunOnOwnerThread(
      owner_task_runner_.get(),
      base::Location("RemoveVideoSink", __FILE__, __LINE__),
      base::BindOnce(&DesktopCaptureImpl::SetHasSinks, weak_this_, false));
}

void DesktopCaptureImpl::SetHasSinks(bool has_sinks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (has_sinks_ == has_sinks)
    return;
  has_sinks_ = has_sinks;
  if (callback_)
    return;
  if (has_sinks_)
    StartCapture();
  else
    StopCapture();
}

void DesktopCaptureImpl::AddAudioSink(AudioSinkInterface* sink) {
  if (loopback_)
    loopback_->AddAudioSink(sink);
}

void DesktopCaptureImpl::RemoveAudioSink(AudioSinkInterface* sink) {
  if (loopback_)
    loopback_->RemoveAudioSink(sink);
}

uint16_t DesktopCaptureImpl::GetId() {
  return static_cast<uint16_t>(GetDeviceId() & 0xFFFF);
}

int DesktopCaptureImpl::GetKind() {
  return AudioLoopbackInputDeviceInterface::kLoopbackKind;
}

DeviceName DesktopCaptureImpl::GetDeviceName() {
  return loopback_ ? loopback_->GetDeviceName() : DeviceName();
}

AudioFormat DesktopCaptureImpl::GetFormat() {
  return loopback_ ? loopback_->GetFormat() : AudioFormat{0, 0};
}

AudioSourceInterface* DesktopCaptureImpl::GetAudioSource() {
  return this;
}

void DesktopCaptureImpl::SetVolume(double volume) {
  if (loopback_)
    loopback_->SetVolume(volume);
}

double DesktopCaptureImpl::GetVolume() {
  return loopback_ ? loopback_->GetVolume() : 0.0;
}

int DesktopCaptureImpl::GetDeviceId() {
  return 0;
}

void DesktopCaptureImpl::AddObserver(Observer* observer) {
  observers_->AddObserver(observer);
}

void DesktopCaptureImpl::RemoveObserver(Observer* observer) {
  observers_->RemoveObserver(observer);
}

void DesktopCaptureImpl::SetFrameRate(int frame_rate) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (frame_rate < kMinFrameRate || frame_rate > kMaxFrameRate ||
      frame_rate == frame_rate_) {
    return;
  }
  frame_rate_ = frame_rate;
  if (running()) {
    worker_->Stop();
    StartWorker();
  }
  observers_->Notify(base::Location("SetFrameRate", __FILE__, __LINE__),
                     &Observer::OnFrameRateChanged, frame_rate_);
}

int DesktopCaptureImpl::GetFrameRate() {
  return frame_rate_;
}

void DesktopCaptureImpl::SetCallback(
    DesktopCaptureInterface::Callback* callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (callback == callback_)
    return;
  if (callback_ && !has_sinks_)
    StopCapture();
  {
    base::AutoLock hold(callback_lock_);
    callback_ = callback;
  }
  if (callback_ && !has_sinks_)
    StartCapture();
}

void DesktopCaptureImpl::SetExcludedWindow(int window) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (window == excluded_window_)
    return;
  excluded_window_ = window;
  // 0 reaches a running capturer too: it ends the exclusion.
  if (running()) {
    PostCaptureTask(
        "SetExcludedWindow",
        base::BindOnce([](jrtc::DesktopCapturer* capturer,
                          int window) { capturer->SetExcludedWindow(window); },
                       capturer_, window));
  }
}

bool DesktopCaptureImpl::SelectSource(int source_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (source_id == source_id_)
    return true;
  source_id_ = source_id;
  if (source_id == kNoSource)
    return false;
  if (running()) {
    PostCaptureTask("SelectSource",
                    base::BindOnce([](jrtc::DesktopCapturer* capturer,
                                      int id) { capturer->SelectSource(id); },
                                   capturer_, source_id));
  }
  return true;
}

void DesktopCaptureImpl::SetCaptureFlags(bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const uint8_t flag = on ? 1 : 0;
  if (options_.flags[1] == flag)
    return;
  options_.flags[0] = flag;
  options_.flags[1] = flag;
  if (running() && !window_mode_) {
    StopCapture();
    StartCapture();
  }
}

bool DesktopCaptureImpl::IsWindowCapture() {
  return window_mode_;
}

scoped_refptr<base::SingleThreadTaskRunner>
DesktopCaptureImpl::GetCaptureTaskRunner() {
  return capture_task_runner_;
}

int DesktopCaptureImpl::GetVideoKind() {
  return kDesktopVideoKind;
}

DeviceName DesktopCaptureImpl::GetVideoDeviceName() {
  return DeviceName{kDesktopName, kDesktopUniqueId};
}

std::vector<VideoFormat> DesktopCaptureImpl::GetVideoFormats() {
  const jrtc::DesktopRect full = jrtc::DesktopCapturer::GetFullscreenRect();
  return {VideoFormat{full.width(), full.height(),
                      static_cast<float>(frame_rate_), kDesktopPixelType}};
}

VideoSourceInterface* DesktopCaptureImpl::GetVideoSource() {
  return this;
}

void DesktopCaptureImpl::PostCaptureTask(const char* name,
                                         base::OnceClosure task) {
  capture_task_runner_->PostTask(
      base::Location(name, __FILE__, __LINE__),
      base::BindOnce(
          [](scoped_refptr<CaptureTaskToken> token, base::OnceClosure task) {
            if (!token->cancelled.load())
              std::move(task).Run();
          },
          task_token_, std::move(task)));
}

void DesktopCaptureImpl::StartWorker() {
  worker_ = std::make_unique<base::FakeWorker>(capture_task_runner_,
                                               CaptureIntervalOf(frame_rate_));
  worker_->Start(base::BindRepeating(
      [](jrtc::DesktopCapturer* capturer) { capturer->CaptureFrame(); },
      capturer_));
}

void DesktopCaptureImpl::StartCapture() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (running())
    return;
  const jrtc::DesktopCaptureOptions options = options_;
  capturer_ = window_mode_
                  ? jrtc::DesktopCapturer::CreateWindowCapturer(options)
                  : jrtc::DesktopCapturer::CreateScreenCapturer(options);
  if (!capturer_)
    return;
  task_token_ = base::MakeRefCounted<CaptureTaskToken>();
  // Posted before the worker starts, so the capturer has its source, its
  // exclusion and its callback before the first capture.
  PostCaptureTask(
      "StartCapture",
      base::BindOnce(
          [](jrtc::DesktopCapturer* capturer, int source, int window,
             jrtc::DesktopCapturer::Callback* callback) {
            if (source != kNoSource)
              capturer->SelectSource(source);
            if (window != 0)
              capturer->SetExcludedWindow(window);
            capturer->Start(callback);
          },
          capturer_, source_id_, excluded_window_,
          static_cast<jrtc::DesktopCapturer::Callback*>(this)));
  StartWorker();
  capturer_->BeginCapture();
}

void DesktopCaptureImpl::StopCapture() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!running())
    return;
  worker_->Stop();
  worker_.reset();
  task_token_->cancelled.store(true);
  task_token_ = nullptr;
  capture_task_runner_->PostTask(
      base::Location("StopCapture", __FILE__, __LINE__),
      base::BindOnce(
          [](jrtc::DesktopCapturer* capturer) { capturer->Start(nullptr); },
          capturer_));
  base::WaitableTaskRunnerEvent(capture_task_runner_.get()).Wait();
  // Only now that no capture can be running on the capture thread does the
  // capturer give up its capture resources.
  capturer_->EndCapture();
  jrtc::DesktopCapturer::Delete(capturer_);
  capturer_ = nullptr;
}

void DesktopCaptureImpl::ReportError(const char* location) {
  if (error_reported_)
    return;
  error_reported_ = true;
  observers_->Notify(base::Location(location, __FILE__, __LINE__),
                     &Observer::OnCaptureError);
}

void DesktopCaptureImpl::OnCaptureDesktopFrameResult(
    int result,
    jrtc::DesktopFrame* frame) {
  if (result == jrtc::DesktopCapturer::kResultTemporaryError)
    return;
  if (result != jrtc::DesktopCapturer::kResultSuccess || !frame) {
    ReportError("OnCaptureDesktopFrameResult");
    return;
  }
  error_reported_ = false;
  {
    base::AutoLock hold(sinks_lock_);
    if (!sinks_.empty() && !DeliverFrame(*frame))
      return;
  }
  base::AutoLock hold(callback_lock_);
  if (callback_)
    callback_->OnCaptureResult(this, result, frame);
}

void DesktopCaptureImpl::OnCaptureVideoFrameResult(
    int result,
    const jrtc::VideoFrame& /*frame*/) {
  // The desktop capturers of this library deliver desktop frames only; a
  // video frame result counts for the error report alone.
  if (result != jrtc::DesktopCapturer::kResultSuccess)
    ReportError("OnCaptureVideoFrameResult");
  else
    error_reported_ = false;
}

bool DesktopCaptureImpl::DeliverFrame(const jrtc::DesktopFrame& frame) {
  const int width = frame.width() & ~1;
  const int height = frame.height() & ~1;
  const int64_t now_us = base::TimeTicks::Now().since_origin().InMicroseconds();
  if (width <= 0 || height <= 0) {
    scoped_refptr<I420Buffer> dot = I420Buffer::Create(1, 1);
    if (!dot)
      return false;
    I420Buffer::SetBlack(dot.get());
    const VideoFrame video(dot, kVideoRotation_0, now_us);
    for (VideoSinkInterface* sink : sinks_)
      sink->OnFrame(video);
    return true;
  }
  const uint8_t* source = frame.data();
  int stride = frame.stride();
  if (width != frame.width() || height != frame.height()) {
    // An odd dimension is shrunk by one pixel, not cropped.
    scaled_.resize(static_cast<size_t>(width) * 4 * height);
    if (libyuv::ARGBScale(source, stride, frame.width(), frame.height(),
                          scaled_.data(), width * 4, width, height,
                          libyuv::kFilterBox) != 0) {
      return false;
    }
    source = scaled_.data();
    stride = width * 4;
  }
  scoped_refptr<I420Buffer> buffer = buffer_pool_.CreateBuffer(width, height);
  if (!buffer)
    return false;
  if (libyuv::ARGBToI420(source, stride, buffer->MutableDataY(),
                         buffer->StrideY(), buffer->MutableDataU(),
                         buffer->StrideU(), buffer->MutableDataV(),
                         buffer->StrideV(), width, height) != 0) {
    return false;
  }
  const VideoFrame video(buffer, kVideoRotation_0, now_us);
  for (VideoSinkInterface* sink : sinks_)
    sink->OnFrame(video);
  return true;
}

}  // namespace vv
