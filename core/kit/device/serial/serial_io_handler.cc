/*
 * Turns readiness of one nonblocking terminal descriptor into buffer completions on the message
 * loop. Open configures the device and posts its result, while Read and Write only park a buffer
 * and call UpdateWatch, which arms a single watcher for whatever is parked. The loop then calls
 * back when the descriptor is ready, and the callback does the system call, unparks the buffer,
 * arms the watcher again and completes the buffer last. Errors and Close take the same path
 * through FailRead and FailWrite. That order matters throughout, because a completion may start
 * the next operation or drop the last reference to the handler.
 */
#include "device/serial/serial_io_handler.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

#include "base/bind.h"
#include "base/eintr_wrapper.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "device/serial/serial_error.h"

namespace device {

namespace {

// The rate goes through a table because a speed_t constant is a code that need not equal its
// number of bits per second. B0 is never produced, since in termios it means hanging up the line.
// For an unlisted rate such as 12345 the result is false and `*speed` stays unset, so callers must
// check before using it.
bool BitrateToSpeed(uint32_t bitrate, speed_t* speed) {
  switch (bitrate) {
    case 0:
    case 9600:
      *speed = B9600;
      return true;
    case 50:
      *speed = B50;
      return true;
    case 75:
      *speed = B75;
      return true;
    case 110:
      *speed = B110;
      return true;
    case 134:
      *speed = B134;
      return true;
    case 150:
      *speed = B150;
      return true;
    case 200:
      *speed = B200;
      return true;
    case 300:
      *speed = B300;
      return true;
    case 600:
      *speed = B600;
      return true;
    case 1200:
      *speed = B1200;
      return true;
    case 1800:
      *speed = B1800;
      return true;
    case 2400:
      *speed = B2400;
      return true;
    case 4800:
      *speed = B4800;
      return true;
    case 19200:
      *speed = B19200;
      return true;
    case 38400:
      *speed = B38400;
      return true;
    case 57600:
      *speed = B57600;
      return true;
    case 115200:
      *speed = B115200;
      return true;
    case 230400:
      *speed = B230400;
      return true;
    case 460800:
      *speed = B460800;
      return true;
    case 921600:
      *speed = B921600;
      return true;
    default:
      return false;
  }
}

// A read or write error as the buffers report it.
int32_t ErrorFromErrno(int error) {
  return error == EIO || error == ENXIO || error == ENODEV
             ? kSerialErrorDisconnected
             : kSerialErrorSystem;
}

}  // namespace

// static
scoped_refptr<SerialIoHandler> SerialIoHandler::Create(
    scoped_refptr<base::SingleThreadTaskRunner> ui_thread_task_runner) {
  return scoped_refptr<SerialIoHandler>(
      new SerialIoHandler(std::move(ui_thread_task_runner)));
}

SerialIoHandler::SerialIoHandler(
    scoped_refptr<base::SingleThreadTaskRunner> ui_thread_task_runner)
    : ui_thread_task_runner_(std::move(ui_thread_task_runner)) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

// Must run on the thread the handler is bound to. The buffers are reset here instead of going
// through FailRead and FailWrite, which would take a new reference on an object whose count has
// already reached zero.
SerialIoHandler::~SerialIoHandler() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The owner has gone: its buffers are dropped without completion.
  pending_read_.reset();
  pending_write_.reset();
  CloseDescriptor();
}

// static
int SerialIoHandler::OpenPort(const std::string& port,
                              const ConnectionOptions& options) {
  // The rate is checked before the open, so a bad one leaves the device untouched. O_NOCTTY below
  // keeps the port from becoming the controlling terminal of the process.
  speed_t speed;
  if (port.empty() || !BitrateToSpeed(options.bitrate, &speed))
    return -1;
  // O_NONBLOCK also keeps the open from waiting for a modem's carrier.
  const int fd = base::HandleEintr(
      [&] { return open(port.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK); });
  if (fd < 0)
    return -1;
  struct stat info;
  termios config;
  // The checks are made on the open descriptor, not on the path, so they describe the very file
  // that will be used. S_ISCHR turns away files and FIFOs; tcgetattr then turns away character
  // devices that are no terminals, such as /dev/null.
  if (fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode) ||
      tcgetattr(fd, &config) != 0) {
    close(fd);
    return -1;
  }
  // cfmakeraw does not touch the stop bits, CRTSCTS, IXOFF or IXANY, which would otherwise stay as
  // the previous user of the device left them; the lines below clear them explicitly. CLOCAL
  // ignores the modem control lines and CREAD turns the receiver on.
  cfmakeraw(&config);
  config.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  config.c_cflag |= CS8 | CLOCAL | CREAD;
  config.c_iflag &= ~(IXON | IXOFF | IXANY);
  // Set after cfmakeraw, which in glibc puts VMIN to 1. With both at 0 a read takes what has
  // arrived and waits for neither a minimum count nor a timer.
  config.c_cc[VMIN] = 0;
  config.c_cc[VTIME] = 0;
  if (cfsetispeed(&config, speed) != 0 || cfsetospeed(&config, speed) != 0 ||
      tcsetattr(fd, TCSANOW, &config) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void SerialIoHandler::Open(const std::string& port,
                           const ConnectionOptions& options,
                           OpenCompleteCallback callback) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool success = false;
  // On an open port this is skipped: the descriptor and its settings stay, and false is reported.
  // A failed OpenPort leaves fd_ at -1, which is what makes a retry possible.
  if (fd_ < 0) {
    fd_ = OpenPort(port, options);
    success = fd_ >= 0;
  }
  // The completion runs later, as a device's open would.
  base::ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](base::WeakPtr<SerialIoHandler> self,
                        OpenCompleteCallback callback, bool success) {
                       // The weak pointer drops the completion if the handler was destroyed before
                       // this task ran.
                       if (self)
                         std::move(callback).Run(success);
                     },
                     weak_factory_.GetWeakPtr(), std::move(callback), success));
}

void SerialIoHandler::Read(std::unique_ptr<WritableBuffer> buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A second read is refused instead of queued, and the one already pending is not disturbed. The
  // refused buffer moves into the task, so it fails from the loop and not inside this call.
  if (fd_ < 0 || pending_read_) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::unique_ptr<WritableBuffer> buffer) {
                         buffer->DoneWithError(0, kSerialErrorNotOpen);
                       },
                       std::move(buffer)));
    return;
  }
  pending_read_ = std::move(buffer);
  UpdateWatch();
}

void SerialIoHandler::Write(std::unique_ptr<ReadOnlyBuffer> buffer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (fd_ < 0 || pending_write_) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::unique_ptr<ReadOnlyBuffer> buffer) {
                         buffer->DoneWithError(0, kSerialErrorNotOpen);
                       },
                       std::move(buffer)));
    return;
  }
  pending_write_ = std::move(buffer);
  // Reset for each accepted write, since the count also serves as the offset into the buffer.
  written_ = 0;
  UpdateWatch();
}

void SerialIoHandler::Close() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The descriptor goes first, so a completion run by the next two calls already finds IsOpen()
  // false. These completions run inside Close itself, not from a posted task.
  CloseDescriptor();
  FailRead(kSerialErrorDisconnected);
  FailWrite(kSerialErrorDisconnected);
}

// Must be called after every change to pending_read_ or pending_write_. The one watcher serves
// both directions, so it is stopped and armed again with the new mode. With a read and a write
// pending the mode is both flags; once the write completes, it is WATCH_READ alone.
void SerialIoHandler::UpdateWatch() {
  watcher_.StopWatchingFileDescriptor();
  // Reached when Close fails the pending operations after the descriptor has gone.
  if (fd_ < 0)
    return;
  int mode = 0;
  if (pending_read_)
    mode |= base::MessageLoopForIO::WATCH_READ;
  if (pending_write_)
    mode |= base::MessageLoopForIO::WATCH_WRITE;
  if (!mode)
    return;
  base::MessageLoopForIO* loop = base::MessageLoopForIO::current();
  DCHECK(loop);
  if (!loop->WatchFileDescriptor(
          fd_, true, static_cast<base::MessageLoopForIO::Mode>(mode), &watcher_,
          this)) {
    // Reported later, as every completion is.
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](base::WeakPtr<SerialIoHandler> self) {
                         if (!self)
                           return;
                         self->FailRead(kSerialErrorSystem);
                         self->FailWrite(kSerialErrorSystem);
                       },
                       weak_factory_.GetWeakPtr()));
  }
}

void SerialIoHandler::OnFileCanReadWithoutBlocking(int fd) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pending_read_)
    return;
  // One read completes the buffer, however little arrived: 5 bytes into a buffer of 2048 give
  // Done(5).
  const ssize_t count = base::HandleEintr([&] {
    return read(fd, pending_read_->GetData(), pending_read_->GetSize());
  });
  // Nothing to read after all: the buffer stays parked and the watch, which is persistent, stays
  // armed.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
    return;
  // Keeps this alive when the completion drops the owner's reference.
  scoped_refptr<SerialIoHandler> keep(this);
  // Unparked before the completion runs, so that the completion can call Read again without being
  // refused.
  std::unique_ptr<WritableBuffer> buffer = std::move(pending_read_);
  UpdateWatch();
  if (count > 0) {
    buffer->Done(static_cast<uint32_t>(count));
  } else {
    // End of file: the other end of a terminal hung up.
    buffer->DoneWithError(
        0, count == 0 ? kSerialErrorDisconnected : ErrorFromErrno(errno));
  }
}

void SerialIoHandler::OnFileCanWriteWithoutBlocking(int fd) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!pending_write_)
    return;
  const uint32_t size = pending_write_->GetSize();
  // Sends until the device takes no more. If 4 of 10 bytes go out before EAGAIN, written_ stays 4
  // and the next callback goes on with the remaining 6 from offset 4.
  while (written_ < size) {
    const ssize_t count = base::HandleEintr([&] {
      return write(fd, pending_write_->GetData() + written_, size - written_);
    });
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
      return;
    if (count <= 0) {
      // A count of 0 sets no errno, so it is reported as a system error without looking at errno.
      FailWrite(count < 0 ? ErrorFromErrno(errno) : kSerialErrorSystem);
      return;
    }
    written_ += static_cast<uint32_t>(count);
  }
  scoped_refptr<SerialIoHandler> keep(this);
  std::unique_ptr<ReadOnlyBuffer> buffer = std::move(pending_write_);
  UpdateWatch();
  // The count is passed by value, so a new Write started inside Done can reset written_ without
  // changing what this buffer is told.
  buffer->Done(written_);
}

void SerialIoHandler::FailRead(int32_t error) {
  if (!pending_read_)
    return;
  scoped_refptr<SerialIoHandler> keep(this);
  std::unique_ptr<WritableBuffer> buffer = std::move(pending_read_);
  UpdateWatch();
  buffer->DoneWithError(0, error);
}

void SerialIoHandler::FailWrite(int32_t error) {
  if (!pending_write_)
    return;
  scoped_refptr<SerialIoHandler> keep(this);
  std::unique_ptr<ReadOnlyBuffer> buffer = std::move(pending_write_);
  UpdateWatch();
  // Reports the bytes that went out before the failure, so the caller can tell a partial write
  // from one that never began.
  buffer->DoneWithError(written_, error);
}

void SerialIoHandler::CloseDescriptor() {
  // The watch ends before the close, because the system may give the same descriptor number to the
  // next file opened.
  watcher_.StopWatchingFileDescriptor();
  if (fd_ >= 0) {
    // Not retried on EINTR: Linux has released the descriptor by then, and a second close could
    // hit another file. Setting fd_ to -1 makes a repeated call harmless.
    close(fd_);
    fd_ = -1;
  }
}

}  // namespace device
