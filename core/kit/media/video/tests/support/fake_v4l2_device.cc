/*
 * Answers the V4L2 calls of a capturer from memory, with tables and counters in place of a driver.
 * The buffer path runs in order: VIDIOC_REQBUFS sizes buffers_, VIDIOC_QUERYBUF hands out an
 * offset, Mmap turns the offset into a pointer, VIDIOC_QBUF queues an index, and VIDIOC_DQBUF
 * paints the oldest queued buffer and gives it back. Ioctl and Mmap share the buffers under
 * mutex_; Open, Close, Munmap and Poll work on atomics and a wait event instead.
 */
#include "media/video/tests/support/fake_v4l2_device.h"

#include <errno.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "base/eintr_wrapper.h"

namespace media {

namespace {

struct FakeFormat {
  uint32_t fourcc;
  uint32_t width;
  uint32_t height;
  std::vector<uint32_t> rates;
};

const std::vector<FakeFormat>& FakeFormats() {
  // The order here is the index order of the enumeration requests. The vector is never deleted, so
  // no destructor runs at exit.
  static const auto* formats = new std::vector<FakeFormat>{
      {V4L2_PIX_FMT_YUYV, 640, 480, {30, 15}},
      {V4L2_PIX_FMT_MJPEG, 1280, 720, {30}},
      // A format the kit does not take: left out of the lists.
      {V4L2_PIX_FMT_SGRBG8, 640, 480, {30}},
  };
  return *formats;
}

// Every (Y, U or V) pair of the picture alike. The filled part is copied
// onto the rest, doubling it each time: a picture is a few copies rather
// than a loop over every byte, at 30 pictures a second.
void FillPairs(std::vector<uint8_t>& bytes, uint8_t luma, uint8_t chroma) {
  if (bytes.size() < 2)
    return;
  uint8_t* data = bytes.data();
  data[0] = luma;
  data[1] = chroma;
  // The last copy is cut to what is left: 10 bytes take copies of 2, 4 and 2. No copy is longer
  // than the filled part, so source and target never overlap, as memcpy requires.
  for (size_t filled = 2; filled < bytes.size(); filled *= 2)
    std::memcpy(data + filled, data, std::min(filled, bytes.size() - filled));
}

}  // namespace

FakeV4L2Device::FakeV4L2Device() = default;
FakeV4L2Device::FakeV4L2Device(uint32_t yuyv_width, uint32_t yuyv_height)
    : width_(yuyv_width), height_(yuyv_height) {}
FakeV4L2Device::~FakeV4L2Device() = default;

std::vector<std::string> FakeV4L2Device::ListDeviceNodes() {
  return {"/dev/video0", "/dev/video1", "/dev/video2"};
}

int FakeV4L2Device::Open(const std::string& path) {
  if (path == "/dev/video0") {
    ++open_count_;
    ++camera_opens_;
    return kCameraFd;
  }
  if (path == "/dev/video1")
    return kOtherFd;
  errno = ENOENT;
  return -1;
}

int FakeV4L2Device::Close(int fd) {
  if (fd == kCameraFd)
    --open_count_;
  return 0;
}

int FakeV4L2Device::Ioctl(int fd, unsigned long request, void* argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fd == kOtherFd && request == VIDIOC_QUERYCAP) {
    auto* caps = static_cast<v4l2_capability*>(argument);
    *caps = {};
    std::strcpy(reinterpret_cast<char*>(caps->card), "Metadata node");
    caps->capabilities = V4L2_CAP_META_CAPTURE | V4L2_CAP_STREAMING;
    return 0;
  }
  if (fd != kCameraFd) {
    errno = EINVAL;
    return -1;
  }
  switch (request) {
    case VIDIOC_QUERYCAP: {
      auto* caps = static_cast<v4l2_capability*>(argument);
      *caps = {};
      std::strcpy(reinterpret_cast<char*>(caps->card), "Fake Camera");
      caps->capabilities =
          V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS;
      caps->device_caps = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING;
      return 0;
    }
    case VIDIOC_ENUM_FMT: {
      auto* description = static_cast<v4l2_fmtdesc*>(argument);
      // Running past the table ends in EINVAL, which is how a V4L2 enumeration tells its caller to
      // stop.
      if (description->index >= FakeFormats().size())
        break;
      description->pixelformat = FakeFormats()[description->index].fourcc;
      return 0;
    }
    case VIDIOC_ENUM_FRAMESIZES: {
      auto* size = static_cast<v4l2_frmsizeenum*>(argument);
      for (const auto& format : FakeFormats()) {
        if (format.fourcc == size->pixel_format && size->index == 0) {
          const bool yuyv = format.fourcc == V4L2_PIX_FMT_YUYV;
          size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
          // YUYV takes the size this object was made with; its size in the table is not used.
          size->discrete.width = yuyv ? width_ : format.width;
          size->discrete.height = yuyv ? height_ : format.height;
          return 0;
        }
      }
      break;
    }
    case VIDIOC_ENUM_FRAMEINTERVALS: {
      auto* interval = static_cast<v4l2_frmivalenum*>(argument);
      for (const auto& format : FakeFormats()) {
        if (format.fourcc == interval->pixel_format &&
            interval->index < format.rates.size()) {
          interval->type = V4L2_FRMIVAL_TYPE_DISCRETE;
          interval->discrete.numerator = 1;
          interval->discrete.denominator = format.rates[interval->index];
          return 0;
        }
      }
      break;
    }
    case VIDIOC_S_FMT: {
      // Like many drivers: any request gets YUYV at its one size.
      auto* format = static_cast<v4l2_format*>(argument);
      format->fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
      format->fmt.pix.width = width_;
      format->fmt.pix.height = height_;
      return 0;
    }
    case VIDIOC_S_PARM:
      return 0;
    case VIDIOC_REQBUFS: {
      auto* request_buffers = static_cast<v4l2_requestbuffers*>(argument);
      // YUYV needs two bytes a pixel, so 640x480 gives 614400 bytes. Pointers from an earlier Mmap
      // may not survive this.
      buffers_.assign(request_buffers->count,
                      std::vector<uint8_t>(width_ * height_ * 2));
      return 0;
    }
    case VIDIOC_QUERYBUF: {
      auto* buffer = static_cast<v4l2_buffer*>(argument);
      if (buffer->index >= buffers_.size())
        break;
      buffer->length = static_cast<uint32_t>(buffers_[buffer->index].size());
      // The offset is only a key that Mmap divides back: buffer 2 gets 8192, and 8192 / 4096 is 2
      // again.
      buffer->m.offset = buffer->index * 4096;
      return 0;
    }
    case VIDIOC_QBUF:
      queued_.push_back(static_cast<v4l2_buffer*>(argument)->index);
      return 0;
    case VIDIOC_DQBUF: {
      if (queued_.empty()) {
        errno = EAGAIN;
        return -1;
      }
      auto* buffer = static_cast<v4l2_buffer*>(argument);
      buffer->index = queued_.front();
      queued_.pop_front();
      std::vector<uint8_t>& bytes = buffers_[buffer->index];
      // Luma runs from 16 to 215 and then wraps: picture 0 has 16, picture 199 has 215, picture
      // 200 has 16 again.
      const uint8_t value = static_cast<uint8_t>(16 + sequence_++ % 200);
      FillPairs(bytes, value, 128);
      buffer->bytesused = static_cast<uint32_t>(
          overstate_bytes_used ? bytes.size() * 4 : bytes.size());
      return 0;
    }
    case VIDIOC_STREAMON:
      streaming_ = true;
      return 0;
    case VIDIOC_STREAMOFF:
      streaming_ = false;
      // Buffers must be queued again before the next capture. The sequence number is not reset, so
      // luma carries on from the last picture.
      queued_.clear();
      return 0;
    default:
      break;
  }
  errno = EINVAL;
  return -1;
}

void* FakeV4L2Device::Mmap(size_t length, int fd, off_t offset) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t index = static_cast<size_t>(offset / 4096);
  if (fd != kCameraFd || index >= buffers_.size() ||
      length != buffers_[index].size())
    return MAP_FAILED;
  ++mapped_count_;
  // This is the buffer itself, so what VIDIOC_DQBUF paints shows through the mapping without a
  // copy.
  return buffers_[index].data();
}

int FakeV4L2Device::Munmap(void*, size_t) {
  --mapped_count_;
  return 0;
}

// Runs without mutex_: a silent wait may have no time limit, and holding the lock would block
// Ioctl calls from other threads.
int FakeV4L2Device::Poll(int fd, int wake_fd, int timeout_ms) {
  if (fd != kCameraFd)
    return -1;
  if (silent) {
    ++silent_waits_;
    last_silent_timeout_ms_ = timeout_ms;
    // Signalled after the counters are set, so a test that has seen the signal reads this wait's
    // values.
    silent_wait_started.Signal();
    pollfd entry = {wake_fd, POLLIN, 0};
    const int result =
        base::HandleEintr([&] { return poll(&entry, 1, timeout_ms); });
    if (result < 0)
      return -1;
    if (entry.revents & POLLIN)
      ++silent_wakes_;
    return 0;
  }
  // A negative count never fails. A count of 3 gives three ready answers, then stays at 0 and
  // fails from there on.
  const int left = fail_poll_after.load();
  if (left == 0)
    return -1;
  if (left > 0)
    fail_poll_after = left - 1;
  return 1;
}

}  // namespace media
