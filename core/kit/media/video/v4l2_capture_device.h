// Capture from one V4L2 device node through memory-mapped buffers, on the
// device's own thread ("V4L2CaptureThread"). Start and stop come from one
// thread (the owner's).
#ifndef MEDIA_VIDEO_V4L2_CAPTURE_DEVICE_H_
#define MEDIA_VIDEO_V4L2_CAPTURE_DEVICE_H_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/thread.h"
#include "media/video/video_capture_device.h"

namespace media {

class V4L2Device;

class V4L2CaptureDevice : public VideoCaptureDevice {
 public:
  static constexpr int kBufferCount = 4;

  V4L2CaptureDevice(std::shared_ptr<V4L2Device> device, std::string node);
  ~V4L2CaptureDevice() override;

  void AllocateAndStart(const VideoCaptureParams& params,
                        std::unique_ptr<Client> client) override;
  void StopAndDeAllocate() override;

 private:
  struct MappedBuffer {
    void* address = nullptr;
    size_t length = 0;
  };

  // On the capture thread.
  void Open(const VideoCaptureParams& params);
  void CaptureOne();
  void Fail(const std::string& reason);
  void Close();

  const std::shared_ptr<V4L2Device> device_;
  const std::string node_;
  SEQUENCE_CHECKER(owner_sequence_);

  // Capture thread state.
  std::unique_ptr<Client> client_;
  int fd_ = -1;
  bool streaming_ = false;
  std::vector<MappedBuffer> buffers_;
  VideoCaptureFormat format_;
  base::TimeTicks first_picture_;
  bool started_reported_ = false;
  std::atomic<bool> running_{false};
  // Readable once a stop is asked for: the capture thread waits on it beside
  // the device, so that a camera sending nothing does not hold the stop up.
  int wake_fd_ = -1;

  base::Thread thread_;
};

}  // namespace media

#endif  // MEDIA_VIDEO_V4L2_CAPTURE_DEVICE_H_
