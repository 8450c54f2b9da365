// SerialDeviceEnumerator: the serial ports of this machine, the device files
// ttyS*, ttyUSB* and ttyACM* of /dev (or of another folder, for tests), each
// named by its full path: first the ttyS ports, then ttyUSB, then ttyACM,
// each group by number. A name with anything but digits after its prefix is
// no port. Any thread.
#ifndef DEVICE_SERIAL_SERIAL_DEVICE_ENUMERATOR_H_
#define DEVICE_SERIAL_SERIAL_DEVICE_ENUMERATOR_H_

#include <memory>
#include <string>
#include <vector>

namespace device {

struct SerialDeviceInfo {
  std::string path;
};

class SerialDeviceEnumerator {
 public:
  static std::unique_ptr<SerialDeviceEnumerator> Create();

  explicit SerialDeviceEnumerator(std::string device_dir = "/dev");

  // Read afresh at each call; an unreadable folder gives none.
  std::vector<SerialDeviceInfo> GetDevices() const;

 private:
  const std::string device_dir_;
};

}  // namespace device

#endif  // DEVICE_SERIAL_SERIAL_DEVICE_ENUMERATOR_H_
