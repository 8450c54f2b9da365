#include "meeting/conference/common/serial_port_enumerator.h"

#include <algorithm>
#include <utility>

#include "device/serial/serial_device_enumerator.h"

namespace conf {

bool SerialPortEnumerator::IsSerialPort(const std::string& name) {
  const std::vector<std::string> ports = EnumerateSerialPorts();
  return std::find(ports.begin(), ports.end(), name) != ports.end();
}

DeviceSerialPortEnumerator::DeviceSerialPortEnumerator(std::string device_dir)
    : device_dir_(std::move(device_dir)) {}

std::vector<std::string> DeviceSerialPortEnumerator::EnumerateSerialPorts() {
  // The kit's list, so the names checked here are the ones the camera
  // control lists and opens.
  std::vector<std::string> names;
  for (device::SerialDeviceInfo& port :
       device::SerialDeviceEnumerator(device_dir_).GetDevices()) {
    names.push_back(std::move(port.path));
  }
  return names;
}

}  // namespace conf
