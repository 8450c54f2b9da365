/*
 * Streams pictures from a V4L2 node to a client by cycling driver buffers mapped into memory. The
 * owner's thread starts the capture thread and posts Open, which negotiates a format, maps and
 * queues the buffers and starts streaming. CaptureOne then takes one buffer per task, hands it to
 * the client, requeues it and posts itself again. The two threads meet in running_ and wake_fd_;
 * the descriptor and the buffers are touched on the capture thread, which also runs Close on a
 * stop or a failure.
 */
#include "media/video/v4l2_capture_device.h"

#include <errno.h>
#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "base/bind.h"
#include "base/eintr_wrapper.h"
#include "base/location.h"
#include "media/video/v4l2_device.h"
#include "media/video/v4l2_formats.h"

namespace media {

namespace {
// Without a stop event (eventfd refused) the wait is cut into slices so
// that a stop is still noticed.
constexpr int kCapturePollSliceMs = 100;
}  // namespace

V4L2CaptureDevice::V4L2CaptureDevice(std::shared_ptr<V4L2Device> device,
                                     std::string node)
    : device_(std::move(device)),
      node_(std::move(node)),
      wake_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      thread_("V4L2CaptureThread") {}

V4L2CaptureDevice::~V4L2CaptureDevice() {
  // The stop comes first because the capture thread may be polling wake_fd_, and its tasks hold an
  // unretained pointer to this object.
  StopAndDeAllocate();
  if (wake_fd_ >= 0)
    close(wake_fd_);
}

void V4L2CaptureDevice::AllocateAndStart(const VideoCaptureParams& params,
                                         std::unique_ptr<Client> client) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_);
  if (thread_.IsRunning())
    return;
  // The client and the flag are set before the thread starts, so Open and CaptureOne find them in
  // place.
  client_ = std::move(client);
  running_ = true;
  thread_.Start();
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&V4L2CaptureDevice::Open, base::Unretained(this), params));
}

void V4L2CaptureDevice::StopAndDeAllocate() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(owner_sequence_);
  if (!thread_.IsRunning())
    return;
  // The flag is cleared before the wake-up is written: a CaptureOne roused from Poll posts itself
  // once more, and that next run sees the flag and ends the loop.
  running_ = false;
  if (wake_fd_ >= 0) {
    const uint64_t one = 1;
    base::HandleEintr([&] { return write(wake_fd_, &one, sizeof(one)); });
  }
  // Close is posted rather than called, so that buffers are not unmapped under a CaptureOne still
  // using them.
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&V4L2CaptureDevice::Close, base::Unretained(this)));
  thread_.Stop();
  // The client is freed only after the thread has stopped, since CaptureOne and Fail call it from
  // there.
  client_.reset();
  // The next start waits afresh.
  if (wake_fd_ >= 0) {
    // Reading resets the eventfd counter to zero. Left unread, it would stay readable and Poll
    // would return at once throughout the next run.
    uint64_t count = 0;
    base::HandleEintr([&] { return read(wake_fd_, &count, sizeof(count)); });
  }
}

void V4L2CaptureDevice::Open(const VideoCaptureParams& params) {
  fd_ = device_->Open(node_);
  if (fd_ < 0)
    return Fail("Could not open " + node_ + ": " + std::strerror(errno));

  const VideoCaptureFormat& wanted = params.requested_format;
  v4l2_format format = {};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = static_cast<uint32_t>(wanted.frame_size.width());
  format.fmt.pix.height = static_cast<uint32_t>(wanted.frame_size.height());
  format.fmt.pix.pixelformat = V4L2FromPixelFormat(wanted.pixel_format);
  // A format with no V4L2 code, such as PIXEL_FORMAT_ARGB, is asked for as YUYV instead.
  if (format.fmt.pix.pixelformat == 0)
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
  format.fmt.pix.field = V4L2_FIELD_ANY;
  if (device_->Ioctl(fd_, VIDIOC_S_FMT, &format) < 0)
    return Fail("The device refused the capture format");
  // The driver answers with what it will really send.
  const VideoPixelFormat pixel_format =
      PixelFormatFromV4L2(format.fmt.pix.pixelformat);
  if (pixel_format == PIXEL_FORMAT_UNKNOWN || format.fmt.pix.width == 0 ||
      format.fmt.pix.height == 0 || format.fmt.pix.width > 16384 ||
      format.fmt.pix.height > 16384)
    return Fail("The device offers no usable capture format");
  // Size and pixel format are the driver's answer, but the rate stays the requested one, even if
  // the driver runs at another.
  format_ =
      VideoCaptureFormat(gfx::Size(static_cast<int>(format.fmt.pix.width),
                                   static_cast<int>(format.fmt.pix.height)),
                         wanted.frame_rate, pixel_format);

  if (wanted.frame_rate > 0) {
    v4l2_streamparm rate = {};
    rate.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // V4L2 wants the time per frame, the inverse of the rate. Scaling by 1000 keeps fractions: 30
    // gives 1000/30000 s and 7.5 gives 1000/7500 s.
    rate.parm.capture.timeperframe.numerator = 1000;
    rate.parm.capture.timeperframe.denominator =
        static_cast<uint32_t>(wanted.frame_rate * 1000);
    // Not every driver sets rates; capture goes on at its own.
    device_->Ioctl(fd_, VIDIOC_S_PARM, &rate);
  }

  v4l2_requestbuffers request = {};
  request.count = kBufferCount;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (device_->Ioctl(fd_, VIDIOC_REQBUFS, &request) < 0 || request.count == 0)
    return Fail("The device gave no capture buffers");
  // The driver may grant a different number of buffers than asked for, so the loop follows the
  // count it wrote back.
  for (uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer buffer = {};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    buffer.index = i;
    if (device_->Ioctl(fd_, VIDIOC_QUERYBUF, &buffer) < 0)
      return Fail("Could not query a capture buffer");
    void* address = device_->Mmap(buffer.length, fd_, buffer.m.offset);
    if (address == MAP_FAILED)
      return Fail("Could not map a capture buffer");
    // Recorded before queueing, so that Close unmaps it if queueing fails. Its position equals the
    // driver's index, which CaptureOne relies on.
    buffers_.push_back({address, buffer.length});
    if (device_->Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0)
      return Fail("Could not queue a capture buffer");
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (device_->Ioctl(fd_, VIDIOC_STREAMON, &type) < 0)
    return Fail("The device did not start streaming");
  streaming_ = true;
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&V4L2CaptureDevice::CaptureOne, base::Unretained(this)));
}

void V4L2CaptureDevice::CaptureOne() {
  if (!running_ || !streaming_)
    return;
  // With a wake descriptor the wait has no limit, as a stop ends it. A result of 0 falls through
  // to the repost, which checks running_ again.
  const int ready =
      device_->Poll(fd_, wake_fd_, wake_fd_ >= 0 ? -1 : kCapturePollSliceMs);
  if (ready < 0)
    return Fail("The device stopped answering");
  if (ready > 0) {
    v4l2_buffer buffer = {};
    buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    buffer.memory = V4L2_MEMORY_MMAP;
    if (device_->Ioctl(fd_, VIDIOC_DQBUF, &buffer) < 0) {
      // EAGAIN means no filled buffer was there after all on the non-blocking descriptor, so the
      // loop just tries again.
      if (errno != EAGAIN)
        return Fail("Could not take a captured buffer");
    } else if (buffer.index < buffers_.size()) {
      const MappedBuffer& mapped = buffers_[buffer.index];
      // The driver's byte count never reaches past the mapping.
      const size_t used = std::min<size_t>(buffer.bytesused, mapped.length);
      const base::TimeTicks now = base::TimeTicks::Now();
      if (!started_reported_) {
        started_reported_ = true;
        // Timestamps count from here: buffers taken at 5.000 s and 5.040 s get 0 and 40 ms.
        first_picture_ = now;
        client_->OnStarted();
      }
      if (used > 0 && !(buffer.flags & V4L2_BUF_FLAG_ERROR))
        client_->OnIncomingCapturedData(
            static_cast<const uint8_t*>(mapped.address), used, format_, 0, now,
            now - first_picture_);
      // Requeued only after the client returns, because the data points into the mapping and the
      // driver may then overwrite it. Empty or faulty buffers go back too, or the driver would run
      // out.
      if (device_->Ioctl(fd_, VIDIOC_QBUF, &buffer) < 0)
        return Fail("Could not give a buffer back to the device");
    }
  }
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&V4L2CaptureDevice::CaptureOne, base::Unretained(this)));
}

// Callers return straight after this without reposting, which ends the loop. The device is
// released before the client hears of it; the thread itself runs on until StopAndDeAllocate.
void V4L2CaptureDevice::Fail(const std::string& reason) {
  Close();
  if (client_)
    client_->OnError(reason);
}

// Runs a second time when a stop follows a failure; the flag, the emptied list and the -1
// descriptor make that run do nothing. Streaming ends before the buffers are unmapped, and the
// descriptor closes last.
void V4L2CaptureDevice::Close() {
  if (streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    device_->Ioctl(fd_, VIDIOC_STREAMOFF, &type);
    streaming_ = false;
  }
  for (const MappedBuffer& buffer : buffers_)
    device_->Munmap(buffer.address, buffer.length);
  buffers_.clear();
  if (fd_ >= 0) {
    device_->Close(fd_);
    fd_ = -1;
  }
}

}  // namespace media
