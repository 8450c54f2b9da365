// The program's process at its edges, in the run command's set-up (see
// program_run.h): a refused entry, a second start beside a running
// program, a locked room that holds the user until the host admits them,
// and switches the program cannot start from. Looked at from outside: the
// windows the X server shows, keys typed through XTest, the exit status.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/time.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/integration/e2e/launched_program.h"
#include "tests/integration/e2e/program_run.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/integration/tests/support/client_process.h"

namespace integration {
namespace {

using nlohmann::json;

const auto* const kDisplay =
    conf::InstallXvfbEnvironment({.width = 1280,
                                  .height = 800,
                                  .second_width = 0,
                                  .second_height = 0,
                                  .window_manager = false});

// The program's exit code -1, as its parent sees the status.
constexpr int kFailed = 255;
constexpr char kErrorTitle[] = "Error";

class ProcessEdges : public ProgramRunTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kDisplay->display().empty()) << "Xvfb did not start";
    ProgramRunTest::SetUp();
  }

  // The program shows a window titled "Error"; Return closes it and the
  // program ends with -1.
  void ExpectErrorThenFailure(LaunchedProgram& program) {
    const std::optional<xcb_window_t> error =
        WaitForWindow(program, kErrorTitle, Seconds(60));
    ASSERT_TRUE(error) << "no window titled \"" << kErrorTitle << "\"";
    ASSERT_NO_FATAL_FAILURE(PressReturnIn(*error));
    EXPECT_EQ(std::optional<int>(kFailed), program.WaitForExit(Seconds(10)));
    ExpectNoSanitizerReport(program);
  }

  void TearDown() override {
    if (HasFailure())
      std::cerr << alice_.OutputTail(300);
  }

  LaunchedProgram alice_{kProgramAccount};
};

TEST_F(ProcessEdges, AWrongPasswordShowsAnErrorAndEndsWithFailure) {
  StartServer();
  base::FilePath parameter_file;
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(alice_, Parameters(kProgramAccount, "not the password"), {},
                   &parameter_file));
  ASSERT_NO_FATAL_FAILURE(ExpectErrorThenFailure(alice_));
  EXPECT_FALSE(server().FindAttendee(kProgramAccount));
  EXPECT_FALSE(base::PathExists(parameter_file));
}

TEST_F(ProcessEdges, ASecondStartRaisesTheFirstWindowAndEnds) {
  StartServer();
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(alice_, Parameters(kProgramAccount, room().password)));
  const std::optional<xcb_window_t> main_window =
      WaitForWindow(alice_, room().name, Seconds(90));
  ASSERT_TRUE(main_window) << "no window titled \"" << room().name << "\"";
  // Another window above it.
  const xcb_window_t other = x().CreatePlainWindow("above the program");
  ASSERT_TRUE(x().WaitUntil(
      [&] {
        const std::vector<xcb_window_t> order = x().MappedStackingOrder();
        return !order.empty() && order.back() == other;
      },
      Seconds(10)));

  LaunchedProgram second("alice-again");
  base::FilePath second_file;
  ASSERT_NO_FATAL_FAILURE(StartProgram(
      second, Parameters(kProgramAccount, room().password), {}, &second_file));
  // It hands over and ends by itself; a sanitized program's start and exit
  // take seconds on a loaded machine.
  EXPECT_EQ(std::optional<int>(kFailed), second.WaitForExit(Seconds(10)))
      << second.OutputTail(50);
  ExpectNoSanitizerReport(second);
  // Its parameter file, never read, does not stay on disk either.
  EXPECT_FALSE(base::PathExists(second_file)) << second_file.value();
  std::vector<xcb_window_t> order;
  EXPECT_TRUE(x().WaitUntil(
      [&] {
        order = x().MappedStackingOrder();
        return !order.empty() && order.back() == *main_window;
      },
      Seconds(10)))
      << "the top window is " << (order.empty() ? 0 : order.back())
      << ", the program's main window " << *main_window;
  // The first one stays in the room.
  EXPECT_TRUE(server().FindAttendee(kProgramAccount));
  EXPECT_EQ(std::nullopt, alice_.WaitForExit(base::TimeDelta()));
}

TEST_F(ProcessEdges, ALockedRoomHoldsTheUserUntilTheHostAdmits) {
  room().roles[kBobCompanion.account] = 2;
  StartServer();
  ClientProcess bob(kBobCompanion.account);
  ASSERT_NO_FATAL_FAILURE(StartCompanion(bob, kBobCompanion));
  constexpr int kLock = 0;
  ASSERT_TRUE(server().SetRoomAttribute(kLock, 1));
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(alice_, Parameters(kProgramAccount, room().password)));

  const std::optional<xcb_window_t> waiting =
      WaitForWindow(alice_, "Waiting room", Seconds(90));
  ASSERT_TRUE(waiting) << "no window titled \"Waiting room\"";
  EXPECT_EQ(std::vector<std::string>{kProgramAccount},
            server().WaitingAccounts());
  EXPECT_FALSE(x().WindowOf(alice_.pid(), room().name));

  const std::optional<json> admitted = bob.Step(
      {{"op", "admit_waiting"}, {"account", kProgramAccount}, {"admit", true}});
  ASSERT_TRUE(admitted) << bob.Transcript();
  EXPECT_EQ(0, admitted->value("result", -1)) << *admitted;
  EXPECT_TRUE(WaitForWindow(alice_, room().name, Seconds(60)))
      << "no main window after the admission";
  EXPECT_TRUE(WaitForServer(
      [&] { return server().FindAttendee(kProgramAccount).has_value(); },
      Seconds(30)));
  EXPECT_TRUE(server().WaitingAccounts().empty());
}

// Switches the program cannot start from: it says "Error param!" in a
// window titled "Error", and ends with -1 once that is closed.
TEST_F(ProcessEdges, BadSwitchesSayErrorParamAndEndWithFailure) {
  const base::FilePath not_json = private_dir().AppendASCII("not-json.json");
  ASSERT_TRUE(base::WriteFile(not_json, "{ not json"));
  const struct {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"no switches", {}},
      {"no account org id", {"-j=[127.0.0.1]:1", "-rid=4242", "-a=alice"}},
      {"a parameter file that does not exist",
       {"-path=" + private_dir().AppendASCII("missing.json").value()}},
      {"a parameter file that is not JSON", {"-path=" + not_json.value()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchedProgram program(std::string("bad switches: ") + c.what);
    ASSERT_NO_FATAL_FAILURE(StartProgramWith(program, c.args));
    size_t from = 0;
    EXPECT_TRUE(program.WaitForLine(
        [](const std::string& line) {
          return line.find("Error param!") != std::string::npos;
        },
        &from, Seconds(60)))
        << program.OutputTail(50);
    ASSERT_NO_FATAL_FAILURE(ExpectErrorThenFailure(program));
  }
  // A parameter file that fails to parse stays where it is, untouched.
  std::string kept;
  ASSERT_TRUE(base::ReadFileToString(not_json, &kept));
  EXPECT_EQ(kept, "{ not json");
}

}  // namespace
}  // namespace integration
