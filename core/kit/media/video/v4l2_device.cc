/*
 * Carries out the device calls of camera capture, either as plain system calls or through libv4l2.
 * A process-wide flag picks the route when CreateSystem builds a device, and the device then keeps
 * to it for its lifetime. Calls interrupted by a signal are retried where that is harmless, and
 * other failures reach the caller through the return value and errno.
 */
#include "media/video/v4l2_device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "base/eintr_wrapper.h"

namespace media {

namespace {

std::atomic<bool> g_conversion_layer{false};

class SystemV4L2Device : public V4L2Device {
 public:
  explicit SystemV4L2Device(bool convert) : convert_(convert) {}

  bool Converts() const override { return convert_; }
  std::vector<std::string> ListDeviceNodes() override {
    std::vector<std::string> nodes;
    // With an error code passed in, a /dev that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/dev", error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("video", 0) == 0)
        nodes.push_back(entry.path().string());
    }
    // The order is that of strings, so "/dev/video10" comes before "/dev/video2".
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  }
  int Open(const std::string& path) override {
    // Non-blocking, so that taking a buffer when none is filled fails with EAGAIN rather than
    // holding the thread.
    const int flags = O_RDWR | O_NONBLOCK;
    return base::HandleEintr([&] {
      return convert_ ? v4l2_open(path.c_str(), flags)
                      : open(path.c_str(), flags);
    });
  }
  // Not retried on EINTR: Linux has already released the descriptor by then, and a second close
  // could hit one newly opened elsewhere.
  int Close(int fd) override { return convert_ ? v4l2_close(fd) : close(fd); }
  int Ioctl(int fd, unsigned long request, void* argument) override {
    return base::HandleEintr([&] {
      return convert_ ? v4l2_ioctl(fd, request, argument)
                      : ioctl(fd, request, argument);
    });
  }
  void* Mmap(size_t length, int fd, off_t offset) override {
    const int protection = PROT_READ | PROT_WRITE;
    return convert_
               ? v4l2_mmap(nullptr, length, protection, MAP_SHARED, fd, offset)
               : mmap(nullptr, length, protection, MAP_SHARED, fd, offset);
  }
  int Munmap(void* address, size_t length) override {
    return convert_ ? v4l2_munmap(address, length) : munmap(address, length);
  }
  int Poll(int fd, int wake_fd, int timeout_ms) override {
    // A negative descriptor is skipped by poll(2).
    pollfd entries[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int result =
        base::HandleEintr([&] { return poll(entries, 2, timeout_ms); });
    if (result < 0)
      return -1;
    // Only the device's entry is examined. If just wake_fd became readable, its revents are zero
    // and the result is 0, the same as a timeout.
    if (entries[0].revents & (POLLERR | POLLNVAL))
      return -1;
    // Anything else the device reports (a hang-up too) counts as ready:
    // taking the buffer then tells what happened.
    return entries[0].revents ? 1 : 0;
  }

 private:
  // Fixed at construction because a descriptor opened through libv4l2 has to be used and closed
  // through it as well.
  const bool convert_;
};

}  // namespace

std::unique_ptr<V4L2Device> V4L2Device::CreateSystem() {
  return std::make_unique<SystemV4L2Device>(g_conversion_layer.load());
}

// static
void V4L2Device::UseConversionLayer(bool convert) {
  g_conversion_layer.store(convert);
}

// static
bool V4L2Device::ConversionLayerChosen() {
  return g_conversion_layer.load();
}

}  // namespace media
