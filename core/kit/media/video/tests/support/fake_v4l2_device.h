// A V4L2 device layer without hardware for tests: "/dev/video0" is a camera
// that offers YUYV at 640x480 (or the size it was made with; 30 and 15
// frames a second) and MJPEG at 1280x720, "/dev/video1" a node that cannot
// capture, and "/dev/video2" a node that does not open. Captured YUYV pictures
// carry their sequence number in every luma sample.
#ifndef MEDIA_VIDEO_TESTS_SUPPORT_FAKE_V4L2_DEVICE_H_
#define MEDIA_VIDEO_TESTS_SUPPORT_FAKE_V4L2_DEVICE_H_

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "base/waitable_event.h"
#include "media/video/v4l2_device.h"

namespace media {

class FakeV4L2Device : public V4L2Device {
 public:
  static constexpr int kCameraFd = 40;
  static constexpr int kOtherFd = 41;

  FakeV4L2Device();
  // A camera whose YUYV pictures are `yuyv_width` x `yuyv_height`.
  FakeV4L2Device(uint32_t yuyv_width, uint32_t yuyv_height);
  ~FakeV4L2Device() override;

  std::vector<std::string> ListDeviceNodes() override;
  int Open(const std::string& path) override;
  int Close(int fd) override;
  int Ioctl(int fd, unsigned long request, void* argument) override;
  void* Mmap(size_t length, int fd, off_t offset) override;
  int Munmap(void* address, size_t length) override;
  int Poll(int fd, int wake_fd, int timeout_ms) override;

  // Knobs for the tests, set before capture starts.
  std::atomic<int> fail_poll_after{-1};  // pictures before Poll fails
  std::atomic<bool> overstate_bytes_used{false};
  // A camera that sends nothing: Poll waits on the wake descriptor only.
  std::atomic<bool> silent{false};
  // Signalled when a silent Poll starts to wait (once per wait).
  base::WaitableEvent silent_wait_started{
      base::WaitableEvent::ResetPolicy::AUTOMATIC};

  // The silent waits: how many, the last one's time limit, and how many
  // ended by the wake descriptor.
  int silent_waits() const { return silent_waits_; }
  int last_silent_timeout_ms() const { return last_silent_timeout_ms_; }
  int silent_wakes() const { return silent_wakes_; }

  int open_count() const { return open_count_; }
  // How often the camera node was opened in all.
  int camera_opens() const { return camera_opens_; }
  int mapped_count() const { return mapped_count_; }
  bool streaming() const { return streaming_; }

 private:
  std::mutex mutex_;
  std::vector<std::vector<uint8_t>> buffers_;
  std::deque<uint32_t> queued_;
  uint32_t width_ = 640;
  uint32_t height_ = 480;
  uint32_t sequence_ = 0;
  std::atomic<int> open_count_{0};
  std::atomic<int> camera_opens_{0};
  std::atomic<int> silent_waits_{0};
  std::atomic<int> last_silent_timeout_ms_{0};
  std::atomic<int> silent_wakes_{0};
  std::atomic<int> mapped_count_{0};
  std::atomic<bool> streaming_{false};
};

}  // namespace media

#endif  // MEDIA_VIDEO_TESTS_SUPPORT_FAKE_V4L2_DEVICE_H_
