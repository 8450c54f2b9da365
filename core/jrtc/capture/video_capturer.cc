/*
 * Runs a camera in one of two modes fixed at construction: a device opened through the factory, or
 * a runner that captures by itself. Device samples enter at OnSample, which adapts, converts,
 * mirrors, scales, turns and stamps them; runner frames skip all of that and enter at
 * DeliverFrame, where both paths meet. State changes from either side go through ReportState.
 * lock_ covers what control calls share with the capture side, while device_, format_ and
 * runner_started_ are used without it.
 */
#include "core/jrtc/capture/video_capturer.h"

#include <algorithm>

#include "core/jrtc/api/i420_buffer.h"
#include "media/video/capture_conversion.h"
#include "media/video/video_capture_device_factory.h"

namespace jrtc {

// The device owns this client, which points back at the capturer without owning it. That holds
// because Stop, also run by the destructor, waits for the device's last call.
class VideoCapturer::Client : public media::VideoCaptureDevice::Client {
 public:
  explicit Client(VideoCapturer* capturer) : capturer_(capturer) {}

  void OnIncomingCapturedData(const uint8_t* data,
                              size_t length,
                              const media::VideoCaptureFormat& format,
                              int /*clockwise_rotation*/,
                              base::TimeTicks reference_time,
                              base::TimeDelta /*timestamp*/) override {
    // Subtracting the null TimeTicks turns the reference time into a plain count of microseconds,
    // the unit OnSample takes.
    capturer_->OnSample(data, length, format.frame_size.width(),
                        format.frame_size.height(), format.pixel_format,
                        (reference_time - base::TimeTicks()).InMicroseconds());
  }
  void OnError(const std::string& /*reason*/) override {
    capturer_->ReportState(kFailed);
  }
  void OnStarted() override { capturer_->ReportState(kStarted); }

 private:
  VideoCapturer* const capturer_;
};

class VideoCapturer::RunnerCallback : public VideoCaptureRunner::Callback {
 public:
  explicit RunnerCallback(VideoCapturer* capturer) : capturer_(capturer) {}
  void OnCaptureStateChanged(int state) override {
    capturer_->ReportState(state);
  }
  void OnFrame(const VideoFrame& frame) override {
    capturer_->DeliverFrame(frame);
  }

 private:
  VideoCapturer* const capturer_;
};

VideoCapturer::VideoCapturer(media::VideoCaptureDeviceFactory* factory,
                             const DeviceName& device)
    : factory_(factory), device_name_(device) {}

VideoCapturer::VideoCapturer(VideoCaptureRunner* runner,
                             std::vector<VideoFormat> formats)
    : runner_(runner),
      formats_(std::move(formats)),
      runner_callback_(std::make_unique<RunnerCallback>(this)) {
  // Registered in the body, once every member is constructed, because the runner may call back
  // from its own thread from here on.
  runner_->SetCallback(runner_callback_.get());
}

VideoCapturer* CreateVideoCapturePrxoy(VideoCaptureRunner* runner,
                                       const VideoFormat* formats,
                                       int count) {
  if (!runner)
    return nullptr;
  std::vector<VideoFormat> list;
  // A null array or a count of zero or less gives a capturer with an empty format list, not a
  // failure.
  if (formats && count > 0)
    list.assign(formats, formats + count);
  return new VideoCapturer(runner, std::move(list));
}

void DeleteVideoCapturePrxoy(VideoCapturer* capturer) {
  delete capturer;
}

VideoCapturer::~VideoCapturer() {
  // Capture ends first, then the runner lets go of the callback, and only after that do the
  // members, runner_callback_ among them, go away.
  Stop();
  if (runner_)
    runner_->SetCallback(nullptr);
}

void VideoCapturer::AddObserver(Observer* observer) {
  base::AutoLock lock(lock_);
  // An observer added twice is kept once, so it gets one call per change.
  if (std::find(observers_.begin(), observers_.end(), observer) ==
      observers_.end())
    observers_.push_back(observer);
}

void VideoCapturer::RemoveObserver(Observer* observer) {
  base::AutoLock lock(lock_);
  std::erase(observers_, observer);
}

int VideoCapturer::SetCaptureFormat(const VideoFormat& format) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_);
  if (device_)
    return -1;
  format_ = format;
  return 0;
}

VideoFormat VideoCapturer::GetCurrentFormat() const {
  return format_;
}

int VideoCapturer::Start(VideoCaptureFrameInput* input,
                         const VideoFormat& format) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_);
  // A restart ends the earlier run completely before the format and input are replaced.
  Stop();
  format_ = format;
  if (runner_) {
    {
      // The input is in place before the runner starts, since DeliverFrame gives frames to no
      // input while input_ is null and the first one may come during Start.
      base::AutoLock lock(lock_);
      input_ = input;
    }
    // Set whatever Start returns, so a later Stop still reaches a runner that reported a failure.
    runner_started_ = true;
    const int state = runner_->Start(&format_);
    // If the runner already reported this state through its callback, ReportState drops the
    // repeat.
    ReportState(state);
    return state;
  }
  media::VideoCaptureDeviceDescriptor descriptor;
  descriptor.display_name = device_name_.name;
  descriptor.device_id = device_name_.id;
  device_ = factory_ ? factory_->CreateDevice(descriptor) : nullptr;
  if (!device_) {
    ReportState(kFailed);
    return kFailed;
  }
  {
    base::AutoLock lock(lock_);
    input_ = input;
  }
  // Reported before the device starts, so it can't overwrite a kStarted or kFailed that the client
  // reports from the capture thread.
  ReportState(kStarting);
  media::VideoCaptureParams params;
  // Negative sizes become 0, so -1 x 480 asks for 0 x 480. No pixel format is asked for, because
  // OnSample takes each sample's own.
  params.requested_format = media::VideoCaptureFormat(
      gfx::Size(std::max(format.width, 0), std::max(format.height, 0)),
      format.frame_rate, media::PIXEL_FORMAT_UNKNOWN);
  device_->AllocateAndStart(params, std::make_unique<Client>(this));
  return kStarting;
}

void VideoCapturer::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_);
  if (runner_) {
    // A runner that was not started is left alone, so a second Stop, or the destructor's after
    // one, does nothing.
    if (!runner_started_)
      return;
    runner_started_ = false;
    runner_->Stop();
    base::AutoLock lock(lock_);
    input_ = nullptr;
    state_ = kStopped;
    return;
  }
  if (!device_)
    return;
  // Returns once the capture thread has made its last call.
  device_->StopAndDeAllocate();
  device_.reset();
  // Taken only after the device has stopped: its last calls need lock_ in OnSample and
  // ReportState, and holding it during the wait could deadlock.
  base::AutoLock lock(lock_);
  input_ = nullptr;
  // Written directly and not through ReportState, so observers get no call for a stop.
  state_ = kStopped;
}

int VideoCapturer::state() const {
  base::AutoLock lock(lock_);
  return state_;
}

int VideoCapturer::SetRotation(int rotation) {
  // Checked ahead of the runner too, so 45, -90 or 360 is refused in both modes.
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270)
    return -1;
  // A runner turns its pictures itself.
  if (runner_)
    return runner_->SetRotation(rotation);
  base::AutoLock lock(lock_);
  rotation_ = rotation;
  return 0;
}

int VideoCapturer::GetRotation(int* rotation) const {
  if (runner_)
    return runner_->GetRotation(rotation);
  base::AutoLock lock(lock_);
  *rotation = rotation_;
  return 0;
}

int VideoCapturer::SetMirror(bool vertical, bool horizontal) {
  if (runner_)
    return runner_->SetMirror(vertical, horizontal);
  base::AutoLock lock(lock_);
  mirror_vertical_ = vertical;
  mirror_horizontal_ = horizontal;
  return 0;
}

int VideoCapturer::GetMirror(bool* vertical, bool* horizontal) const {
  if (runner_)
    return runner_->GetMirror(vertical, horizontal);
  base::AutoLock lock(lock_);
  *vertical = mirror_vertical_;
  *horizontal = mirror_horizontal_;
  return 0;
}

int VideoCapturer::GetInputSize(int* width, int* height) const {
  base::AutoLock lock(lock_);
  *width = input_width_;
  *height = input_height_;
  return 0;
}

void VideoCapturer::SetResolutionRequest(int target_pixels,
                                         int max_pixels,
                                         int max_fps) {
  adapter_.OnResolutionFramerateRequest(target_pixels, max_pixels, max_fps);
}

void VideoCapturer::SetWatermark(VideoFrameDecorator* watermark) {
  base::AutoLock lock(lock_);
  // OnSample holds the same lock while it draws, so once this returns the former watermark is no
  // longer in use.
  watermark_ = watermark;
}

// Passes on a state only when it differs from the last one. Observers are called from a copy of
// the list with lock_ released, so they may call state() or RemoveObserver, which take the lock
// themselves.
void VideoCapturer::ReportState(int state) {
  std::vector<Observer*> observers;
  {
    base::AutoLock lock(lock_);
    if (state_ == state)
      return;
    state_ = state;
    observers = observers_;
  }
  for (Observer* observer : observers)
    observer->OnVideoCaptureStateChanged(this, state);
}

void VideoCapturer::OnSample(const uint8_t* data,
                             size_t length,
                             int width,
                             int height,
                             int pixel_format,
                             int64_t reference_time_us) {
  // The buffers below are allocated from these sizes, so a sample with an unusable size is dropped
  // before anything is recorded.
  if (width <= 0 || height <= 0 || width > I420BufferInterface::kMaxDimension ||
      height > I420BufferInterface::kMaxDimension)
    return;
  std::vector<Observer*> observers;
  int rotation;
  bool vertical;
  bool horizontal;
  {
    base::AutoLock lock(lock_);
    // Records the camera's own size, before scaling and turning. The observer list stays empty
    // when the size is unchanged, and the loop below then calls nobody.
    if (width != input_width_ || height != input_height_) {
      input_width_ = width;
      input_height_ = height;
      observers = observers_;
    }
    // Copied once, so a picture is handled with one set of values even if the owner changes them
    // meanwhile, and the pixel work runs without the lock.
    rotation = rotation_;
    vertical = mirror_vertical_;
    horizontal = mirror_horizontal_;
  }
  for (Observer* observer : observers)
    observer->OnVideoInputSizeChanged(this, width, height);

  VideoAdapter::Adaptation adaptation;
  // Asked before the conversion, so a frame the adapter drops costs no pixel work. Microseconds
  // become nanoseconds here: 33333 is passed as 33333000.
  if (!adapter_.AdaptFrameResolution(width, height, reference_time_us * 1000,
                                     &adaptation))
    return;
  I420Buffer converted(width, height);
  if (!media::ConvertCapturedSampleToI420(
          data, length, static_cast<media::VideoPixelFormat>(pixel_format),
          width, height,
          {converted.MutableDataY(), converted.StrideY(),
           converted.MutableDataU(), converted.StrideU(),
           converted.MutableDataV(), converted.StrideV()}))
    return;
  std::unique_ptr<I420BufferInterface> picture;
  // Mirroring comes before cropping, so the adapter's crop rectangle is applied to the mirrored
  // picture.
  if (vertical || horizontal) {
    picture.reset(I420BufferInterface::Flip(converted, vertical, horizontal));
  } else {
    picture.reset(static_cast<I420BufferInterface*>(converted.Share()));
  }
  if (adaptation.out_width != width || adaptation.out_height != height) {
    auto scaled = std::make_unique<I420Buffer>(adaptation.out_width,
                                               adaptation.out_height);
    scaled->CropAndScaleFrom(*picture, adaptation.crop_x, adaptation.crop_y,
                             adaptation.crop_width, adaptation.crop_height);
    picture = std::move(scaled);
  }
  // Turning comes after scaling, so the adapter works in the camera's orientation: a 1280 x 720
  // sample scaled to 640 x 360 and turned by 90 leaves as 360 x 640.
  if (rotation != 0)
    picture.reset(I420BufferInterface::Rotate(
        *picture, static_cast<VideoRotation>(rotation)));
  {
    // Drawn last, so the watermark is neither scaled, mirrored nor turned with the picture.
    base::AutoLock lock(lock_);
    if (watermark_)
      watermark_->Decorate(picture.get());
  }
  // The pixels are already turned, so the frame is marked as needing no rotation.
  DeliverFrame(VideoFrame(*picture, kVideoRotation_0,
                          aligner_.TranslateTimestamp(reference_time_us)));
}

void VideoCapturer::DeliverFrame(const VideoFrame& frame) {
  std::vector<Observer*> observers;
  {
    base::AutoLock lock(lock_);
    // Only runner frames set the input size here. A device frame may already be scaled: a 1280 x
    // 720 sample delivered at 640 x 360 must keep the 1280 x 720 stored by OnSample.
    if (runner_ &&
        (frame.width() != input_width_ || frame.height() != input_height_)) {
      input_width_ = frame.width();
      input_height_ = frame.height();
      observers = observers_;
    }
  }
  for (Observer* observer : observers)
    observer->OnVideoInputSizeChanged(this, frame.width(), frame.height());
  {
    // Held during the call, so Stop can't clear the input in the middle of a delivery and no frame
    // reaches it after Stop returns. The input must therefore not call capturer methods that take
    // lock_, which is not recursive.
    base::AutoLock lock(lock_);
    if (input_)
      input_->OnCapturedFrame(frame);
  }
  // Taps get the frame after the input, and also when there is no input.
  taps_.OnFrame(frame);
}

}  // namespace jrtc
