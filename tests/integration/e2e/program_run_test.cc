// The run command's main job end to end, as scripts/run.sh sets it up: the
// real program (bin/brivantel) on a private Xvfb of 1280 x 800 without a
// window manager, the private sound server with devices of each client's
// own, the loopback servers with the program's room, and two headless
// companions with cameras and tones of their own. Once the servers have the
// program in the room and its video subscribed to both cameras, the test
// looks at the X server's framebuffer, at what each loudspeaker plays, and
// closes the main window as a window manager's close button would. The
// screenshot stays in the build tree (program_run_screenshot.png).
#include <sys/stat.h>

#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "tests/xvfb/xvfb_environment.h"
#include "tests/integration/e2e/launched_program.h"
#include "tests/integration/e2e/program_run.h"
#include "tests/integration/e2e/tint_regions.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "tests/screen/framebuffer_grab.h"

namespace integration {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

const auto* const kDisplay =
    conf::InstallXvfbEnvironment({.width = kScreenWidth,
                                  .height = kScreenHeight,
                                  .second_width = 0,
                                  .second_height = 0,
                                  .window_manager = false});

// How long the program may take to end once the user confirmed the close:
// it must end by itself, with status 0. A sanitized program's exit (its
// leak check over the whole heap) on a machine that runs the other sound
// and window tests beside it takes seconds.
constexpr int kExitSeconds = 20;

// A camera's picture as the video area shows it at the least.
constexpr int kPictureWidth = 160;
constexpr int kPictureHeight = 90;

// Each companion's camera as a region of the screen, inside `area`.
struct Pictures {
  const TintRegion* bob = nullptr;
  const TintRegion* carol = nullptr;
  std::vector<TintRegion> bob_regions;
  std::vector<TintRegion> carol_regions;
};

std::string Describe(const std::vector<TintRegion>& regions) {
  std::ostringstream text;
  for (const TintRegion& region : regions) {
    text << " [" << ToString(region.bounds) << ", " << region.blocks
         << " blocks, chroma " << region.mean.u << "," << region.mean.v << "]";
  }
  return regions.empty() ? " none" : text.str();
}

class ProgramRun : public ProgramRunTest {
 protected:
  // Whether the process's output says its tone of `hz` comes out of the
  // `listener`'s loudspeaker within ten seconds.
  bool Hears(const std::string& listener, double hz) {
    bool failed = false;
    const bool heard = devices().ListenUntil(
        listener,
        [&](const std::vector<int16_t>& pcm) {
          return ToneHeard(pcm, hz, kNobodyHz);
        },
        Seconds(10), &failed);
    EXPECT_FALSE(failed) << listener << "'s playout did not record";
    return heard;
  }

  ClientProcess bob_{kBobCompanion.account};
  ClientProcess carol_{kCarolCompanion.account};
  void TearDown() override {
    if (HasFailure())
      std::cerr << alice_.OutputTail(300);
  }

  LaunchedProgram alice_{kProgramAccount};
};

TEST_F(ProgramRun, ShowsTheCompanionsPlaysTheirVoicesAndClosesCleanly) {
  ASSERT_FALSE(kDisplay->display().empty()) << "Xvfb did not start";
  StartServer();
  ASSERT_NO_FATAL_FAILURE(StartCompanion(bob_, kBobCompanion));
  ASSERT_NO_FATAL_FAILURE(StartCompanion(carol_, kCarolCompanion));
  base::FilePath parameter_file;
  ASSERT_NO_FATAL_FAILURE(
      StartProgram(alice_, Parameters(kProgramAccount, room().password), {},
                   &parameter_file));

  // The servers have alice in the room, watching both cameras.
  ASSERT_TRUE(WaitForServer(
      [&] {
        return ProgramInRoomWithCameras({kBobCompanion, kCarolCompanion});
      },
      Seconds(90)))
      << "alice " << (server().FindAttendee(kProgramAccount) ? "" : "not ")
      << "in the room; bob's viewers "
      << server().SubscriberCount(kProgramRoomVideoServer, "bob")
      << ", carol's "
      << server().SubscriberCount(kProgramRoomVideoServer, "carol");
  // What the program was given is read and gone.
  EXPECT_FALSE(base::PathExists(parameter_file));

  // Its main window, titled with the room's name, lies on the screen.
  std::optional<xcb_window_t> main_window =
      WaitForWindow(alice_, room().name, Seconds(30));
  ASSERT_TRUE(main_window) << "no window titled \"" << room().name << "\"";
  const std::optional<ScreenRect> place = x().Geometry(*main_window);
  ASSERT_TRUE(place);
  EXPECT_GT(place->width, 0);
  EXPECT_GT(place->height, 0);
  EXPECT_GE(place->x, 0) << ToString(*place);
  EXPECT_GE(place->y, 0) << ToString(*place);
  EXPECT_LE(place->x + place->width, kScreenWidth) << ToString(*place);
  EXPECT_LE(place->y + place->height, kScreenHeight) << ToString(*place);

  // Inside it, each companion's camera as a picture of its tint.
  Pictures shown;
  const bool both = x().WaitUntil(
      [&] {
        scoped_refptr<vv::I420Buffer> picture = screen::GrabScreen();
        if (!picture)
          return false;
        shown.bob_regions =
            FindTintRegions(*picture, kBobCompanion.tint, *place);
        shown.carol_regions =
            FindTintRegions(*picture, kCarolCompanion.tint, *place);
        shown.bob =
            LargestRegionOfAtLeast(shown.bob_regions, kBobCompanion.tint,
                                   kPictureWidth, kPictureHeight);
        shown.carol =
            LargestRegionOfAtLeast(shown.carol_regions, kCarolCompanion.tint,
                                   kPictureWidth, kPictureHeight);
        return shown.bob && shown.carol;
      },
      Seconds(60));
  EXPECT_TRUE(SaveScreen("program_run_screenshot.png"));
  EXPECT_TRUE(both) << "bob's regions:" << Describe(shown.bob_regions)
                    << "\ncarol's regions:" << Describe(shown.carol_regions);

  // Each companion's voice comes out of alice's loudspeaker, and hers out
  // of theirs.
  for (const Companion& companion : {kBobCompanion, kCarolCompanion}) {
    EXPECT_TRUE(Hears(kProgramAccount, companion.hz))
        << "alice does not hear " << companion.account;
    EXPECT_TRUE(Hears(companion.account, kProgramHz))
        << companion.account << " does not hear alice";
  }

  // Closed as a close button would: the program asks first, and the
  // answer (Return takes the default, Yes) ends it at once and cleanly.
  x().SendDeleteWindow(*main_window);
  std::optional<xcb_window_t> question;
  ASSERT_TRUE(x().WaitUntil(
      [&] {
        for (xcb_window_t window : x().WindowsOf(alice_.pid())) {
          if (window != *main_window)
            question = window;
        }
        return question.has_value();
      },
      Seconds(20)))
      << "no question came up";
  ASSERT_NO_FATAL_FAILURE(PressReturnIn(*question));
  const base::TimeTicks answered = base::TimeTicks::Now();
  std::optional<int> status = alice_.WaitForExit(Seconds(kExitSeconds));
  EXPECT_EQ(std::optional<int>(0), status) << "within " << kExitSeconds << " s";
  if (!status) {
    // Late, it may still say why (a sanitizer's report takes a while).
    status = alice_.WaitForExit(Seconds(60));
    EXPECT_EQ(std::optional<int>(0), status) << "within a minute";
    std::cerr << "the program ended "
              << (base::TimeTicks::Now() - answered).InMilliseconds()
              << " ms after the answer\n";
  }
  EXPECT_FALSE(base::PathExists(parameter_file));
  const std::vector<int> left = MarkedProcessesLeftAfter(Seconds(2));
  EXPECT_TRUE(left.empty())
      << "processes of the program are left:" << DescribeProcesses(left);
  ExpectNoSanitizerReport(alice_);
  EXPECT_EQ(0, bob_.Quit());
  EXPECT_EQ(0, carol_.Quit());
}

}  // namespace
}  // namespace integration
