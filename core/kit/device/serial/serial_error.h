// The error codes a serial port reports to its buffers' completions.
#ifndef DEVICE_SERIAL_SERIAL_ERROR_H_
#define DEVICE_SERIAL_SERIAL_ERROR_H_

#include <cstdint>

namespace device {

enum SerialError : int32_t {
  kSerialErrorNone = 0,
  // The device went away or hung up (a read of end of file, EIO, a hang-up).
  kSerialErrorDisconnected = 1,
  // Any other failure of the system call.
  kSerialErrorSystem = 2,
  // The operation was started on a port that is not open, or while another
  // of its kind was pending.
  kSerialErrorNotOpen = 3,
};

}  // namespace device

#endif  // DEVICE_SERIAL_SERIAL_ERROR_H_
