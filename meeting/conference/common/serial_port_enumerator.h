// The serial ports of this machine, for pan-tilt-zoom control over a serial
// line. A port name that arrives from another participant is only used when
// it is one of these.
#ifndef MEETING_CONFERENCE_COMMON_SERIAL_PORT_ENUMERATOR_H_
#define MEETING_CONFERENCE_COMMON_SERIAL_PORT_ENUMERATOR_H_

#include <string>
#include <vector>

namespace conf {

class SerialPortEnumerator {
 public:
  virtual ~SerialPortEnumerator() = default;

  // The port names, in enumeration order.
  virtual std::vector<std::string> EnumerateSerialPorts() = 0;

  // True when `name` is exactly one of the enumerated names.
  bool IsSerialPort(const std::string& name);
};

// The device files /dev/ttyS*, /dev/ttyUSB* and /dev/ttyACM* (or the same
// under another folder, for tests), named by their full path: first the
// ttyS ports, then ttyUSB, then ttyACM, each by number.
class DeviceSerialPortEnumerator : public SerialPortEnumerator {
 public:
  explicit DeviceSerialPortEnumerator(std::string device_dir = "/dev");

  std::vector<std::string> EnumerateSerialPorts() override;

 private:
  const std::string device_dir_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_SERIAL_PORT_ENUMERATOR_H_
