// One camera, opened for capture. AllocateAndStart opens the device and
// starts delivering pictures to the client on the device's capture thread
// ("V4L2CaptureThread"); StopAndDeAllocate stops and returns once no more
// calls to the client will come. Start and stop are called from one thread.
#ifndef MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_H_
#define MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/time.h"
#include "media/video/video_capture_types.h"

namespace media {

class VideoCaptureDevice {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    // One captured sample, valid during the call. `reference_time` is the
    // monotonic time of capture, `timestamp` the time since the first
    // picture.
    virtual void OnIncomingCapturedData(const uint8_t* data,
                                        size_t length,
                                        const VideoCaptureFormat& format,
                                        int clockwise_rotation,
                                        base::TimeTicks reference_time,
                                        base::TimeDelta timestamp) = 0;
    // Capture failed and has stopped.
    virtual void OnError(const std::string& reason) = 0;
    // The first picture is on its way.
    virtual void OnStarted() {}
  };

  virtual ~VideoCaptureDevice() = default;

  virtual void AllocateAndStart(const VideoCaptureParams& params,
                                std::unique_ptr<Client> client) = 0;
  virtual void StopAndDeAllocate() = 0;
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_CAPTURE_DEVICE_H_
