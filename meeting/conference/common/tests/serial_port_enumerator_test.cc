/*
 * Runs the serial-port enumerator on a temporary folder in place of a real device folder. The
 * fixture creates the folder before each test and removes it with its contents afterwards. The
 * tests fill it with empty files and compare the full paths that come back.
 */
#include "meeting/conference/common/serial_port_enumerator.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

class SerialPortEnumeratorTest : public testing::Test {
 protected:
  // The random seed and the fixture's own address go into the name, so fixtures alive together in
  // one process get different folders.
  SerialPortEnumeratorTest()
      : dir_(
            std::filesystem::temp_directory_path() /
            ("serial_ports_" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + std::to_string(reinterpret_cast<uintptr_t>(this)))) {
    std::filesystem::create_directories(dir_);
  }
  ~SerialPortEnumeratorTest() override { std::filesystem::remove_all(dir_); }

  // The temporary stream closes at the end of the statement, so the file exists on return.
  void Touch(const std::string& name) { std::ofstream(dir_ / name) << ""; }

  std::string Path(const std::string& name) { return (dir_ / name).string(); }

  const std::filesystem::path dir_;
};

TEST_F(SerialPortEnumeratorTest, ListsSerialDevicesInOrder) {
  for (const char* name :
       {"ttyUSB1", "ttyS10", "ttyACM0", "ttyS2", "ttyUSB0", "tty0", "ttyX1",
        "ttyUSBa", "ttyS", "console", "ttyS1x", "sda"}) {
    Touch(name);
  }
  // The name fits the pattern, but a directory must not be listed.
  std::filesystem::create_directory(dir_ / "ttyS3");
  DeviceSerialPortEnumerator enumerator(dir_.string());
  // Numbers sort by value, so ttyS2 precedes ttyS10, which a text sort would reverse.
  EXPECT_EQ(
      enumerator.EnumerateSerialPorts(),
      (std::vector<std::string>{Path("ttyS2"), Path("ttyS10"), Path("ttyUSB0"),
                                Path("ttyUSB1"), Path("ttyACM0")}));
  EXPECT_TRUE(enumerator.IsSerialPort(Path("ttyUSB1")));
  EXPECT_FALSE(enumerator.IsSerialPort("ttyUSB1"));
  EXPECT_FALSE(enumerator.IsSerialPort(Path("ttyS3")));
  EXPECT_FALSE(enumerator.IsSerialPort(Path("sda")));
  EXPECT_FALSE(enumerator.IsSerialPort(""));
}

TEST_F(SerialPortEnumeratorTest, MissingFolderHasNoPorts) {
  DeviceSerialPortEnumerator enumerator(Path("absent"));
  EXPECT_TRUE(enumerator.EnumerateSerialPorts().empty());
  EXPECT_FALSE(enumerator.IsSerialPort(Path("absent/ttyS0")));
}

}  // namespace
}  // namespace conf
