#include "meeting/conference/common/serial_port_enumerator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

namespace conf {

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

bool SerialPortEnumerator::IsSerialPort(const std::string& name) {
  const std::vector<std::string> ports = EnumerateSerialPorts();
  return std::find(ports.begin(), ports.end(), name) != ports.end();
}

DeviceSerialPortEnumerator::DeviceSerialPortEnumerator(std::string device_dir)
    : device_dir_(std::move(device_dir)) {}

std::vector<std::string> DeviceSerialPortEnumerator::EnumerateSerialPorts() {
  std::vector<Port> ports;
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator(device_dir_, error)) {
    Port port;
    if (!ParsePortName(entry.path().filename().string(), &port))
      continue;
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
  std::vector<std::string> names;
  for (Port& port : ports)
    names.push_back(std::move(port.path));
  return names;
}

}  // namespace conf
