// A camera as a source of frames: opens the kit's capture device for a
// camera, converts each captured sample to I420, turns and mirrors it as
// asked, lets the video adapter thin and scale it, stamps it on the
// monotonic clock and hands it to the frame input given at Start (usually a
// VideoCaptureSource).
//
// Control calls come from one thread (the owner's); frames, state changes
// and input-size changes are reported on the device's capture thread.
#ifndef CORE_JRTC_CAPTURE_VIDEO_CAPTURER_H_
#define CORE_JRTC_CAPTURE_VIDEO_CAPTURER_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "base/sequence_checker.h"
#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_frame.h"
#include "core/jrtc/capture/timestamp_aligner.h"
#include "core/jrtc/capture/video_adapter.h"
#include "core/jrtc/capture/video_capture_runner.h"
#include "core/jrtc/capture/video_frame_decorator.h"
#include "core/jrtc/video/video_source_broadcaster.h"

namespace media {
class VideoCaptureDevice;
class VideoCaptureDeviceFactory;
}  // namespace media

namespace jrtc {

// Where a capturer delivers its frames.
class VideoCaptureFrameInput {
 public:
  virtual void OnCapturedFrame(const VideoFrame& frame) = 0;

 protected:
  virtual ~VideoCaptureFrameInput() = default;
};

class VideoCapturer {
 public:
  enum State { kStopped = 0, kStarting = 1, kStarted = 2, kFailed = 3 };

  class Observer {
   public:
    virtual void OnVideoCaptureStateChanged(VideoCapturer* capturer,
                                            int state) = 0;
    virtual void OnVideoInputSizeChanged(VideoCapturer* capturer,
                                         int width,
                                         int height) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // `factory` (not owned) opens the camera named by `device`'s id.
  VideoCapturer(media::VideoCaptureDeviceFactory* factory,
                const DeviceName& device);
  // Over a runner (not owned) that captures for the capturer.
  VideoCapturer(VideoCaptureRunner* runner, std::vector<VideoFormat> formats);
  ~VideoCapturer();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  // The format the next Start asks for; 0 (or -1 when started).
  int SetCaptureFormat(const VideoFormat& format);
  VideoFormat GetCurrentFormat() const;
  // kStarting when the device was opened, kFailed when there is none.
  int Start(VideoCaptureFrameInput* input, const VideoFormat& format);
  void Stop();
  int state() const;

  int SetRotation(int rotation);  // 0, 90, 180 or 270; else -1
  int GetRotation(int* rotation) const;
  int SetMirror(bool vertical, bool horizontal);
  int GetMirror(bool* vertical, bool* horizontal) const;
  // Size of the pictures the camera delivers (0 x 0 before the first one).
  int GetInputSize(int* width, int* height) const;
  void SetResolutionRequest(int target_pixels, int max_pixels, int max_fps);
  // Drawn onto every camera picture (not owned; null removes it). Pictures
  // from a runner come decorated by the runner.
  void SetWatermark(VideoFrameDecorator* watermark);
  // The capturer itself, for send streams that read the camera directly.
  void* GetNativeHandle() { return this; }
  // Every picture the capturer delivers, for readers beside its frame input
  // (send streams made for the capture handle).
  VideoSourceInterface* frame_taps() { return &taps_; }
  // The formats a runner-driven capturer was made with.
  const std::vector<VideoFormat>& formats() const { return formats_; }

 private:
  class Client;
  friend class Client;
  class RunnerCallback;
  friend class RunnerCallback;

  // Capture thread.
  void OnSample(const uint8_t* data,
                size_t length,
                int width,
                int height,
                int pixel_format,
                int64_t reference_time_us);
  void ReportState(int state);
  void DeliverFrame(const VideoFrame& frame);

  media::VideoCaptureDeviceFactory* const factory_ = nullptr;
  const DeviceName device_name_;
  VideoCaptureRunner* const runner_ = nullptr;
  const std::vector<VideoFormat> formats_;
  std::unique_ptr<RunnerCallback> runner_callback_;
  bool runner_started_ = false;
  SEQUENCE_CHECKER(owner_sequence_);
  std::unique_ptr<media::VideoCaptureDevice> device_;
  VideoFormat format_;

  mutable base::Lock lock_;
  std::vector<Observer*> observers_;
  VideoCaptureFrameInput* input_ = nullptr;
  int state_ = kStopped;
  int rotation_ = 0;
  bool mirror_vertical_ = false;
  bool mirror_horizontal_ = false;
  int input_width_ = 0;
  int input_height_ = 0;
  VideoFrameDecorator* watermark_ = nullptr;
  VideoSourceBroadcaster taps_;
  VideoAdapter adapter_{2};
  TimestampAligner aligner_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_CAPTURER_H_
