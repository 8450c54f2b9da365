/*
 * Runs the enumerator over a temporary folder filled with names that do and do not count as ports,
 * then compares the full list, order included.
 */
#include "device/serial/serial_device_enumerator.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace device {
namespace {

class SerialDeviceEnumeratorTest : public testing::Test {
 protected:
  SerialDeviceEnumeratorTest() {
    char pattern[] = "/tmp/serial_devices_XXXXXX";
    // mkdtemp fills in the pattern in place; an empty dir_ marks failure, which the listing test
    // asserts on.
    dir_ = mkdtemp(pattern) ? pattern : "";
  }
  ~SerialDeviceEnumeratorTest() override {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }

  std::vector<std::string> Paths(const SerialDeviceEnumerator& enumerator) {
    std::vector<std::string> paths;
    for (const SerialDeviceInfo& device : enumerator.GetDevices())
      paths.push_back(device.path);
    return paths;
  }

  std::string dir_;
};

TEST_F(SerialDeviceEnumeratorTest, ListsPortsByPrefixThenNumber) {
  ASSERT_FALSE(dir_.empty());
  // ttyS2 must precede ttyS10, which sorting by text would reverse. ttyS1234567 has seven digits,
  // one above the parser's limit.
  for (const char* name :
       {"ttyUSB1", "ttyS10", "ttyACM0", "ttyS2", "ttyUSB0", "tty0", "ttyX1",
        "ttyUSBa", "ttyS", "console", "ttyS1x", "sda", "ttyS1234567"}) {
    std::ofstream(dir_ + "/" + name) << "";
  }
  // A valid name is not enough: the folder ttyS3 is left out, while the link ttyACM7 is listed
  // under its own path, not its target's.
  std::filesystem::create_directory(dir_ + "/ttyS3");
  std::filesystem::create_symlink(dir_ + "/ttyS2", dir_ + "/ttyACM7");
  const std::string d = dir_ + "/";
  EXPECT_EQ(
      Paths(SerialDeviceEnumerator(dir_)),
      (std::vector<std::string>{d + "ttyS2", d + "ttyS10", d + "ttyUSB0",
                                d + "ttyUSB1", d + "ttyACM0", d + "ttyACM7"}));
}

TEST_F(SerialDeviceEnumeratorTest, MissingFolderHasNoPorts) {
  EXPECT_TRUE(Paths(SerialDeviceEnumerator(dir_ + "/absent")).empty());
}

// Passes with no iterations on a machine without ports.
TEST_F(SerialDeviceEnumeratorTest, DefaultListsOnlyDevicePaths) {
  for (const std::string& path : Paths(*SerialDeviceEnumerator::Create()))
    EXPECT_EQ(path.rfind("/dev/tty", 0), 0u) << path;
}

}  // namespace
}  // namespace device
