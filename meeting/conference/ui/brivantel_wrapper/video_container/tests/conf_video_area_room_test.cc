// Accounts' videos in the video areas of a loopback room: this process's
// data center as "chair" with its pattern camera, and two test clients
// with cameras of their own tints. The control center opens, moves, swaps
// and closes videos in the panels of two frames; remote views open one
// subscription at the video data server and the last closed cell ends it;
// layout changes park and reopen videos; each cell shows its camera's
// picture (offscreen, through the panel's own grab).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include <memory>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "meeting/conference/client/video/remote_video_viewer.h"
#include "meeting/conference/client/video/video_render_sources.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/camera_cells_check.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// Runs the control center against one loopback room that the whole suite shares and checks what
// the calls leave behind. A test opens PanelWindows as the video areas of frames, drives videos
// through cc(), and compares return codes, the cells in the panels, the accounts' open counts and
// the subscribers seen at the server. The center's open and close signals are recorded as text in
// the order they come. Since the room outlives a test, TearDown closes the three accounts' videos
// so that the next test starts from zero open cells.
class VideoAreaRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom();
    // A failed start is only remembered here; SetUp reports it, with the error text, as a fatal
    // failure in each test, and gtest then skips that test's body.
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ConfControlCenter* center = cc();
    // A connection to a plain lambda has no receiver object, so Qt runs it directly inside the
    // emit: an entry is in signals_ before the call that caused it returns. It also means that Qt
    // won't drop the connection when the fixture dies, hence the stored handle.
    connect_open_ = QObject::connect(
        center, &ConfControlCenter::sig_OpenVideoDevice,
        [this](std::string account, vv::DeviceIdentity, int frame) {
          // An entry holds account and frame, such as "open bob 0"; the device is left out, so two
          // cameras of one account would read alike.
          signals_.push_back("open " + account + " " + std::to_string(frame));
        });
    connect_close_ = QObject::connect(
        center, &ConfControlCenter::sig_CloseVideoDevice,
        [this](std::string account, vv::DeviceIdentity, int frame) {
          signals_.push_back("close " + account + " " + std::to_string(frame));
        });
  }
  void TearDown() override {
    // The lambdas hold this test's `this`, while the center lives on with the room. Left
    // connected, they would write into a destroyed fixture at the next test's signals.
    // Disconnecting first also keeps the closes below from being recorded.
    QObject::disconnect(connect_open_);
    QObject::disconnect(connect_close_);
    for (const char* account : {"chair", "bob", "carl"})
      cc()->CloseAccountVideos(account);
  }

  static ConfControlCenter* cc() { return room_->center()->control_center(); }
  static uint32_t Cam(const std::string& account) {
    return room_->CameraOf(account);
  }
  static ConfAccountInfo* Info(const std::string& account) {
    return room_->center()->GetAccountInfo(account);
  }
  std::vector<std::string> TakeSignals() {
    std::vector<std::string> taken;
    // The swap leaves signals_ empty, so a later check sees just what came after this call. Tests
    // also call it and drop the result, to forget the signals of their preparation.
    taken.swap(signals_);
    return taken;
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
  // gtest makes a new fixture object for each test, so this list starts empty, unlike the static
  // members above.
  std::vector<std::string> signals_;
  QMetaObject::Connection connect_open_;
  QMetaObject::Connection connect_close_;
};

VideoAreaRoom* VideoAreaRoomTest::room_ = nullptr;
bool VideoAreaRoomTest::started_ = false;
std::string VideoAreaRoomTest::error_;

TEST_F(VideoAreaRoomTest, OpeningCountsOneSubscriptionPerRemoteCamera) {
  PanelWindow first(0, 1200, 675);
  PanelWindow second(1, 640, 360);
  ASSERT_TRUE(first.WaitLaidOut());
  ASSERT_TRUE(second.WaitLaidOut());
  first.panel()->SetScreenLayout(16);
  second.panel()->SetScreenLayout(13);

  // The rows depend on their order: the second gets 3 (already shown in that frame) because the
  // first opened the video. An unknown frame, device or account gives 1.
  struct OpenCase {
    const char* what;
    const char* account;
    uint32_t device;
    int frame;
    int result;
  } kOpens[] = {
      {"bob's camera", "bob", Cam("bob"), 0, 0},
      {"the same again", "bob", Cam("bob"), 0, 3},
      {"in another frame", "bob", Cam("bob"), 1, 0},
      {"a frame without a video area", "bob", Cam("bob"), 5, 1},
      {"a device the record does not list", "bob", 0x00000123u, 0, 1},
      {"an account that is not in the room", "nobody", 0, 0, 1},
  };
  for (const OpenCase& c : kOpens) {
    EXPECT_EQ(c.result,
              cc()->OpenAccountVideo(c.account, c.device, c.frame,
                                     ConfVideoWindowContainer::kOriginUser))
        << c.what;
  }
  // Six calls, two signals: neither a repeated open nor a refused one is announced.
  EXPECT_EQ((std::vector<std::string>{"open bob 0", "open bob 1"}),
            TakeSignals());
  // The open count goes by cells over all frames, so it is 2 here while the server sees a single
  // subscriber.
  EXPECT_EQ(2, Info("bob")->GetOpenCount(Cam("bob")));
  ASSERT_TRUE(room_->WaitSubscribers("bob", 1))
      << "two cells, one subscription; saw " << room_->Subscribers("bob");

  // Closing one of the two keeps the subscription; the last ends it.
  EXPECT_EQ(0, cc()->CloseVideoInWindow("bob", Cam("bob"), 0, 0));
  EXPECT_EQ(1, Info("bob")->GetOpenCount(Cam("bob")));
  EXPECT_EQ(nullptr, first.panel()->FindVideoWindow("bob", Cam("bob")));
  EXPECT_EQ(1u, room_->Subscribers("bob"));
  EXPECT_EQ(0, cc()->CloseVideoInWindow("bob", Cam("bob"), 1, 0));
  EXPECT_EQ(0, Info("bob")->GetOpenCount(Cam("bob")));
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0))
      << "saw " << room_->Subscribers("bob");
  // 2 means there was nothing to close. No signal comes with it, as the list below still has just
  // the two real closes.
  EXPECT_EQ(2, cc()->CloseVideoInWindow("bob", Cam("bob"), 1, 0))
      << "no longer shown";
  EXPECT_EQ((std::vector<std::string>{"close bob 0", "close bob 1"}),
            TakeSignals());
}

TEST_F(VideoAreaRoomTest, AVideoWithoutACellOpensOnceOneIsFree) {
  PanelWindow window(0, 1200, 675);
  ASSERT_TRUE(window.WaitLaidOut());
  // Layout 14 has a single place, so bob's video uses up the whole area.
  window.panel()->SetScreenLayout(14);
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  // 4 tells that the video found no free cell, unlike 1, where the request itself names something
  // unknown.
  EXPECT_EQ(4, cc()->OpenAccountVideo("carl", Cam("carl"), 0, 0));
  const ConfAccountInfo::WindowEntry* entry =
      Info("carl")->FindDeviceWindow(Cam("carl"), 0, false);
  ASSERT_NE(nullptr, entry) << "the window entry was made";
  // The refused open leaves an entry with a null view, so code that walks the entries must check
  // the view before using it. Such an entry doesn't count as shown: the same open returns 0 below,
  // not 3.
  EXPECT_EQ(nullptr, entry->view);
  EXPECT_EQ(0, cc()->CloseVideoInWindow("bob", Cam("bob"), 0, 0));
  EXPECT_EQ(0, cc()->OpenAccountVideo("carl", Cam("carl"), 0, 0));
  EXPECT_NE(nullptr, window.panel()->FindVideoWindow("carl", Cam("carl")));
}

// Origins decide what a close with mode 2 may remove: here the automatic video goes and the other
// two stay.
TEST_F(VideoAreaRoomTest, ClosingByRuleLeavesVideosOpenedByHandOrByTheHost) {
  PanelWindow window(0, 1200, 675);
  ASSERT_TRUE(window.WaitLaidOut());
  window.panel()->SetScreenLayout(16);
  ConfVideoContainerPanel* panel = window.panel();
  struct Case {
    const char* account;
    int origin;
    bool stays;
  } kCases[] = {
      {"bob", ConfVideoWindowContainer::kOriginUser, true},
      {"carl", ConfVideoWindowContainer::kOriginAutomatic, false},
      {"chair", ConfVideoWindowContainer::kOriginSync, true},
  };
  for (const Case& c : kCases)
    ASSERT_EQ(0,
              cc()->OpenAccountVideo(c.account, Cam(c.account), 0, c.origin));
  for (const Case& c : kCases) {
    // The result is 0 even when the video stays, so it can't tell the two outcomes apart; the
    // lookup below does.
    EXPECT_EQ(0, cc()->CloseAccountVideo(c.account, Cam(c.account), 0, 2))
        << c.account;
    EXPECT_EQ(c.stays,
              panel->FindVideoWindow(c.account, Cam(c.account)) != nullptr)
        << c.account;
  }
  // carl's video went in the loop, so closing it again gives 2.
  EXPECT_EQ(2, cc()->CloseAccountVideo("carl", Cam("carl"), 0, 2));

  // With mode 1 the bookkeeping lets go and the caller keeps the cell.
  ConfVideoWindowContainer* cell = panel->FindVideoWindow("bob", Cam("bob"));
  ASSERT_NE(nullptr, cell);
  // Drops the three opens and carl's close, so that the next comparison sees the mode 1 close
  // alone.
  TakeSignals();
  EXPECT_EQ(0, cc()->CloseVideoInWindow("bob", Cam("bob"), 0, 1));
  EXPECT_EQ((std::vector<std::string>{"close bob 0"}), TakeSignals());
  // The record has dropped its view although the cell still stands in the panel under bob's name.
  // From here on the cell can be reached through the panel or a kept pointer, not through the
  // account.
  EXPECT_EQ(nullptr, Info("bob")->FindDeviceWindow(Cam("bob"), 0, false)->view);
  const std::vector<ConfVideoWindowContainer*> cells = panel->VisibleCells();
  EXPECT_NE(cells.end(), std::find(cells.begin(), cells.end(), cell));
  EXPECT_EQ("bob", cell->account());
  // Emptying it leaves a free cell without an account.
  cc()->CloseContainerVideo(cell);
  // IsFlagged() is true for a free cell, not for one in use.
  EXPECT_TRUE(cell->IsFlagged());
  EXPECT_EQ("", cell->account());
  // An empty cell's device has all bits set; it is not 0.
  EXPECT_EQ(0xFFFFFFFFu, cell->device());
  EXPECT_EQ(nullptr, cell->renderer());
  EXPECT_EQ(nullptr, cell->video_source());
  // A free cell is only cleared.
  cell->set_account("stale");
  cc()->CloseContainerVideo(cell);
  EXPECT_EQ("", cell->account());
  EXPECT_TRUE(cell->IsFlagged());
  // The mode 1 close already brought the count to 0, and the two calls that emptied the cell did
  // not take it lower.
  EXPECT_EQ(0, Info("bob")->GetOpenCount(Cam("bob")));
}

// A move puts another video into an existing cell, while a swap exchanges the places of two cells.
// Pointers to the cells stay good through both.
TEST_F(VideoAreaRoomTest, MovingAndSwappingKeepTheCells) {
  PanelWindow window(0, 1200, 675);
  ASSERT_TRUE(window.WaitLaidOut());
  window.panel()->SetScreenLayout(16);
  ConfVideoContainerPanel* panel = window.panel();
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  ASSERT_EQ(0, cc()->OpenAccountVideo("carl", Cam("carl"), 0, 0));
  ConfVideoWindowContainer* bob_cell =
      panel->FindVideoWindow("bob", Cam("bob"));
  TakeSignals();
  EXPECT_EQ(3, cc()->MoveVideo("bob", Cam("bob"), "carl", Cam("carl"), 0, 0))
      << "carl is shown already";
  // chair isn't shown, so there is nothing to move from. This gives 2 although the target, bob, is
  // shown already, which would otherwise give 3.
  EXPECT_EQ(2, cc()->MoveVideo("chair", Cam("chair"), "bob", Cam("bob"), 0, 0));
  EXPECT_TRUE(TakeSignals().empty());
  EXPECT_EQ(0, cc()->MoveVideo("bob", Cam("bob"), "chair", Cam("chair"), 0, 2));
  // The new video is announced before the old one is reported closed, so a listener briefly knows
  // of both for the one cell.
  EXPECT_EQ((std::vector<std::string>{"open chair 0", "close bob 0"}),
            TakeSignals());
  EXPECT_EQ(bob_cell, panel->FindVideoWindow("chair", Cam("chair")));
  // The cell takes its origin from the last argument of the move, replacing the 0 that bob's video
  // was opened with.
  EXPECT_EQ(2, bob_cell->origin());
  EXPECT_EQ(0, Info("bob")->GetOpenCount(Cam("bob")));
  // The moved cell was bob's last one, so the move must end his subscription just as a close
  // would.
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));

  ConfVideoWindowContainer* carl_cell =
      panel->FindVideoWindow("carl", Cam("carl"));
  // bob_cell shows chair's video since the move; the name is that of its first user.
  const int chair_index = panel->root()->IndexOfChild(bob_cell);
  const int carl_index = panel->root()->IndexOfChild(carl_cell);
  EXPECT_EQ(0, cc()->SwapVideo("chair", Cam("chair"), "carl", Cam("carl"), 0));
  // The cells trade places and keep their videos: if chair stood at 0 and carl at 1, bob_cell is
  // now at 1 and still shows chair.
  EXPECT_EQ(carl_index, panel->root()->IndexOfChild(bob_cell));
  EXPECT_EQ(chair_index, panel->root()->IndexOfChild(carl_cell));
  // 2 because bob lost his cell in the move, 1 because the account is unknown.
  EXPECT_EQ(2, cc()->SwapVideo("chair", Cam("chair"), "bob", Cam("bob"), 0));
  EXPECT_EQ(1, cc()->SwapVideo("chair", Cam("chair"), "nobody", 0, 0));
}

TEST_F(VideoAreaRoomTest, LayoutChangesParkAndReopenVideos) {
  PanelWindow window(0, 1200, 675);
  ASSERT_TRUE(window.WaitLaidOut());
  ConfVideoContainerPanel* panel = window.panel();
  // Layout 1 grows with its videos, so all three opens find a cell.
  panel->SetScreenLayout(1);
  for (const char* account : {"chair", "bob", "carl"})
    ASSERT_EQ(0, cc()->OpenAccountVideo(account, Cam(account), 0, 0));
  // Each step starts from what the one before left, so the order matters. Shown and waiting add up
  // to the three videos in every row: 14 has one place, which leaves two waiting, and 16 has four,
  // which brings both back.
  struct Step {
    int code;
    int shown;
    size_t waiting;
  } kSteps[] = {
      // Into a picture-in-picture layout: every cell goes, two come back.
      {2, 2, 1},
      // Out of it: every cell goes and every video comes back.
      {1, 3, 0},
      {6, 2, 1},
      {13, 3, 0},
      {14, 1, 2},
      {16, 3, 0},
  };
  for (const Step& step : kSteps) {
    panel->SetScreenLayout(step.code);
    EXPECT_EQ(step.shown, window.NonEmptyCells()) << step.code;
    EXPECT_EQ(step.waiting, panel->waiting_list().size()) << step.code;
    for (ConfVideoWindowContainer* cell : panel->VisibleCells()) {
      // The first step checked here is code 1, right after code 2 has dropped every cell. By then
      // the videos have been reopened from the waiting list, and that replaces the origin they
      // were first opened with. The two picture-in-picture codes are left out.
      if (!cell->IsFlagged() && step.code != 2 && step.code != 6) {
        EXPECT_EQ(ConfVideoWindowContainer::kOriginWaiting, cell->origin())
            << step.code;
      }
    }
  }
  // Every camera is shown once again; the remote ones still have a view.
  for (const char* account : {"chair", "bob", "carl"})
    EXPECT_NE(nullptr, panel->FindVideoWindow(account, Cam(account)))
        << account;
  // Parking must give back the old view before a reopening makes a new one. If it didn't, the
  // count would have grown over the six layout changes.
  EXPECT_EQ(1, Info("bob")->GetOpenCount(Cam("bob")));
  EXPECT_EQ(1, Info("carl")->GetOpenCount(Cam("carl")));
}

TEST_F(VideoAreaRoomTest, EachPanelFollowsTheSignalsOfItsOwnFrame) {
  PanelWindow first(0, 800, 450);
  PanelWindow second(1, 800, 450);
  ASSERT_TRUE(first.WaitLaidOut());
  ASSERT_TRUE(second.WaitLaidOut());
  // The same camera is shown in both frames, so account and device can't tell the cells apart; the
  // frame number alone decides which one a signal is for.
  for (PanelWindow* window : {&first, &second}) {
    window->panel()->SetScreenLayout(16);
    ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"),
                                        window->panel()->frame_index(), 0));
  }
  ConfVideoWindowContainer* in_first =
      first.panel()->FindVideoWindow("bob", Cam("bob"));
  ConfVideoWindowContainer* in_second =
      second.panel()->FindVideoWindow("bob", Cam("bob"));
  ASSERT_NE(nullptr, in_first);
  ASSERT_NE(nullptr, in_second);
  cc()->RotateVideo(0, "bob", vv::DeviceIdentity{Cam("bob")},
                    vv::kVideoRotation_90);
  cc()->MirrorVideo(1, "bob", vv::DeviceIdentity{Cam("bob")},
                    vv::kMirrorHorizontal);
  EXPECT_EQ(vv::kVideoRotation_90, in_first->rotation());
  EXPECT_EQ(vv::kVideoRotation_0, in_second->rotation());
  EXPECT_EQ(vv::kMirrorNone, in_first->mirror());
  EXPECT_EQ(vv::kMirrorHorizontal, in_second->mirror());
  // The rotation has to reach the source that delivers the picture as well as the cell's own
  // field.
  EXPECT_EQ(vv::kVideoRotation_90, in_first->video_source()->GetRotation());

  // The band and the fill mode reach every cell of every panel.
  emit cc()->sig_DisplayVideoVolumeBar(true);
  // These two signals carry no frame number, which is why both panels act on them.
  emit cc()->sig_VideoFillWindowMode(1);
  for (ConfVideoWindowContainer* cell : {in_first, in_second}) {
    EXPECT_TRUE(cell->band()->IsVisible());
    EXPECT_EQ(2, cell->video()->y()) << "the band takes the top 2 px";
    EXPECT_EQ(1, cell->fill_mode());
  }
  // Layout 16 has four places and one video, so three empty cells are looked at here.
  for (ConfVideoWindowContainer* cell : first.panel()->VisibleCells()) {
    if (cell->IsFlagged()) {
      EXPECT_FALSE(cell->band()->IsVisible()) << "empty cells show no band";
    }
  }
  emit cc()->sig_DisplayVideoVolumeBar(false);
  EXPECT_FALSE(in_first->band()->IsVisible());

  TakeSignals();
  cc()->NotifyCloseAllFrameVideo(1);
  // Only frame 1 is closed: bob's count goes from 2 to 1 and the cell in the first panel stays the
  // same object.
  EXPECT_EQ((std::vector<std::string>{"close bob 1"}), TakeSignals());
  EXPECT_EQ(nullptr, second.panel()->FindVideoWindow("bob", Cam("bob")));
  EXPECT_EQ(in_first, first.panel()->FindVideoWindow("bob", Cam("bob")));
  EXPECT_EQ(1, Info("bob")->GetOpenCount(Cam("bob")));
}

TEST_F(VideoAreaRoomTest, AllOfAnAccountsCamerasOpenByRule) {
  PanelWindow window(0, 800, 450);
  ASSERT_TRUE(window.WaitLaidOut());
  window.panel()->SetScreenLayout(16);
  EXPECT_EQ(1, cc()->OpenAccountAllVideo("nobody", 0));
  EXPECT_EQ(0, cc()->OpenAccountAllVideo("carl", 0));
  ConfVideoWindowContainer* cell =
      window.panel()->FindVideoWindow("carl", Cam("carl"));
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(ConfVideoWindowContainer::kOriginAutomatic, cell->origin());
  // Unlike OpenAccountVideo, which gives 3 for a video already shown, the call for all cameras
  // gives 0 and adds no cell.
  EXPECT_EQ(0, cc()->OpenAccountAllVideo("carl", 0)) << "shown already";
  EXPECT_EQ(1, window.NonEmptyCells());
  // The device passed is the value an empty cell reports as its own; it does not keep carl's
  // camera from being closed.
  EXPECT_EQ(0, cc()->CloseAccountAllVideo("carl", 0xFFFFFFFFu, 0));
  EXPECT_EQ(nullptr, window.panel()->FindVideoWindow("carl", Cam("carl")));
  EXPECT_EQ(1, cc()->CloseAccountAllVideo("stranger", 0xFFFFFFFFu, 0));
}

// An attendee who stops speaking has the level of its cells' bands cleared,
// while the bands are shown at all.
TEST_F(VideoAreaRoomTest, BandsOfAnAttendeeWhoStopsSpeakingGoQuiet) {
  PanelWindow window(0, 800, 450);
  ASSERT_TRUE(window.WaitLaidOut());
  window.panel()->SetScreenLayout(16);
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  ConfVideoWindowContainer* cell =
      window.panel()->FindVideoWindow("bob", Cam("bob"));
  ASSERT_NE(nullptr, cell);
  ConfSettingData* settings = room_->center()->settings();
  // The settings belong to the shared room, so the value is kept here and put back at the end;
  // otherwise later tests would run with bands switched on.
  const bool shown = settings->video.volume_bar;
  // The old flags have bit 1 set in every row. The level is cleared only in the last one, where
  // the bands are shown, the new flags lack the bit and `on` is false.
  struct Case {
    const char* what;
    bool bands;
    uint32_t new_flags;
    bool on;
    int level_after;
  } kCases[] = {
      {"bands hidden", false, 0, false, 6},
      {"still speaking", true, 1u << 1, false, 6},
      {"speaking given", true, 1u << 1, true, 6},
      {"stopped speaking", true, 0, false, 0},
  };
  for (const Case& c : kCases) {
    settings->video.volume_bar = c.bands;
    // Set anew for each row, so that a 0 can come only from the call under test and not from an
    // earlier row.
    cell->SetSoundbandLevel(6);
    window.panel()->OnSpeakStateChanged("bob", 1u << 1, c.new_flags, c.on);
    EXPECT_EQ(c.level_after, cell->GetSoundbandLevel()) << c.what;
  }
  settings->video.volume_bar = true;
  cell->SetSoundbandLevel(6);
  // Old flags 2 and new flags 0 are the same change that cleared the level above; the nonzero
  // result alone makes the panel ignore it.
  window.panel()->OnAuthorizeSpeakResult(-2000, "bob", 2, 0, false);
  EXPECT_EQ(6, cell->GetSoundbandLevel()) << "a refused request";
  window.panel()->OnApplySpeakResult(0, "bob", 2, 0, false);
  EXPECT_EQ(0, cell->GetSoundbandLevel());
  settings->video.volume_bar = shown;
}

// A remote view is asked for at its cell's size, and follows the cell.
TEST_F(VideoAreaRoomTest, ARemoteViewFollowsItsCellsSize) {
  PanelWindow window(0, 640, 360);
  ASSERT_TRUE(window.WaitLaidOut());
  // With its single place, layout 14 gives the cell the whole area, so window size and cell size
  // are equal.
  window.panel()->SetScreenLayout(14);
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  ConfVideoWindowContainer* cell =
      window.panel()->FindVideoWindow("bob", Cam("bob"));
  ASSERT_NE(nullptr, cell);
  // Only a remote video has a source of this type, and with it a viewer that carries the requested
  // size.
  auto* source = dynamic_cast<RemoteVideoRenderSource*>(cell->video_source());
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(640, source->viewer()->width());
  EXPECT_EQ(360, source->viewer()->height());
  window.window()->resize(960, 540);
  // The wait is for the cell alone. The viewer is read right after it without another wait, so its
  // size must change along with the cell's and not in some later task.
  ASSERT_TRUE(PumpUntil([&] { return cell->width() == 960; }));
  EXPECT_EQ(960, source->viewer()->width());
  EXPECT_EQ(540, source->viewer()->height());
  // The own camera's preview has no remote size.
  ASSERT_EQ(0, cc()->MoveVideo("bob", Cam("bob"), "chair", Cam("chair"), 0, 0));
  // `source` belonged to bob's view and must not be used after the move; the cell's source is
  // asked for again.
  EXPECT_EQ(nullptr,
            dynamic_cast<RemoteVideoRenderSource*>(cell->video_source()));
}

// bob bars his camera from the others (607): chair's record of him gets
// flag bit 0, the cell that showed it shows the "switched off" picture in
// its place and a cell opened now shows that picture too, never his
// camera; once he allows it again both cells show it.
TEST_F(VideoAreaRoomTest, ACameraItsOwnerBarsIsSwitchedOffInEveryCell) {
  const QColor kBarred(220, 40, 40);
  const base::FilePath skin = room_->center()->theme().GetThemeSkinDir();
  base::CreateDirectory(skin);
  QImage barred(64, 48, QImage::Format_RGB32);
  barred.fill(kBarred);
  // The file goes into the skin directory before any cell is opened, so that it is there when a
  // cell needs the picture. JPEG is lossy even at quality 100, so the colour is compared with a
  // margin later.
  ASSERT_TRUE(
      barred.save(QString::fromStdString(
                      skin.AppendASCII("video_remote_disable_bk.jpg").value()),
                  "JPG", 100));
  PanelWindow first(0, 640, 360);
  PanelWindow second(1, 640, 360);
  ASSERT_TRUE(first.WaitLaidOut());
  ASSERT_TRUE(second.WaitLaidOut());
  first.panel()->SetScreenLayout(16);
  second.panel()->SetScreenLayout(16);
  const uint32_t camera = Cam("bob");
  const CameraTint bob = VideoAreaRoom::kBob;
  // Gives an empty rectangle while the frame has no entry or no view for the camera. The two
  // checks below then answer false, so they can be polled before a cell exists.
  const auto cell_of = [&](int frame) -> QRect {
    ConfAccountInfo::WindowEntry* entry =
        Info("bob")->FindDeviceWindow(camera, frame, false);
    if (!entry || !entry->view)
      return QRect();
    const gfx::Rect b = entry->view->GetBounds();
    return QRect(b.x(), b.y(), b.width(), b.height());
  };
  // Compares the chroma in the middle of the cell with the tint of bob's camera, which tells his
  // picture from another client's.
  const auto shows_camera = [&](PanelWindow* window, int frame) {
    const QRect cell = cell_of(frame);
    return !cell.isEmpty() &&
           CentralChroma(window->panel()->grab().toImage(), cell, bob.u, bob.v)
               .Matches(20);
  };
  const auto shows_barred = [&](PanelWindow* window, int frame) {
    const QRect cell = cell_of(frame);
    if (cell.isEmpty())
      return false;
    const QColor seen =
        window->panel()->grab().toImage().pixelColor(cell.center());
    // Allows 24 steps per channel for the JPEG and the scaling: red from 196 to 244 passes, green
    // and blue from 16 to 64.
    return std::abs(seen.red() - kBarred.red()) <= 24 &&
           std::abs(seen.green() - kBarred.green()) <= 24 &&
           std::abs(seen.blue() - kBarred.blue()) <= 24;
  };
  // The attendee is looked up afresh on each call, so polling sees a changed record. No record at
  // all reads as not barred.
  const auto record_bars = [&] {
    std::optional<QConfAttendee> record = room_->center()->FindAttendee("bob");
    return record && record->IsVideoDevicePreviewProhibited(camera);
  };
  // If the camera were barred from the start, the wait after the first step would end at once and
  // prove nothing.
  ASSERT_FALSE(record_bars()) << "a peer's camera starts allowed";
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", camera, 0,
                                      ConfVideoWindowContainer::kOriginUser));
  // The camera must be seen in the cell first; only then does the barred picture later show that
  // an open cell was switched.
  ASSERT_TRUE(PumpUntil([&] { return shows_camera(&first, 0); }))
      << CentralChroma(first.panel()->grab().toImage(), cell_of(0), bob.u,
                       bob.v)
             .ToString()
      << " in " << cell_of(0).width() << "x" << cell_of(0).height();

  std::string error;
  // Has bob's own client bar or allow the camera. A missing answer or one without a result becomes
  // -1, so 0 stands for a step that really ran.
  const auto step = [&](bool prohibit) {
    std::optional<nlohmann::json> answer = room_->PeerStep(
        "bob",
        {{"op", "remote_preview"}, {"device", camera}, {"prohibit", prohibit}},
        &error);
    return answer ? answer->value("result", -1) : -1;
  };
  ASSERT_EQ(0, step(true)) << error;
  // chair's record must have changed before the second cell is opened below; otherwise that cell
  // could open while the camera still counts as allowed.
  ASSERT_TRUE(PumpUntil(record_bars));
  EXPECT_TRUE(PumpUntil([&] { return shows_barred(&first, 0); }));
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", camera, 1,
                                      ConfVideoWindowContainer::kOriginUser));
  EXPECT_TRUE(PumpUntil([&] { return shows_barred(&second, 1); }));
  // Checked after the barred picture has appeared, so it is not true merely because the cell is
  // still blank.
  EXPECT_FALSE(shows_camera(&second, 1));

  ASSERT_EQ(0, step(false)) << error;
  ASSERT_TRUE(PumpUntil([&] { return !record_bars(); }));
  // Both cells must show the camera within the same poll, including the second one, which was
  // opened while the camera was barred and has not shown it before.
  EXPECT_TRUE(PumpUntil(
      [&] { return shows_camera(&first, 0) && shows_camera(&second, 1); }));
  cc()->CloseAccountVideos("bob");
}

// The panel's own rendering of the cells (the real framebuffer is checked
// under an X server in a program of its own).
TEST_F(VideoAreaRoomTest, EachCellShowsItsCamerasPicture) {
  // The way of taking the picture is passed in, so the cell check itself doesn't depend on it.
  // grab() has the widget paint itself into an image, which needs no real screen.
  CheckCameraCells(room_, 1200, 675,
                   [](QWidget* panel) { return panel->grab().toImage(); });
}

}  // namespace
}  // namespace conf
