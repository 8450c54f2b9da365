#include "media/video/v4l2_device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <poll.h>
#include <sys/mman.h>

#include <algorithm>
#include <filesystem>

#include "base/eintr_wrapper.h"

namespace media {

namespace {

class SystemV4L2Device : public V4L2Device {
 public:
  std::vector<std::string> ListDeviceNodes() override {
    std::vector<std::string> nodes;
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator("/dev", error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("video", 0) == 0)
        nodes.push_back(entry.path().string());
    }
    std::sort(nodes.begin(), nodes.end());
    return nodes;
  }
  int Open(const std::string& path) override {
    return base::HandleEintr(
        [&] { return v4l2_open(path.c_str(), O_RDWR | O_NONBLOCK); });
  }
  int Close(int fd) override { return v4l2_close(fd); }
  int Ioctl(int fd, unsigned long request, void* argument) override {
    return base::HandleEintr([&] { return v4l2_ioctl(fd, request, argument); });
  }
  void* Mmap(size_t length, int fd, off_t offset) override {
    return v4l2_mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd,
                     offset);
  }
  int Munmap(void* address, size_t length) override {
    return v4l2_munmap(address, length);
  }
  int Poll(int fd, int wake_fd, int timeout_ms) override {
    // A negative descriptor is skipped by poll(2).
    pollfd entries[2] = {{fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    const int result =
        base::HandleEintr([&] { return poll(entries, 2, timeout_ms); });
    if (result < 0)
      return -1;
    if (entries[0].revents & (POLLERR | POLLNVAL))
      return -1;
    // Anything else the device reports (a hang-up too) counts as ready:
    // taking the buffer then tells what happened.
    return entries[0].revents ? 1 : 0;
  }
};

}  // namespace

std::unique_ptr<V4L2Device> V4L2Device::CreateSystem() {
  return std::make_unique<SystemV4L2Device>();
}

}  // namespace media
