// The buffers a serial port reads into and writes from. The port takes each
// buffer as sole owner, calls exactly one of its completions on the port's
// thread and then destroys it. A port destroyed with an operation pending
// destroys the buffer without calling either completion.
#ifndef DEVICE_SERIAL_BUFFER_H_
#define DEVICE_SERIAL_BUFFER_H_

#include <cstdint>

namespace device {

// Bytes to write.
class ReadOnlyBuffer {
 public:
  virtual ~ReadOnlyBuffer() = default;

  virtual const uint8_t* GetData() = 0;
  virtual uint32_t GetSize() = 0;
  // Every byte has gone out.
  virtual void Done(uint32_t bytes_written) = 0;
  // The write failed after `bytes_written` bytes; `error` is a SerialError.
  virtual void DoneWithError(uint32_t bytes_written, int32_t error) = 0;
};

// Room for bytes read.
class WritableBuffer {
 public:
  virtual ~WritableBuffer() = default;

  virtual uint8_t* GetData() = 0;
  virtual uint32_t GetSize() = 0;
  // `bytes_read` (at least 1) bytes have arrived at the start of the data.
  virtual void Done(uint32_t bytes_read) = 0;
  // The read failed; `error` is a SerialError.
  virtual void DoneWithError(uint32_t bytes_read, int32_t error) = 0;
};

}  // namespace device

#endif  // DEVICE_SERIAL_BUFFER_H_
