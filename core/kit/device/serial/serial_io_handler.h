// SerialIoHandler: one serial port (a terminal device) opened raw with
// termios: the given bit rate, 8 data bits, no parity, one stop bit, no flow
// control. Only terminals open: a name that is missing, not a character
// device or refused by tcgetattr (a regular file, a FIFO) fails the open.
//
// Lives on the thread that calls Open, which must run a TYPE_IO loop: all
// calls, the open completion and the buffers' completions happen there, and
// every completion runs later, never inside the call that started it. At most
// one read and one write are pending. Destroying the handler (its last
// reference) closes the port and destroys pending buffers without calling
// their completions, so nothing reaches an owner that has gone.
#ifndef DEVICE_SERIAL_SERIAL_IO_HANDLER_H_
#define DEVICE_SERIAL_SERIAL_IO_HANDLER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/message_loop.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "device/serial/buffer.h"

namespace device {

struct ConnectionOptions {
  // Bits per second; 0 means 9600. A rate termios does not know fails the
  // open.
  uint32_t bitrate = 0;
};

class SerialIoHandler : public base::RefCounted<SerialIoHandler>,
                        private base::MessageLoopForIO::FdWatcher {
 public:
  using OpenCompleteCallback = base::OnceCallback<void(bool success)>;

  // `ui_thread_task_runner` is the creating thread's runner, kept for work
  // bound to that thread; this implementation needs none.
  static scoped_refptr<SerialIoHandler> Create(
      scoped_refptr<base::SingleThreadTaskRunner> ui_thread_task_runner);

  SerialIoHandler(const SerialIoHandler&) = delete;
  SerialIoHandler& operator=(const SerialIoHandler&) = delete;

  // Opens `port` (a device path). May be called again after a failure, for
  // a retry; a call while the port is open fails.
  // Virtual so that a test can stand in for the device.
  virtual void Open(const std::string& port,
                    const ConnectionOptions& options,
                    OpenCompleteCallback callback);
  bool IsOpen() const { return fd_ >= 0; }

  virtual void Read(std::unique_ptr<WritableBuffer> buffer);
  virtual void Write(std::unique_ptr<ReadOnlyBuffer> buffer);
  virtual bool IsReadPending() const { return pending_read_ != nullptr; }
  virtual bool IsWritePending() const { return pending_write_ != nullptr; }

  // Closes the port; pending operations complete with
  // kSerialErrorDisconnected.
  void Close();

 protected:
  friend class base::RefCounted<SerialIoHandler>;

  explicit SerialIoHandler(
      scoped_refptr<base::SingleThreadTaskRunner> ui_thread_task_runner);
  ~SerialIoHandler() override;

 private:
  // Opens and configures the device; the descriptor, or -1.
  static int OpenPort(const std::string& port,
                      const ConnectionOptions& options);

  // base::MessageLoopForIO::FdWatcher:
  void OnFileCanReadWithoutBlocking(int fd) override;
  void OnFileCanWriteWithoutBlocking(int fd) override;

  // Watches the descriptor for what the pending operations need.
  void UpdateWatch();
  void FailRead(int32_t error);
  void FailWrite(int32_t error);
  void CloseDescriptor();

  scoped_refptr<base::SingleThreadTaskRunner> ui_thread_task_runner_;
  int fd_ = -1;
  std::unique_ptr<WritableBuffer> pending_read_;
  std::unique_ptr<ReadOnlyBuffer> pending_write_;
  // Bytes of the pending write already gone out.
  uint32_t written_ = 0;
  base::MessageLoopForIO::FileDescriptorWatcher watcher_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<SerialIoHandler> weak_factory_{this};
};

}  // namespace device

#endif  // DEVICE_SERIAL_SERIAL_IO_HANDLER_H_
