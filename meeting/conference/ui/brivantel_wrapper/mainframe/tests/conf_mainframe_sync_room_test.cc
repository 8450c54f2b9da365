// The synchronised layout between this process's client ("chair", with
// the program's frames and the panel of video cells) and a test client in
// one loopback room. As follower, chair's frames and video areas follow
// the arrangements that bob, the host, sends as JSON records; as host,
// chair's changes (its video operations among them) reach carl, the
// follower, as records, one for a batch of changes and none while chair is
// not the room's syncer.
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"

namespace conf {
namespace {

using nlohmann::json;

// The own record's flag of the room's syncer.
constexpr uint32_t kSyncRightFlag = 1u << 5;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Closes every frame while the room goes on: the primary frame would
// otherwise ask whether to leave the conference, and wait for an answer.
void CloseFrames(ConfDataCenter* center) {
  const bool leaving = center->leaving_conference();
  center->SetLeavingConference(true);
  for (int key : center->GetMainframeKeys()) {
    if (ConfMainframeHost* frame = center->FindMainframe(key))
      frame->window()->close();
  }
  center->SetLeavingConference(leaving);
}

// A room of chair (this client) and the two test clients, with the frames
// and the panels installed; the room is shared by the tests of a suite.
class SyncRoom {
 public:
  explicit SyncRoom(bool ignore_layout_sync) : room_(2, ignore_layout_sync) {}

  bool Start(std::string* error) {
    if (!room_.Start(error))
      return false;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    return true;
  }
  ~SyncRoom() {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false))
      CloseFrames(center);
    FlushDeletes();
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
  }

  VideoAreaRoom* room() { return &room_; }

 private:
  VideoAreaRoom room_;
};

class MainframeSyncRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new SyncRoom(false);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->show();
    ASSERT_NE(panel(0), nullptr);
  }
  void TearDown() override {
    std::string error;
    // Nobody synchronises between the tests.
    if (Syncer() == "bob")
      Step("bob", {{"op", "apply_sync_right"}, {"apply", false}});
    if (Syncer() == "chair")
      center()->business_wrapper()->business()->ApplySyncRight(false);
    PumpUntil([] { return Syncer().empty(); });
    for (const char* account : {"chair", "bob", "carl"})
      cc()->CloseAccountVideos(account);
    CloseFrames(center());
    FlushDeletes();
    center()->set_whiteboard_editable(false);
  }

  static VideoAreaRoom* room() { return room_->room(); }
  static ConfDataCenter* center() { return room()->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  static uint32_t Cam(const std::string& account) {
    return room()->CameraOf(account);
  }
  static std::string Syncer() {
    const QConfSyncState state = center()->GetEngine()->GetConfSyncState();
    return state.Get().syncing() ? state.Get().syncer() : std::string();
  }
  static json Step(const std::string& account, const json& step) {
    std::string error;
    std::optional<json> answer = room()->PeerStep(account, step, &error);
    EXPECT_TRUE(answer) << error;
    return answer ? *answer : json();
  }
  ConfVideoContainerPanel* panel(int frame) {
    ConfMainframeHost* host = center()->FindMainframe(frame);
    return host ? dynamic_cast<ConfVideoContainerPanel*>(host->video_area())
                : nullptr;
  }
  // The follower's frames as the tests compare them: per frame its index,
  // layout code, folds and the cells by position ("-" empty).
  std::string Dump() {
    std::string dump;
    for (int key : center()->GetMainframeKeys()) {
      auto* frame = static_cast<ConfMainframe*>(center()->FindMainframe(key));
      dump += "frame " + std::to_string(key) + " layout " +
              std::to_string(center()->screen_tables().GetFrameMainLayout(key));
      dump += frame->left_panel_folded() ? " left folded" : "";
      dump += frame->right_panel_folded() ? " right folded" : "";
      dump += ":";
      if (ConfVideoContainerPanel* area = panel(key)) {
        for (ConfVideoWindowContainer* cell : area->VisibleCells())
          dump +=
              " " + (cell->IsFlagged() ? std::string("-") : cell->account());
        for (ConfPopupVideoWindow* window : area->popup_windows()) {
          dump += " popped " + window->cell()->account() + "@" +
                  std::to_string(window->geometry().width());
        }
      }
      dump += "; ";
    }
    return dump;
  }
  bool WaitDump(const std::string& expected) {
    return PumpUntil([&] { return Dump() == expected; },
                     base::TimeDelta::FromSeconds(10));
  }
  // Bob becomes the room's syncer (chair grants the right).
  void BobHosts() {
    Step("bob", {{"op", "apply_sync_right"}, {"apply", true}});
    ASSERT_EQ(0, cc()->AuthorizeSync("bob", true));
    ASSERT_TRUE(PumpUntil([] { return Syncer() == "bob"; }));
    ASSERT_TRUE(room()->WaitPeerFlags("bob", kSyncRightFlag));
  }
  // Chair becomes the room's syncer. The control bar sends a record when
  // the answer reaches the UI, which may be after the engine's state says
  // chair syncs; that record is held back until the answer was seen, and
  // one record goes out instead.
  void ChairHosts() {
    struct Answered : ConfBusinessWrapper::Observer {
      void OnApplySyncHostResult(int32_t result,
                                 const std::string&,
                                 uint32_t,
                                 uint32_t,
                                 bool apply) override {
        granted = granted || (result == 0 && apply);
      }
      bool granted = false;
    } answer;
    ConfBusinessWrapper* wrapper = center()->business_wrapper();
    ASSERT_EQ(0, wrapper->AddObserver(&answer));
    const size_t before = Records();
    int& deferral = center()->sync_deferral();
    ++deferral;
    const bool hosting =
        wrapper->business()->ApplySyncRight(true) == 0 &&
        PumpUntil([&] { return answer.granted && Syncer() == "chair"; });
    deferral = 0;
    wrapper->RemoveObserver(&answer);
    ASSERT_TRUE(hosting);
    cc()->SendSyncState();
    ASSERT_TRUE(PumpUntil([&] { return Records() > before; }));
    ASSERT_EQ(before + 1, Records());
  }
  static json Frame(int index,
                    int layout,
                    int cells,
                    const std::vector<json>& open = {}) {
    json frame = json::object();
    frame["frame_index"] = index;
    frame["layout"] = layout;
    frame["cell_count"] = cells;
    frame["open_videos"] = json::array();
    for (const json& cell : open)
      frame["open_videos"].push_back(cell);
    return frame;
  }
  static json Cell(int index, const std::string& account) {
    return {{"cell_index", index},
            {"account", account},
            {"device_id", Cam(account)},
            {"tour_index", -1}};
  }
  static json Screens() {
    json screens = json::array();
    const QList<QScreen*> local = QGuiApplication::screens();
    for (int i = 0; i < local.size(); ++i) {
      screens.push_back({{"index", i},
                         {"width", local[i]->geometry().width()},
                         {"height", local[i]->geometry().height()}});
    }
    return screens;
  }
  void Send(json frames) {
    json answer = Step(
        "bob",
        {{"op", "send_sync_state"},
         {"data", {{"screens", Screens()}, {"frames", std::move(frames)}}}});
    EXPECT_TRUE(answer.is_object() && answer.value("result", -1) == 0)
        << answer;
  }
  // How many records chair's client had answered by the room.
  size_t Records() {
    return room()->server()->events().Count(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kAnswered &&
                 e.command == testserver::kSyncLayoutAnswer &&
                 e.account == "chair";
        });
  }
  // What carl, a follower, last heard of the room's arrangement.
  json HeardByCarl() { return Step("carl", {{"op", "state"}})["sync"]["data"]; }

  static SyncRoom* room_;
  static bool started_;
  static std::string error_;
  ConfMainframe* frame_ = nullptr;
};

SyncRoom* MainframeSyncRoomTest::room_ = nullptr;
bool MainframeSyncRoomTest::started_ = false;
std::string MainframeSyncRoomTest::error_;

// The host's arrangements, one after another, each giving the follower's
// frames, layouts, folds and cells by position.
TEST_F(MainframeSyncRoomTest, AFollowerTakesTheHostsArrangements) {
  BobHosts();
  struct Arrangement {
    const char* what;
    json frames;
    std::string expected;
  } const kArrangements[] = {
      {"four cells",
       json::array({Frame(0, 16, 4, {Cell(0, "bob"), Cell(2, "carl")})}),
       "frame 0 layout 16: bob - carl -; "},
      {"cells moved",
       json::array({Frame(0, 16, 4, {Cell(3, "bob"), Cell(0, "carl")})}),
       "frame 0 layout 16: carl - - bob; "},
      {"free layout with empty cells",
       json::array({Frame(0, 13, 9, {Cell(8, "chair"), Cell(4, "bob")})}),
       "frame 0 layout 13: - - - - bob - - - chair; "},
      {"picture in picture",
       json::array({Frame(0, 6, 2, {Cell(0, "carl"), Cell(1, "bob")})}),
       "frame 0 layout 6: carl bob; "},
      {"twenty-five places, one shown last",
       json::array({Frame(0, 19, 25, {Cell(24, "carl")})}),
       "frame 0 layout 19: - - - - - - - - - - - - - - - - - - - - - - - - "
       "carl; "},
      {"folds", json::array({[] {
         json f = Frame(0, 9, 5, {Cell(0, "chair")});
         f["fold_left_panel"] = false;
         f["fold_right_panel"] = true;
         return f;
       }()}),
       "frame 0 layout 9 right folded: chair - - - -; "},
      {"a frame for a screen this computer lacks",
       json::array({Frame(0, 17, 9, {Cell(1, "bob")}),
                    [] {
                      json f = Frame(2, 16, 4);
                      f["position"] = {{"screen_index", 2}};
                      return f;
                    }()}),
       "frame 0 layout 17: - bob - - - - - - -; "},
      {"a popped-out video", json::array({[] {
         json f = Frame(0, 14, 1, {Cell(0, "bob")});
         f["popup_videos"] = json::array(
             {{{"account", "carl"},
               {"device_id", Cam("carl")},
               {"tour_index", -1},
               {"position",
                {{"x", 0}, {"y", 0}, {"width", 400}, {"height", 300}}}}});
         return f;
       }()}),
       "frame 0 layout 14: bob popped carl@400; "},
  };
  for (const Arrangement& arrangement : kArrangements) {
    SCOPED_TRACE(arrangement.what);
    Send(arrangement.frames);
    EXPECT_TRUE(WaitDump(arrangement.expected)) << Dump();
  }
  // A record equal to what the follower shows changes and sends nothing.
  const size_t records = Records();
  ConfVideoWindowContainer* shown = panel(0)->VisibleCells()[0];
  Send(kArrangements[std::size(kArrangements) - 1].frames);
  // Bob's next record shows that the one before was applied.
  Send(json::array({Frame(0, 14, 1, {Cell(0, "bob")})}));
  EXPECT_TRUE(WaitDump("frame 0 layout 14: bob; "));
  EXPECT_EQ(shown, panel(0)->VisibleCells()[0]);
  EXPECT_EQ(records, Records());
}

// The remembered refusal keeps the host's records away unless the room
// forces synchronisation; while a desktop is shared the primary frame's
// record is left out.
TEST_F(MainframeSyncRoomTest, RefusalForcedSyncAndASharedDesktop) {
  BobHosts();
  Send(json::array({Frame(0, 16, 4, {Cell(0, "carl")})}));
  ASSERT_TRUE(WaitDump("frame 0 layout 16: carl - - -; "));
  cc()->SetWhiteboardEditable(true, true);
  Send(json::array({Frame(0, 17, 9, {Cell(0, "bob")})}));
  // Forced synchronisation applies what comes next.
  Send(json::array({Frame(0, 15, 2, {Cell(1, "bob")})}));
  PumpUntil([] { return false; }, base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ("frame 0 layout 16: carl - - -; ", Dump());
  ASSERT_EQ(0, cc()->SetForcedSync(true));
  ASSERT_TRUE(PumpUntil([] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsForceSync();
  }));
  Send(json::array({Frame(0, 15, 2, {Cell(1, "bob")})}));
  EXPECT_TRUE(WaitDump("frame 0 layout 15: - bob; ")) << Dump();
  ASSERT_EQ(0, cc()->SetForcedSync(false));
  cc()->SetWhiteboardEditable(false, true);

  // A desktop shared in the room keeps the primary frame's own layout
  // (watched after the prompt, so that the frame stays where it is).
  center()->settings()->screen_share.auto_view_others_share = false;
  const json shared = Step("carl", {{"op", "share_screen"}});
  ASSERT_EQ(0, shared.value("result", -1)) << shared;
  ASSERT_TRUE(PumpUntil([] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsScreenSharing();
  }));
  Send(json::array({Frame(0, 16, 4, {Cell(0, "bob")})}));
  Send(json::array({Frame(0, 16, 4, {Cell(0, "bob")})}));
  PumpUntil([] { return false; }, base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ("frame 0 layout 15: - bob; ", Dump());
  center()->settings()->screen_share.auto_view_others_share = true;
}

// The frame's video area moves into the "Video" window while a screen is
// shared: the window stands at the top right of the screen's available
// area and shows the sharer (carl, since the test before) in its own cell;
// folded, the area is suspended and takes no video; unfolded, it reopens
// its videos but the sharer's main one; docked again, it is back in its
// holder, shown.
TEST_F(MainframeSyncRoomTest, TheVideoAreaMovesIntoTheVideoWindow) {
  ASSERT_EQ("carl", center()->GetScreenShareOperator());
  ConfVideoContainerPanel* area = panel(0);
  ConfMainframeWorkspace* workspace = frame_->workspace();
  ASSERT_EQ(0, cc()->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  ASSERT_EQ(0, cc()->OpenAccountVideo("carl", Cam("carl"), 0, 2));
  cc()->PopupVideoContainer(0, true);
  ConfPopupVideoContainerWindow* window =
      ConfPopupVideoContainerWindow::GetInstance(false);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(nullptr, workspace->left_holder()->widget);
  EXPECT_EQ(area, window->video_panel());
  EXPECT_TRUE(area->popped_out());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ("Video", window->windowTitle());
  const QRect available = window->screen()->availableGeometry();
  EXPECT_EQ(QPoint(available.width() - window->width() - 20, 20),
            window->pos());
  // The sharer's video in the window's own cell.
  ASSERT_FALSE(window->own_cell()->IsFlagged());
  EXPECT_EQ("carl", window->own_cell()->account());
  // Sharer only: the area folded and suspended.
  EXPECT_TRUE(window->sharer_check()->isChecked());
  EXPECT_FALSE(area->resumed());
  EXPECT_TRUE(area->VisibleCells().empty());
  EXPECT_EQ(window->base_height(), window->height());
  EXPECT_EQ(4, cc()->OpenAccountVideo("chair", Cam("chair"), 0, 0));
  // Unfolded: the saved videos come back, but the sharer's main video,
  // which the window shows itself.
  window->sharer_check()->click();
  EXPECT_TRUE(area->resumed());
  std::vector<std::string> shown;
  for (ConfVideoWindowContainer* cell : area->VisibleCells()) {
    if (!cell->IsFlagged())
      shown.push_back(cell->account());
  }
  EXPECT_EQ((std::vector<std::string>{"bob"}), shown);
  EXPECT_EQ(window->base_height() + window->PanelVideoHeight(),
            window->height());
  EXPECT_GT(window->PanelVideoHeight(), 0);
  // A user's close only hides it, suspending the area; shown again it
  // takes the box's state back.
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window, ConfPopupVideoContainerWindow::GetInstance(false));
  EXPECT_FALSE(area->resumed());
  cc()->ShowPopupVideoContainer(0, true);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(area->resumed());
  EXPECT_FALSE(window->sharer_check()->isChecked());

  // Docked again in its holder and shown.
  cc()->PopupVideoContainer(0, false);
  FlushDeletes();
  EXPECT_EQ(nullptr, ConfPopupVideoContainerWindow::GetInstance(false));
  EXPECT_EQ(area, workspace->left_holder()->widget);
  EXPECT_FALSE(area->popped_out());
  EXPECT_TRUE(area->isVisible());
  EXPECT_NE(nullptr, area->FindVideoWindow("bob", Cam("bob")));
}

// Closing a frame ends a round tour of that frame, and only of that frame.
TEST_F(MainframeSyncRoomTest, ClosingAFrameEndsItsRoundTour) {
  ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
  center()->settings()->round_tour.window_count = 1;
  ConfVideoContainerPanel::SetRoundTourIntervalForTesting(3600 * 1000);
  const auto start_tour = [&](int frame) {
    for (const char* account : {"bob", "carl"})
      queue.Add(account, Cam(account));
    cc()->VideoRoundTour(frame, true);
  };
  // A tour of the primary frame outlives a further screen's frame.
  start_tour(0);
  ASSERT_NE(nullptr, cc()->CreateScreenFrame(1));
  cc()->CloseAllFrameVideo(1);
  EXPECT_EQ(2, queue.Count());
  EXPECT_EQ(0, center()->round_tour_frame_index());
  cc()->VideoRoundTour(0, false);
  EXPECT_EQ(0, queue.Count());
  // A tour of the further screen's frame ends with it.
  ASSERT_NE(nullptr, cc()->CreateScreenFrame(1));
  start_tour(1);
  EXPECT_EQ(1, center()->round_tour_frame_index());
  cc()->CloseAllFrameVideo(1);
  EXPECT_EQ(0, queue.Count());
  EXPECT_EQ(-1, center()->round_tour_frame_index());
  EXPECT_EQ(nullptr, center()->FindMainframe(1));
  ConfVideoContainerPanel::SetRoundTourIntervalForTesting(-1);
}

// As host, chair's changes reach the follower: one record for each video
// operation or batch of them, the popped-out window's place once its moves
// settle, and nothing while chair is not the syncer.
TEST_F(MainframeSyncRoomTest, TheHostsVideoOperationsReachTheFollower) {
  ConfVideoContainerPanel::SetClickDelayForTesting(0);
  ConfPopupVideoWindow::SetSizeReportDelayForTesting(50);
  ConfControlCenter* control = cc();
  // Not the syncer: nothing goes out.
  const size_t silent = Records();
  ASSERT_EQ(0, control->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  ASSERT_EQ(0, control->CloseVideoInWindow("bob", Cam("bob"), 0, 0));
  EXPECT_EQ(silent, Records());

  ChairHosts();
  const auto records_become = [&](size_t n) {
    return PumpUntil([&] { return Records() >= n; }) && Records() == n;
  };
  size_t sent = Records();
  struct Operation {
    const char* what;
    std::function<void()> run;
    size_t records;
  } const kOperations[] = {
      {"open", [&] { control->OpenAccountVideo("bob", Cam("bob"), 0, 0); }, 1},
      {"open another",
       [&] { control->OpenAccountVideo("carl", Cam("carl"), 0, 0); }, 1},
      {"swap",
       [&] { control->SwapVideo("bob", Cam("bob"), "carl", Cam("carl"), 0); },
       1},
      {"a batch of three closes",
       [&] {
         int& deferral = center()->sync_deferral();
         ++deferral;
         control->CloseVideoInWindow("bob", Cam("bob"), 0, 0);
         control->CloseVideoInWindow("carl", Cam("carl"), 0, 0);
         control->OpenAccountVideo("chair", Cam("chair"), 0, 0);
         const int held = deferral;
         deferral = 0;
         if (held >= 2)
           control->SendSyncState();
       },
       1},
      {"every video of an account",
       [&] { control->OpenAccountAllVideo("carl", 0); }, 1},
      {"every video of an account closed",
       [&] { control->CloseAccountVideos("carl"); }, 1},
  };
  for (const Operation& operation : kOperations) {
    SCOPED_TRACE(operation.what);
    operation.run();
    sent += operation.records;
    EXPECT_TRUE(records_become(sent));
  }
  // The follower hears the host's cells.
  ASSERT_EQ(0, control->OpenAccountVideo("bob", Cam("bob"), 0, 0));
  sent += 1;
  ASSERT_TRUE(records_become(sent));
  json heard;
  const auto accounts = [&] {
    std::vector<std::string> shown;
    if (heard["frames"].size() == 1) {
      for (const json& cell : heard["frames"][0]["open_videos"])
        shown.push_back(cell.value("account", std::string()));
    }
    return shown;
  };
  // The follower may still be hearing the record before.
  EXPECT_TRUE(PumpUntil([&] {
    heard = HeardByCarl();
    return accounts() == std::vector<std::string>{"chair", "bob"};
  })) << heard.dump();

  // A popped-out window reports its place once its moves settle.
  panel(0)->PopupVideo("bob", Cam("bob"), false);
  ConfPopupVideoWindow* window =
      panel(0)->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Records() > sent; }));
  sent = Records();
  window->move(40, 50);
  window->resize(360, 270);
  window->move(60, 70);
  ASSERT_TRUE(records_become(sent + 1));
  PumpUntil([] { return false; }, base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(sent + 1, Records());
  ASSERT_TRUE(PumpUntil([&] {
    heard = HeardByCarl();
    const json& popups = heard["frames"][0]["popup_videos"];
    return popups.size() == 1 && popups[0]["position"]["width"] == 360;
  })) << heard.dump();
  EXPECT_EQ("bob", heard["frames"][0]["popup_videos"][0]["account"]);
  // Its geometry, relative to its screen.
  EXPECT_EQ(window->geometry().y() - window->screen()->geometry().y(),
            heard["frames"][0]["popup_videos"][0]["position"]["y"]);
  window->close();
  FlushDeletes();
  ConfPopupVideoWindow::SetSizeReportDelayForTesting(-1);
  ConfVideoContainerPanel::SetClickDelayForTesting(-1);
}

// With the start-up option that keeps the host's cells from the
// participants, the layout follows the host but the cells and popped-out
// windows do not.
TEST(MainframeSyncOptionRoomTest, OptionSeventyTwoKeepsTheCellsOwn) {
  SyncRoom sync(true);
  std::string error;
  ASSERT_TRUE(sync.Start(&error)) << error;
  VideoAreaRoom* room = sync.room();
  ConfDataCenter* center = room->center();
  auto* frame = static_cast<ConfMainframe*>(center->CreateMainframe(0));
  ASSERT_NE(frame, nullptr);
  auto* area = dynamic_cast<ConfVideoContainerPanel*>(frame->video_area());
  ASSERT_NE(area, nullptr);
  ASSERT_TRUE(room->PeerStep(
      "bob", {{"op", "apply_sync_right"}, {"apply", true}}, &error))
      << error;
  ASSERT_EQ(0, center->control_center()->AuthorizeSync("bob", true));
  ASSERT_TRUE(PumpUntil([&] {
    return center->GetEngine()->GetConfSyncState().Get().syncer() == "bob";
  }));
  ASSERT_TRUE(room->WaitPeerFlags("bob", kSyncRightFlag));
  json cells = json::array({{{"cell_index", 0},
                             {"account", "carl"},
                             {"device_id", room->CameraOf("carl")}}});
  json popups = json::array(
      {{{"account", "carl"}, {"device_id", room->CameraOf("carl")}}});
  ASSERT_TRUE(room->PeerStep(
      "bob",
      {{"op", "send_sync_state"},
       {"data",
        {{"frames", json::array({{{"frame_index", 0},
                                  {"layout", 16},
                                  {"cell_count", 4},
                                  {"open_videos", cells},
                                  {"popup_videos", popups}}})}}}},
      &error))
      << error;
  ASSERT_TRUE(PumpUntil(
      [&] { return center->screen_tables().GetFrameMainLayout(0) == 16; }));
  for (ConfVideoWindowContainer* cell : area->VisibleCells())
    EXPECT_TRUE(cell->IsFlagged());
  EXPECT_TRUE(area->popup_windows().empty());
}

}  // namespace
}  // namespace conf
