// A camera driven from outside the library: the media engine's own capture
// path implements the runner, and a capturer made over it with
// CreateVideoCapturePrxoy starts, stops, turns and mirrors the camera
// through it and takes its frames and states from the runner's callback
// (on whatever thread the runner calls it).
#ifndef CORE_JRTC_CAPTURE_VIDEO_CAPTURE_RUNNER_H_
#define CORE_JRTC_CAPTURE_VIDEO_CAPTURE_RUNNER_H_

#include "core/jrtc/api/records.h"
#include "core/jrtc/api/video_frame.h"

namespace jrtc {

class VideoCapturer;

class VideoCaptureRunner {
 public:
  class Callback {
   public:
    // A capture state of VideoCapturer::State.
    virtual void OnCaptureStateChanged(int state) = 0;
    virtual void OnFrame(const VideoFrame& frame) = 0;

   protected:
    virtual ~Callback() = default;
  };

  // Returns a capture state.
  virtual int Start(const VideoFormat* format) = 0;
  virtual void Stop() = 0;
  virtual int SetRotation(int rotation) = 0;
  virtual int GetRotation(int* rotation) = 0;
  virtual int SetMirror(bool vertical, bool horizontal) = 0;
  virtual int GetMirror(bool* vertical, bool* horizontal) = 0;
  virtual void SetCallback(Callback* callback) = 0;

 protected:
  virtual ~VideoCaptureRunner() = default;
};

// A capturer over `runner` (not owned; it outlives the capturer) offering
// the `count` formats (copied); null for a null runner.
VideoCapturer* CreateVideoCapturePrxoy(VideoCaptureRunner* runner,
                                       const VideoFormat* formats,
                                       int count);
void DeleteVideoCapturePrxoy(VideoCapturer* capturer);

}  // namespace jrtc

#endif  // CORE_JRTC_CAPTURE_VIDEO_CAPTURE_RUNNER_H_
