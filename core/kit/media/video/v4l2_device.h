// The system calls camera capture makes on a V4L2 device node, behind an
// interface so that tests can stand in a device of their own. The machine's
// form makes the plain system calls, or, when chosen, goes through
// libv4l2's conversion layer, which turns formats that some capture cards
// only speak in vendor encodings into ones capture reads.
#ifndef MEDIA_VIDEO_V4L2_DEVICE_H_
#define MEDIA_VIDEO_V4L2_DEVICE_H_

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace media {

class V4L2Device {
 public:
  virtual ~V4L2Device() = default;

  // The device nodes that may be cameras ("/dev/video0", ...), sorted.
  virtual std::vector<std::string> ListDeviceNodes() = 0;
  // As open(2), ioctl(2), mmap(2), munmap(2); -1 (MAP_FAILED) with errno set
  // on failure.
  virtual int Open(const std::string& path) = 0;
  virtual int Close(int fd) = 0;
  virtual int Ioctl(int fd, unsigned long request, void* argument) = 0;
  virtual void* Mmap(size_t length, int fd, off_t offset) = 0;
  virtual int Munmap(void* address, size_t length) = 0;
  // Waits for a filled buffer on `fd` or for `wake_fd` (when not -1) to
  // become readable, at most `timeout_ms` (-1: no limit): 1 buffer ready, 0
  // woken or timed out, -1 error. `wake_fd` is not read.
  virtual int Poll(int fd, int wake_fd, int timeout_ms) = 0;

  // The device layer of this machine: through libv4l2 while the conversion
  // layer is chosen, else the plain calls.
  static std::unique_ptr<V4L2Device> CreateSystem();
  // Chooses the conversion layer (or the plain calls) for the device layers
  // made from now on; those made before keep theirs. Plain unless chosen.
  // Any thread.
  static void UseConversionLayer(bool convert);
  static bool ConversionLayerChosen();
  // Whether this layer goes through libv4l2's conversion.
  virtual bool Converts() const { return false; }
};

}  // namespace media

#endif  // MEDIA_VIDEO_V4L2_DEVICE_H_
