// The set-up of the run command (scripts/run.sh) inside a test: the loopback
// servers with the program's room, two headless companions ("bob" and
// "carol") with fake cameras in tints of their own and tones of their own
// played from wave files as their microphones, and the real program
// (bin/brivantel) started as the command starts it: its parameters in an
// owner-only file in a private folder (no password on a command line), the
// user's folders under the test's, and the user's settings choosing the
// program's own microphone and loudspeaker on the private sound server. The
// program runs on the xcb platform of the test program's X display (DISPLAY),
// with a runtime folder of its own, so that its single-instance endpoint
// meets no other test's program.
//
// Skipped when no private sound server runs. Lives on the test's thread.
#ifndef TESTS_INTEGRATION_E2E_PROGRAM_RUN_H_
#define TESTS_INTEGRATION_E2E_PROGRAM_RUN_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "tests/integration/e2e/launched_program.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/screen/tint_blocks.h"
#include "tests/server/room_description.h"
#include "tests/server/test_server.h"

namespace integration {

struct Companion {
  const char* account;
  screen::Tint tint;
  double hz;
};

inline constexpr char kProgramAccount[] = "alice";
inline constexpr double kProgramHz = 880;
inline constexpr Companion kBobCompanion = {"bob", {60, 200}, 440};
inline constexpr Companion kCarolCompanion = {"carol", {200, 200}, 660};
// A frequency nobody plays: the floor a heard tone must stand above.
inline constexpr double kNobodyHz = 1250;
// The video server of the program's room, by its index there.
inline constexpr size_t kProgramRoomVideoServer = 1;

base::TimeDelta Seconds(int seconds);

class ProgramRunTest : public testing::Test {
 protected:
  ProgramRunTest();
  ~ProgramRunTest() override;

  void SetUp() override;

  // The program's room as the run command serves it, to change before
  // StartServer.
  testserver::RoomDescription& room() { return room_; }
  testserver::TestServer& server() { return *server_; }
  XDisplayDriver& x() { return x_; }
  PulseRoomDevices& devices() { return devices_; }

  void StartServer();

  // The companion enters, chooses its own loudspeaker, takes its camera
  // into the room, applies for speech and sends its tone from a wave file.
  void StartCompanion(ClientProcess& client, const Companion& companion);

  // The parameters the run command writes for `account`, with `password`
  // (plain; sent as its MD5 digest).
  nlohmann::json Parameters(const std::string& account,
                            const std::string& password) const;
  // Writes `parameters` to a new owner-only file of the private folder and
  // starts the program on it, with `extra_args` before the file's switch.
  // The file's path in `*parameter_file` when given.
  void StartProgram(LaunchedProgram& program,
                    const nlohmann::json& parameters,
                    const std::vector<std::string>& extra_args = {},
                    base::FilePath* parameter_file = nullptr);
  // The program with only `args` (no parameter file).
  void StartProgramWith(LaunchedProgram& program,
                        const std::vector<std::string>& args);

  // Waits until `ready` holds, looked at again at each message the servers
  // get from the program's account (and at least every second, since the
  // servers' record keeps only its newest events).
  bool WaitForServer(const std::function<bool()>& ready,
                     base::TimeDelta timeout);
  // Whether the servers have the program's account in the room and its
  // video subscribed to every companion's camera.
  bool ProgramInRoomWithCameras(const std::vector<Companion>& companions);

  // The process's mapped top-level window whose title holds `title`, once
  // shown (nullopt after `timeout`).
  std::optional<xcb_window_t> WaitForWindow(const LaunchedProgram& program,
                                            const std::string& title,
                                            base::TimeDelta timeout);
  // Gives `window` the keyboard focus and types Return into it.
  void PressReturnIn(xcb_window_t window);

  // The processes still running that were started with this test's mark
  // in their environment (the program and whatever it started).
  std::vector<int> MarkedProcesses() const;
  // Those of them still running after `timeout`: a helper that ends with
  // the program (a sanitizer's symbolizer reads until its pipe closes) is
  // waited for on a process file descriptor.
  std::vector<int> MarkedProcessesLeftAfter(base::TimeDelta timeout) const;
  // Each process's id and command line, for messages.
  static std::string DescribeProcesses(const std::vector<int>& pids);

  // Fails with `program`'s output when it printed a sanitizer's report.
  static void ExpectNoSanitizerReport(const LaunchedProgram& program);

  // A picture of the screen saved under `name` in the working folder (the
  // build tree); false when it could not be taken or written.
  static bool SaveScreen(const std::string& name);

  const base::FilePath& private_dir() const { return private_dir_; }

 private:
  std::vector<std::string> ProgramEnvironment() const;

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  PulseRoomDevices devices_;
  XDisplayDriver x_;
  base::ScopedTempDir dir_;
  base::FilePath private_dir_;
  std::string mark_;
  int parameter_files_ = 0;
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_E2E_PROGRAM_RUN_H_
