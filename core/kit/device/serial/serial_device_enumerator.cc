#include "device/serial/serial_device_enumerator.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <tuple>

namespace device {

namespace {

constexpr const char* kPrefixes[] = {"ttyS", "ttyUSB", "ttyACM"};

struct Port {
  size_t prefix;
  unsigned long number;
  std::string path;
};

// The prefix index and number of "ttyUSB3"; false for any other name.
bool ParsePortName(const std::string& name, Port* port) {
  for (size_t i = 0; i < std::size(kPrefixes); ++i) {
    const std::string prefix = kPrefixes[i];
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix))
      continue;
    const std::string digits = name.substr(prefix.size());
    // Six digits at most keep the number within an unsigned long.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(),
                     [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    port->prefix = i;
    port->number = std::stoul(digits);
    return true;
  }
  return false;
}

}  // namespace

// static
std::unique_ptr<SerialDeviceEnumerator> SerialDeviceEnumerator::Create() {
  return std::make_unique<SerialDeviceEnumerator>();
}

SerialDeviceEnumerator::SerialDeviceEnumerator(std::string device_dir)
    : device_dir_(std::move(device_dir)) {}

std::vector<SerialDeviceInfo> SerialDeviceEnumerator::GetDevices() const {
  std::vector<Port> ports;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(device_dir_, error)) {
    Port port;
    if (!ParsePortName(entry.path().filename().string(), &port))
      continue;
    // Links (udev's) and plain files (a test's folder) are listed too; the
    // port layer refuses at open what is not a terminal.
    std::error_code type_error;
    if (!entry.is_character_file(type_error) && !entry.is_symlink(type_error) &&
        !entry.is_regular_file(type_error)) {
      continue;
    }
    port.path = entry.path().string();
    ports.push_back(std::move(port));
  }
  std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) {
    return std::tie(a.prefix, a.number, a.path) <
           std::tie(b.prefix, b.number, b.path);
  });
  std::vector<SerialDeviceInfo> devices;
  for (Port& port : ports)
    devices.push_back(SerialDeviceInfo{std::move(port.path)});
  return devices;
}

}  // namespace device
