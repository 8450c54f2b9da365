// The video area's interaction with the user and the room, offscreen, in a
// loopback room: this process's data center as "chair" with its pattern
// camera, and three test clients ("bob", "carl", "dave") with cameras of
// their own tints. The tool strip's close button, popped-out windows, the
// area suspended and resumed in the popped-out container window, video
// snapshots, the round tour with its dialog, voice stimulation, external
// devices and camera control, and the host's synchronised cells and
// windows applied by this follower.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "core/vv/ipcamera/ip_stream_interface.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "meeting/conference/client/ipcamera/ip_camera_module.h"
#include "meeting/conference/client/ipstream/ip_stream_module.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_tool_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/jpeg_picture.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/modal_closer.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"
#include "meeting/conference/ui/whiteboard_wrapper/whiteboard_wrapper.h"
#include "meeting/whiteboard/common/wb_client_interface.h"
#include "meeting/whiteboard/common/wb_doc_interface.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"

namespace conf {
namespace {

using nlohmann::json;
using testserver::ServerEvent;

constexpr int kWidth = 1200;
constexpr int kHeight = 675;
// How far coding may move the mean chroma of a picture's centre.
constexpr double kChromaSlack = 20;
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;

const CameraTint kTints[] = {VideoAreaRoom::kChair, VideoAreaRoom::kBob,
                             VideoAreaRoom::kCarl, VideoAreaRoom::kDave};

const CameraTint& TintOf(const std::string& account) {
  for (const CameraTint& tint : kTints) {
    if (account == tint.account)
      return tint;
  }
  return kTints[0];
}

QRect CellRect(ConfVideoWindowContainer* cell) {
  const gfx::Rect b = cell->GetBounds();
  return QRect(b.x(), b.y(), b.width(), b.height());
}

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class VideoInteractionRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(3);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ConfVideoContainerPanel::SetClickDelayForTesting(0);
    ConfVideoContainerPanel::SetToolStripTimeForTesting(-1);
    ConfVideoContainerPanel::SetRoundTourIntervalForTesting(3600 * 1000);
    window_ = std::make_unique<PanelWindow>(0, kWidth, kHeight);
    ASSERT_TRUE(window_->WaitLaidOut());
    panel()->SetScreenLayout(1);
  }
  void TearDown() override {
    window_.reset();
    FlushDeletes();
    for (const CameraTint& tint : kTints)
      cc()->CloseAccountVideos(tint.account);
    CloseNotices();
    FlushDeletes();
    ConfVideoContainerPanel::SetClickDelayForTesting(-1);
    ConfVideoContainerPanel::SetRoundTourIntervalForTesting(-1);
  }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  static uint32_t Cam(const std::string& account) {
    return room_->CameraOf(account);
  }
  ConfVideoContainerPanel* panel() { return window_->panel(); }
  // What each visible cell shows, "-" for an empty one.
  std::vector<std::string> Cells() {
    std::vector<std::string> shown;
    for (ConfVideoWindowContainer* cell : panel()->VisibleCells())
      shown.push_back(cell->IsFlagged() ? "-" : cell->account());
    return shown;
  }
  ConfVideoWindowContainer* CellOf(const std::string& account) {
    for (ConfVideoWindowContainer* cell : panel()->VisibleCells()) {
      if (!cell->IsFlagged() && cell->account() == account)
        return cell;
    }
    return nullptr;
  }
  void Open(const std::string& account, int origin = 0) {
    ASSERT_EQ(0, cc()->OpenAccountVideo(account, Cam(account), 0, origin))
        << account;
  }
  // Whether the panel's own picture shows `account`'s tint in `cell`.
  bool ShowsTint(ConfVideoWindowContainer* cell, const std::string& account) {
    const CameraTint& tint = TintOf(account);
    return PumpUntil([&] {
      return CentralChroma(window_->window()->grab().toImage(), CellRect(cell),
                           tint.u, tint.v)
          .Matches(kChromaSlack);
    });
  }
  size_t ServerEventsOf(uint16_t command, ServerEvent::Type type) {
    size_t count = 0;
    for (const ServerEvent& event : room_->server()->events().Snapshot()) {
      if (event.command == command && event.type == type &&
          event.account == "chair") {
        ++count;
      }
    }
    return count;
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
  std::unique_ptr<PanelWindow> window_;
};

VideoAreaRoom* VideoInteractionRoomTest::room_ = nullptr;
bool VideoInteractionRoomTest::started_ = false;
std::string VideoInteractionRoomTest::error_;

// The strip of a cell sits along the cell's top edge and carries the close
// and more buttons; its close button closes the video and the remote camera's
// subscription ends at the video server; a tour slot's strip releases the
// slot; a strip goes by itself when its time is up.
TEST_F(VideoInteractionRoomTest, TheToolStripClosesTheVideoAndGoesByItself) {
  Open("bob");
  ASSERT_TRUE(room_->WaitSubscribers("bob", 1));
  ConfVideoWindowContainer* cell = CellOf("bob");
  ASSERT_NE(cell, nullptr);
  panel()->ShowVideoToolWindow(cell->GetID());
  ConfVideoToolWindow* strip = ConfVideoToolWindow::FindOrCreate(
      cell->GetID(), 0, "bob", Cam("bob"), false);
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(1, ConfVideoToolWindow::Count());
  auto* cell_window = dynamic_cast<QWidget*>(cell->native_window());
  EXPECT_EQ(strip->width(), cell_window->width());
  EXPECT_EQ(strip->pos(), cell_window->mapToGlobal(QPoint(0, 0)));
  EXPECT_TRUE(strip->close_timer()->isActive());
  EXPECT_EQ(ConfVideoContainerPanel::kToolStripMilliseconds,
            strip->close_timer()->interval());
  // The more button is there and opens the video's settings.
  auto* more = strip->findChild<QPushButton*>("more_button");
  ASSERT_NE(nullptr, more);
  EXPECT_TRUE(more->isEnabled());
  // A second click on the cell keeps the first strip and its time.
  panel()->ShowVideoToolWindow(cell->GetID());
  EXPECT_EQ(1, ConfVideoToolWindow::Count());

  auto* close = strip->findChild<QPushButton*>("close_video_button");
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(nullptr, CellOf("bob"));
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return ConfVideoToolWindow::Count() == 0;
  }));

  // A tour slot's strip releases the slot.
  center()->round_tour_queue().Add("carl", Cam("carl"));
  ConfVideoWindowContainer* slot = panel()->AcquireTourWindow(0);
  ASSERT_NE(slot, nullptr);
  cc()->AttachVideoRender("carl", Cam("carl"), slot);
  const int slot_id = slot->GetID();
  ConfVideoContainerPanel::SetToolStripTimeForTesting(1);
  panel()->ShowVideoToolWindow(slot_id);
  ConfVideoToolWindow* tour_strip =
      ConfVideoToolWindow::FindOrCreate(slot_id, 1, "carl", Cam("carl"), false);
  ASSERT_NE(tour_strip, nullptr);
  QTest::mouseClick(tour_strip->findChild<QPushButton*>("close_video_button"),
                    Qt::LeftButton);
  EXPECT_EQ(nullptr, panel()->FindVideoWindowById(slot_id));
  EXPECT_TRUE(room_->WaitSubscribers("carl", 0));
  center()->round_tour_queue().Clear();
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return ConfVideoToolWindow::Count() == 0;
  }));

  // Its time up, a strip closes and goes.
  Open("chair");
  ConfVideoWindowContainer* own = CellOf("chair");
  panel()->ShowVideoToolWindow(own->GetID());
  EXPECT_EQ(1, ConfVideoToolWindow::Count());
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return ConfVideoToolWindow::Count() == 0;
  }));
  EXPECT_NE(nullptr, CellOf("chair"));
}

// A popped-out window shows one video, one window per (account, device);
// the control center's signals close an account's ordinary windows or
// every window of the frame, and each closed window gives its view back.
// The strip's more button runs the video's "More video setting" dialog
// over the panel; pressed again for the same video it finds the same
// dialog. The video page's rotation and mirror reach the cell, "Close"
// closes the video, and a released cell closes its dialog.
TEST_F(VideoInteractionRoomTest, TheMoreButtonRunsOneDialogPerVideo) {
  Open("bob");
  ASSERT_TRUE(room_->WaitSubscribers("bob", 1));
  ConfVideoWindowContainer* cell = CellOf("bob");
  ASSERT_NE(cell, nullptr);
  const int cell_id = cell->GetID();
  const vv::DeviceIdentity device{Cam("bob")};
  panel()->ShowVideoToolWindow(cell_id);
  ConfVideoToolWindow* strip =
      ConfVideoToolWindow::FindOrCreate(cell_id, 0, "bob", Cam("bob"), false);
  ASSERT_NE(strip, nullptr);
  auto* more = strip->findChild<QPushButton*>("more_button");
  ASSERT_NE(more, nullptr);

  bool ran = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = dynamic_cast<ConfMoreVideoSettingDialog*>(
        QApplication::activeModalWidget());
    if (!dialog || ran)
      return;
    ran = true;
    EXPECT_EQ(dialog->parentWidget(), panel());
    EXPECT_EQ(dialog->GetFrameIndex(), 0);
    EXPECT_EQ(dialog->GetAccount(), "bob");
    EXPECT_EQ(dialog->GetDeviceId(), device);
    EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 1);
    // The same video again: the same dialog, no second one.
    panel()->OnToolMore(cell_id, "bob", device);
    EXPECT_EQ(ConfMoreVideoSettingDialog::Count(), 1);
    EXPECT_EQ(ConfMoreVideoSettingDialog::Find(0, "bob", device), dialog);
    dialog->findChild<QPushButton*>("rotation_90_button")->click();
    EXPECT_EQ(CellOf("bob")->rotation(), vv::kVideoRotation_90);
    dialog->findChild<QPushButton*>("mirror_x_button")->click();
    EXPECT_EQ(CellOf("bob")->mirror(), vv::kMirrorHorizontal);
    dialog->findChild<QPushButton*>("close_video_button")->click();
  });
  poll.start();
  more->click();
  poll.stop();
  EXPECT_TRUE(ran);
  EXPECT_EQ(nullptr, CellOf("bob"));
  EXPECT_TRUE(PumpUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ConfMoreVideoSettingDialog::Count() == 0;
  }));

  // A cell the area releases takes its dialog with it.
  Open("carl");
  ASSERT_NE(CellOf("carl"), nullptr);
  const vv::DeviceIdentity carl{Cam("carl")};
  auto* open = new ConfMoreVideoSettingDialog(
      0, "carl", carl, CellOf("carl")->rotation(), CellOf("carl")->mirror(),
      panel());
  ConfMoreVideoSettingDialog::AddToList(open);
  open->show();
  ASSERT_EQ(0, center()->control_center()->CloseVideoInWindow(
                   "carl", carl.value, 0, 0));
  EXPECT_TRUE(PumpUntil([] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ConfMoreVideoSettingDialog::Count() == 0;
  }));
}

TEST_F(VideoInteractionRoomTest, PoppedOutWindowsShowOneVideoEach) {
  Open("bob");
  ASSERT_TRUE(room_->WaitSubscribers("bob", 1));
  ConfAccountInfo* bob = center()->GetAccountInfo("bob");
  panel()->PopupVideo("", Cam("bob"), false);
  EXPECT_TRUE(panel()->popup_windows().empty());
  panel()->PopupVideo("bob", Cam("bob"), false);
  panel()->PopupVideo("bob", Cam("bob"), false);
  ASSERT_EQ(1u, panel()->popup_windows().size());
  ConfPopupVideoWindow* window =
      panel()->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_FALSE(window->close_on_double_click());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_FALSE(window->cell()->IsFlagged());
  EXPECT_EQ("bob", window->cell()->account());
  EXPECT_EQ(
      QString::fromStdString(center()->GetDeviceShowName("bob", Cam("bob"))),
      window->windowTitle());
  // Two views of one remote camera: one subscription.
  EXPECT_EQ(2, bob->GetOpenCount(Cam("bob")));
  EXPECT_EQ(1u, room_->Subscribers("bob"));
  // The video shown already changes nothing, not even the title.
  window->setWindowTitle("kept");
  window->ShowVideo("bob", Cam("bob"));
  EXPECT_EQ("kept", window->windowTitle());

  panel()->PopupTourVideo("carl", Cam("carl"), 5, false);
  ConfPopupVideoWindow* tour = panel()->FindPopupTourWindow(5);
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(ConfVideoWindowContainer::kTourSlot, tour->cell()->kind());
  EXPECT_EQ(5, tour->cell()->tour_id());
  EXPECT_EQ(nullptr, panel()->FindPopupVideoWindow("carl", Cam("carl")));
  panel()->PopupVideo("dave", Cam("dave"), false);
  ConfPopupVideoWindow* dave =
      panel()->FindPopupVideoWindow("dave", Cam("dave"));
  ASSERT_NE(dave, nullptr);
  ASSERT_TRUE(room_->WaitSubscribers("dave", 1));
  // No device: the window empties and says so in its title.
  dave->ShowVideo("dave", kNoDevice);
  EXPECT_TRUE(dave->cell()->IsFlagged());
  EXPECT_EQ(
      QString::fromStdString(center()->GetDeviceShowName("dave", kNoDevice)),
      dave->windowTitle());
  EXPECT_TRUE(room_->WaitSubscribers("dave", 0));

  // All ordinary windows of an account; its tour windows stay.
  cc()->PopupVideoDevice("carl", vv::DeviceIdentity{Cam("carl")}, 0, false);
  ASSERT_NE(nullptr, panel()->FindPopupVideoWindow("carl", Cam("carl")));
  cc()->CloseAccountPopupVideoDevice("carl", vv::DeviceIdentity{kNoDevice});
  EXPECT_EQ(nullptr, panel()->FindPopupVideoWindow("carl", Cam("carl")));
  EXPECT_EQ(tour, panel()->FindPopupTourWindow(5));
  // Another frame's request opens nothing here.
  cc()->PopupVideoDevice("carl", vv::DeviceIdentity{Cam("carl")}, 1, false);
  EXPECT_EQ(nullptr, panel()->FindPopupVideoWindow("carl", Cam("carl")));

  // The frame's videos close, popped out or not.
  cc()->NotifyCloseAllFrameVideo(0);
  EXPECT_TRUE(panel()->popup_windows().empty());
  FlushDeletes();
  EXPECT_EQ(0, bob->GetOpenCount(Cam("bob")));
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));
  EXPECT_TRUE(room_->WaitSubscribers("carl", 0));
}

// In the popped-out container window the area lays its cells out in the
// 4:3 grid; suspended, it keeps its shown and waiting videos in order and
// gives no cell; resumed, it reopens them in that order.
TEST_F(VideoInteractionRoomTest, ASuspendedAreaSavesAndReopensItsVideos) {
  Open("chair");
  Open("bob", ConfVideoWindowContainer::kOriginAutomatic);
  Open("carl");
  // Two cells: carl's video waits.
  panel()->SetScreenLayout(15);
  ASSERT_EQ((std::vector<std::string>{"chair", "bob"}), Cells());
  ASSERT_EQ(1u, panel()->waiting_list().size());
  panel()->SetPoppedOut(true);
  EXPECT_EQ(5, panel()->root()->layout_type());
  EXPECT_EQ(-1, panel()->root()->max_children());
  panel()->SetVideosResumed(false);
  EXPECT_FALSE(panel()->resumed());
  EXPECT_TRUE(Cells().empty());
  EXPECT_TRUE(panel()->waiting_list().empty());
  std::vector<std::string> saved;
  for (const auto& record : panel()->saved_list())
    saved.push_back(record.account + "/" + std::to_string(record.origin));
  // The waiting record keeps the origin of the cell it came from.
  EXPECT_EQ((std::vector<std::string>{"chair/0", "bob/2", "carl/0"}), saved);
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));
  // A suspended area takes no video.
  EXPECT_EQ(4, cc()->OpenAccountVideo("dave", Cam("dave"), 0, 0));
  // A main-video switch of frame 0 while suspended changes what comes back.
  panel()->SwitchSavedMainVideo("bob", Cam("bob"), Cam("dave"));
  EXPECT_EQ(Cam("dave"), std::next(panel()->saved_list().begin())->device);
  panel()->SwitchSavedMainVideo("bob", Cam("dave"), Cam("bob"));
  // An opened-by-hand video keeps its device; the switch adds a record.
  panel()->SwitchSavedMainVideo("chair", Cam("chair"), Cam("dave"));
  EXPECT_EQ(4u, panel()->saved_list().size());
  EXPECT_EQ(ConfVideoWindowContainer::kOriginSuspended,
            panel()->saved_list().front().origin);
  panel()->RemoveVideoRecord("chair", Cam("dave"));

  panel()->SetVideosResumed(true);
  EXPECT_TRUE(panel()->resumed());
  EXPECT_TRUE(panel()->saved_list().empty());
  std::vector<std::string> shown = Cells();
  shown.erase(std::remove(shown.begin(), shown.end(), "-"), shown.end());
  EXPECT_EQ((std::vector<std::string>{"chair", "bob", "carl"}), shown);
  EXPECT_EQ(ConfVideoWindowContainer::kOriginAutomatic,
            CellOf("bob")->origin());
  EXPECT_TRUE(room_->WaitSubscribers("bob", 1));
  // Docked again, the area has the frame's layout back.
  center()->screen_tables().SetFrameMainLayout(0, 16);
  panel()->SetPoppedOut(false);
  EXPECT_EQ(16, panel()->screen_layout());
  EXPECT_EQ(4, panel()->root()->max_children());
  // The switch only counts for frame 0's suspended area.
  panel()->SwitchSavedMainVideo("bob", Cam("bob"), Cam("dave"));
  EXPECT_TRUE(panel()->saved_list().empty());
}

// A snapshot is a JPEG of the video in the snapshot folder, and its tip
// offers the folder; whatever a participant's name holds, no file lands
// outside the folder; a video the area shows only popped out, or for
// another frame, gives no snapshot.
TEST_F(VideoInteractionRoomTest, SnapshotsStayInTheirFolder) {
  const base::FilePath tree = room_->dir().AppendASCII("snapshot_tree");
  const base::FilePath folder = tree.AppendASCII("snapshots");
  ASSERT_TRUE(base::CreateDirectory(folder));
  center()->settings()->video.snapshots_path =
      QString::fromStdString(folder.value());
  const QString folder_text = QString::fromStdString(folder.value());
  const auto files = [&] {
    QStringList found;
    QDirIterator it(QString::fromStdString(tree.value()),
                    QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
      found << it.next();
    return found;
  };
  Open("bob");
  const size_t toasts = ShownToasts().size();
  cc()->VideoSnapshotToFile(0, "bob", vv::DeviceIdentity{Cam("bob")});
  ASSERT_TRUE(PumpUntil([&] { return files().size() == 1; }));
  const QString file = files().front();
  EXPECT_EQ(folder_text, QFileInfo(file).path());
  EXPECT_TRUE(QFileInfo(file).fileName().startsWith("bob("));
  EXPECT_TRUE(QFileInfo(file).fileName().endsWith(").jpg"));
  const QImage picture = DecodeJpegFile(file);
  ASSERT_FALSE(picture.isNull());
  const ChromaReading reading =
      CentralChroma(picture, picture.rect(), TintOf("bob").u, TintOf("bob").v);
  EXPECT_TRUE(reading.Matches(kChromaSlack)) << reading.ToString();
  ConfOpenFolderTipDialog* tip = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    tip = ConfOpenFolderTipDialog::Find(
        ConfOpenFolderTipDialog::kVideoScreenshot);
    return tip && tip->isVisible();
  }));
  EXPECT_EQ(folder.value(), tip->folder.value());
  EXPECT_EQ(toasts, ShownToasts().size());

  // Names another participant chose.
  struct Name {
    const char* what;
    std::string name;
  } const kNames[] = {
      {"slash", "a/b"},
      {"parent", "../../evil"},
      {"dot dot", ".."},
      {"dot", "."},
      {"hidden", ".hidden"},
      {"dots", "...dots"},
      {"backslash", "back\\slash"},
      {"nul", std::string("nul\0byte", 8)},
      {"long", std::string(300, 'x')},
      {"long multibyte",
       [] {
         std::string s;
         for (int i = 0; i < 150; ++i)
           s += "\xC3\xA9";
         return s;
       }()},
      {"absolute", "/tmp/brivantel-snapshot-escape"},
      {"up and down", "a/../../b"},
      {"colon", "con:colon"},
      {"tab", "tab\there"},
      {"new line", "new\nline"},
      {"delete",
       "\x7f"
       "del"},
      {"spaces", " spaces "},
      {"reserved", "*?<>|"},
      {"wide parent", "\xE6\x97\xA5/../x"},
      {"windows parent", "..\\..\\win"},
  };
  for (const Name& name : kNames) {
    SCOPED_TRACE(name.what);
    std::string error;
    ASSERT_TRUE(room_->PeerStep(
        "bob", {{"op", "modify_nickname"}, {"nickname", name.name}}, &error))
        << error;
    ASSERT_TRUE(PumpUntil([&] {
      return center()->GetNameOrAccount("bob") ==
             (name.name.empty() ? "bob" : name.name);
    })) << center()->GetNameOrAccount("bob");
    // Names may come out alike within a second: one file at a time.
    for (const QString& found : files())
      QFile::remove(found);
    const size_t shown = ShownToasts().size();
    cc()->VideoSnapshotToFile(0, "bob", vv::DeviceIdentity{Cam("bob")});
    ASSERT_TRUE(PumpUntil(
        [&] { return files().size() == 1 || ShownToasts().size() > shown; }));
    for (const QString& found : files())
      EXPECT_EQ(folder_text, QFileInfo(found).path()) << found.toStdString();
  }
  EXPECT_TRUE(QDir("/tmp").entryList({"brivantel-snapshot-escape*"}).isEmpty());
  std::string error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "modify_nickname"}, {"nickname", "bob"}}, &error))
      << error;

  // Only a video of the frame's visible ordinary cells is taken.
  const int before = files().size();
  cc()->VideoSnapshotToFile(1, "bob", vv::DeviceIdentity{Cam("bob")});
  cc()->CloseVideoInWindow("bob", Cam("bob"), 0, 0);
  panel()->PopupVideo("bob", Cam("bob"), false);
  cc()->VideoSnapshotToFile(0, "bob", vv::DeviceIdentity{Cam("bob")});
  center()->round_tour_queue().Add("bob", Cam("bob"));
  ConfVideoWindowContainer* slot = panel()->AcquireTourWindow(0);
  ASSERT_NE(slot, nullptr);
  cc()->AttachVideoRender("bob", Cam("bob"), slot);
  cc()->VideoSnapshotToFile(0, "bob", vv::DeviceIdentity{Cam("bob")});
  const size_t toasts_before = ShownToasts().size();
  // A snapshot that arrives would have arrived by the time chair's own
  // video gives one.
  Open("chair");
  cc()->VideoSnapshotToFile(0, "chair", vv::DeviceIdentity{Cam("chair")});
  ASSERT_TRUE(PumpUntil([&] { return files().size() == before + 1; }));
  EXPECT_EQ(toasts_before, ShownToasts().size());
  cc()->VideoRoundTour(0, false);
}

// The tips of the three kinds stand at their heights at the right edge of
// the primary screen's available area; "Open folder" opens the folder and
// closes the tip.
TEST_F(VideoInteractionRoomTest, SavedFileTipsStackAndOpenTheirFolder) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ConfOpenFolderTipDialog* tips[3] = {};
  for (int kind = 0; kind < 3; ++kind) {
    tips[kind] = ConfOpenFolderTipDialog::GetInstance(kind);
    tips[kind]->folder =
        room_->dir().AppendASCII("kind" + std::to_string(kind));
    tips[kind]->PopUp();
  }
  EXPECT_EQ(tips[2], ConfOpenFolderTipDialog::GetInstance(2));
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    ConfOpenFolderTipDialog* tip = tips[kind];
    const int h = tip->height();
    EXPECT_TRUE(PumpUntil([&] {
      return tip->x() == area.width() - tip->width();
    })) << tip->x();
    EXPECT_EQ(ConfOpenFolderTipDialog::TopOf(kind, h), tip->y());
    EXPECT_TRUE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
  }
  EXPECT_EQ(150, tips[1]->y());
  EXPECT_EQ(tips[2]->height() + 160, tips[2]->y());
  EXPECT_EQ(2 * tips[0]->height() + 170, tips[0]->y());
  // A tip shown already is reused where it is, with the new folder.
  const QPoint place = tips[1]->pos();
  tips[1]->folder = room_->dir().AppendASCII("second");
  tips[1]->PopUp();
  EXPECT_EQ(place, tips[1]->pos());

  FileUrlCatcher catcher;
  QTest::mouseClick(tips[1]->findChild<QPushButton*>("save_btn"),
                    Qt::LeftButton);
  ASSERT_EQ(1, catcher.urls().size());
  EXPECT_EQ(QUrl::fromLocalFile(QString::fromStdString(
                room_->dir().AppendASCII("second").value())),
            catcher.urls().front());
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return !ConfOpenFolderTipDialog::Find(1);
  }));
  for (int kind : {0, 2})
    ConfOpenFolderTipDialog::Find(kind)->close();
  EXPECT_TRUE(PumpUntil([] {
    FlushDeletes();
    return !ConfOpenFolderTipDialog::Find(0) &&
           !ConfOpenFolderTipDialog::Find(2);
  }));
}

// The dialog's refusals leave the queue and the settings as they were; a
// start fills the queue, stores the choices and starts the tour: each
// step shows the next two videos in the two slots, views rise and fall,
// the sends during a step make one record, and a stop gives the cells
// back.
TEST_F(VideoInteractionRoomTest, TheRoundTourShowsTheVideosInTurn) {
  // The candidates are the accounts the data center keeps records of.
  for (const CameraTint& tint : kTints)
    center()->GetAccountInfo(tint.account);
  ConfSettingData* settings = center()->settings();
  settings->round_tour = ConfSettingData::RoundTour();
  settings->round_tour.window_count = 2;
  settings->round_tour.time_interval = 30;
  const ConfSettingData::RoundTour before = settings->round_tour;
  const auto unchanged = [&] {
    return center()->round_tour_queue().Count() == 0 &&
           settings->round_tour.window_count == before.window_count &&
           settings->round_tour.mode.owner.enable == before.mode.owner.enable &&
           !settings->round_tour.close_open_vidwo;
  };
  struct Refusal {
    const char* what;
    std::function<void(ConfVideoRoundTourSettingDialog*)> prepare;
    const char* box_text;
    const char* toast;
  } const kRefusals[] = {
      {"missing control",
       [](ConfVideoRoundTourSettingDialog* d) {
         delete d->findChild<QSpinBox*>("time_interval_spinbox");
       },
       "UI error!", nullptr},
      {"missing radio button",
       [](ConfVideoRoundTourSettingDialog* d) {
         delete d->video_group(ConfVideoRoundTourSettingDialog::kOwner)
             ->button(0);
       },
       "UI error!", nullptr},
      {"no window",
       [](ConfVideoRoundTourSettingDialog* d) {
         auto* count = d->findChild<QSpinBox*>("window_count_spinbox");
         count->setMinimum(0);
         count->setValue(0);
       },
       "Video round tour window count cannot be empty!", nullptr},
      {"one candidate",
       [](ConfVideoRoundTourSettingDialog* d) {
         for (int kind = 0; kind < 3; ++kind)
           d->account_group()->button(kind)->setChecked(kind == 2);
       },
       nullptr, "There's not enough video for the round tour!"},
  };
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    ConfVideoRoundTourSettingDialog dialog;
    refusal.prepare(&dialog);
    const size_t toasts = ShownToasts().size();
    const QString box =
        CloseMessageBoxDuring([&] { dialog.OnStartRoundTour(); });
    EXPECT_EQ(QString(refusal.box_text ? refusal.box_text : ""), box);
    if (refusal.toast) {
      ASSERT_EQ(toasts + 1, ShownToasts().size());
      EXPECT_EQ(refusal.toast, ShownToasts().back().text);
    }
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(nullptr, panel()->round_tour_timer());
  }

  // With one frame there is no screen row; an unchecked account box
  // disables its choices.
  ConfVideoRoundTourSettingDialog dialog;
  EXPECT_EQ(nullptr, dialog.findChild<QComboBox*>("screen_combo"));
  QAbstractButton* owner = dialog.account_group()->button(2);
  EXPECT_FALSE(owner->isChecked());
  EXPECT_FALSE(dialog.video_group(2)->button(0)->isEnabled());
  owner->click();
  EXPECT_TRUE(dialog.video_group(2)->button(1)->isEnabled());
  dialog.account_group()->button(1)->click();
  auto* windows = dialog.findChild<QSpinBox*>("window_count_spinbox");
  EXPECT_EQ(ConfVideoRoundTourSettingDialog::kDefaultMaxWindows,
            windows->maximum());
  EXPECT_TRUE(windows->wrapping());
  dialog.OnStartRoundTour();
  ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
  ASSERT_EQ(4, queue.Count());
  EXPECT_TRUE(settings->round_tour.close_open_vidwo);
  EXPECT_TRUE(settings->round_tour.mode.owner.enable);
  EXPECT_EQ(0, center()->round_tour_frame_index());
  ASSERT_NE(nullptr, panel()->round_tour_timer());
  EXPECT_TRUE(panel()->round_tour_timer()->isActive());

  // The queue's order is the records' (bob, carl, chair, dave).
  const auto tour_cells = [&] {
    std::vector<std::string> shown;
    for (ConfVideoWindowContainer* cell : panel()->VisibleCells()) {
      if (cell->kind() == ConfVideoWindowContainer::kTourSlot)
        shown.push_back(std::to_string(cell->tour_id()) + ":" +
                        cell->account());
    }
    return shown;
  };
  const auto uses = [&] {
    std::vector<int> counts;
    for (const CameraTint& tint : kTints)
      counts.push_back(queue.Find(tint.account, Cam(tint.account))->open_count);
    return counts;  // chair, bob, carl, dave
  };
  EXPECT_EQ((std::vector<std::string>{"0:bob", "1:carl"}), tour_cells());
  EXPECT_EQ((std::vector<int>{0, 1, 1, 0}), uses());
  EXPECT_TRUE(ShowsTint(panel()->VisibleCells()[0], "bob"));
  EXPECT_TRUE(ShowsTint(panel()->VisibleCells()[1], "carl"));
  ASSERT_TRUE(room_->WaitSubscribers("bob", 1));

  // As syncer: the slots' sends and one more during a step go out once.
  ASSERT_EQ(0, center()->business_wrapper()->business()->ApplySyncRight(true));
  ASSERT_TRUE(PumpUntil([&] {
    return center()->GetEngine()->GetConfSyncState().Get().syncer() == "chair";
  }));
  bool sent_once = false;
  const QMetaObject::Connection extra =
      QObject::connect(cc(), &ConfControlCenter::sig_RoundTourNext,
                       [&](int, std::string, vv::DeviceIdentity, int&) {
                         if (!sent_once)
                           cc()->SendSyncState();
                         sent_once = true;
                       });
  const size_t records =
      ServerEventsOf(testserver::kSyncLayoutAnswer, ServerEvent::kAnswered);
  cc()->RoundTourNext();
  EXPECT_EQ(0, center()->sync_deferral());
  EXPECT_TRUE(PumpUntil([&] {
    return ServerEventsOf(testserver::kSyncLayoutAnswer,
                          ServerEvent::kAnswered) == records + 1;
  }));
  QObject::disconnect(extra);
  EXPECT_EQ((std::vector<std::string>{"0:chair", "1:dave"}), tour_cells());
  EXPECT_EQ((std::vector<int>{1, 0, 0, 1}), uses());
  EXPECT_TRUE(ShowsTint(panel()->VisibleCells()[0], "chair"));
  EXPECT_TRUE(ShowsTint(panel()->VisibleCells()[1], "dave"));
  // The slot's last remote video is viewed no more.
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));
  EXPECT_TRUE(room_->WaitSubscribers("carl", 0));
  cc()->RoundTourNext();
  EXPECT_EQ((std::vector<std::string>{"0:bob", "1:carl"}), tour_cells());
  EXPECT_EQ((std::vector<int>{0, 1, 1, 0}), uses());
  ASSERT_EQ(0, center()->business_wrapper()->business()->ApplySyncRight(false));

  // A released slot followed by another leaves an empty cell in its place.
  ConfVideoWindowContainer* first = panel()->VisibleCells()[0];
  panel()->OnToolCloseVideo(first->GetID(), "bob",
                            vv::DeviceIdentity{Cam("bob")});
  ASSERT_GE(panel()->VisibleCells().size(), 2u);
  EXPECT_TRUE(panel()->VisibleCells()[0]->IsFlagged());
  EXPECT_EQ(ConfVideoWindowContainer::kTourSlot,
            panel()->VisibleCells()[1]->kind());
  EXPECT_EQ((std::vector<int>{0, 0, 1, 0}), uses());

  // The stop empties the queue and gives every slot back.
  cc()->ToggleVideoRoundTour();
  EXPECT_EQ(0, queue.Count());
  EXPECT_EQ(-1, center()->round_tour_frame_index());
  EXPECT_TRUE(tour_cells().empty());
  EXPECT_FALSE(panel()->round_tour_timer()->isActive());
  EXPECT_TRUE(room_->WaitSubscribers("carl", 0));
  // A tour asked for more windows than the layout takes gets what it takes.
  panel()->SetScreenLayout(16);
  settings->round_tour.window_count = 9;
  for (const CameraTint& tint : kTints)
    queue.Add(tint.account, Cam(tint.account));
  ConfVideoContainerPanel::SetRoundTourIntervalForTesting(-1);
  cc()->VideoRoundTour(0, true);
  EXPECT_EQ(30000, panel()->round_tour_timer()->interval());
  EXPECT_EQ(4u, tour_cells().size());
  cc()->VideoRoundTour(0, false);
  EXPECT_TRUE(tour_cells().empty());
}

// With the settings' "turn off open videos first" (what the dialog always
// stores) the tour closes the videos the area showed, so that the toured
// camera shows once, and reopens them when it stops; without it they stay.
TEST_F(VideoInteractionRoomTest, TheRoundTourShowsEachCameraOnce) {
  for (const CameraTint& tint : kTints)
    center()->GetAccountInfo(tint.account);
  ConfSettingData* settings = center()->settings();
  const ConfSettingData::RoundTour kept = settings->round_tour;
  struct Case {
    bool close_open;
    std::vector<std::string> touring;
  } const kCases[] = {
      {true, {"bob"}},
      {false, {"bob", "carl", "bob"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.close_open);
    Open("bob");
    Open("carl");
    ASSERT_EQ((std::vector<std::string>{"bob", "carl"}), Cells());
    ASSERT_TRUE(room_->WaitSubscribers("carl", 1));
    settings->round_tour.window_count = 1;
    settings->round_tour.close_open_vidwo = c.close_open;
    // Bob, an open camera, comes first.
    ConfVideoRoundTourQueue& queue = center()->round_tour_queue();
    for (const char* account : {"bob", "carl", "chair", "dave"})
      queue.Add(account, Cam(account));
    cc()->VideoRoundTour(0, true);
    std::vector<std::string> shown;
    for (const std::string& account : Cells()) {
      if (account != "-")
        shown.push_back(account);
    }
    EXPECT_EQ(c.touring, shown);
    ConfVideoWindowContainer* slot = nullptr;
    for (ConfVideoWindowContainer* cell : panel()->VisibleCells()) {
      if (cell->kind() == ConfVideoWindowContainer::kTourSlot)
        slot = cell;
    }
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ("bob", slot->account());
    EXPECT_TRUE(ShowsTint(slot, "bob"));
    if (c.close_open) {
      // Carl's camera is watched no more while the tour runs.
      EXPECT_TRUE(room_->WaitSubscribers("carl", 0));
      EXPECT_EQ(2u, panel()->set_aside_list().size());
    } else {
      EXPECT_TRUE(panel()->set_aside_list().empty());
    }

    cc()->VideoRoundTour(0, false);
    EXPECT_EQ((std::vector<std::string>{"bob", "carl"}), Cells());
    EXPECT_TRUE(panel()->set_aside_list().empty());
    EXPECT_TRUE(ShowsTint(CellOf("carl"), "carl"));
    EXPECT_TRUE(room_->WaitSubscribers("carl", 1));
    for (const CameraTint& tint : kTints)
      cc()->CloseAccountVideos(tint.account);
    ASSERT_TRUE(panel()->waiting_list().empty());
  }
  settings->round_tour = kept;
}

// The speaker's main video comes into the cell the settings name; shown
// already, it only moves there; the levels reach the cells and the
// listeners; while another account synchronises nothing moves.
TEST_F(VideoInteractionRoomTest, VoiceStimulationBringsTheSpeakerIn) {
  ConfSettingData* settings = center()->settings();
  settings->audio.stimulation.window_index = 3;
  // The voice module's own level reports stay out of the test.
  center()->audio_wrapper()->RemoveObserver(cc());
  Open("chair");
  Open("carl");
  ASSERT_EQ((std::vector<std::string>{"chair", "carl"}), Cells());
  const auto shown = [&] {
    std::vector<std::string> cells = Cells();
    cells.erase(std::remove(cells.begin(), cells.end(), "-"), cells.end());
    return cells;
  };
  std::vector<std::string> opened;
  std::vector<std::string> levels;
  const QMetaObject::Connection open =
      QObject::connect(cc(), &ConfControlCenter::sig_OpenVideoDevice,
                       [&](std::string account, vv::DeviceIdentity, int) {
                         opened.push_back(account);
                       });
  const QMetaObject::Connection level = QObject::connect(
      cc(), &ConfControlCenter::sig_UpdateVoiceSignalLevel,
      [&](std::string account, uint32_t value) {
        levels.push_back(account + "=" + std::to_string(value));
      });
  const ConfAudioWrapper::Levels heard = {
      {"bob", 5}, {"carl", 3}, {"nobody", 9}, {"", 2}};
  cc()->OnVoiceSignalLevel("bob", heard);
  EXPECT_EQ((std::vector<std::string>{"chair", "carl", "bob"}), shown());
  EXPECT_EQ("bob", Cells()[2]);
  EXPECT_EQ((std::vector<std::string>{"bob"}), opened);
  EXPECT_EQ((std::vector<std::string>{"bob=5", "carl=3"}), levels);
  EXPECT_EQ(3, CellOf("carl")->GetSoundbandLevel());
  // The levels went out before the speaker's cell was opened.
  EXPECT_EQ(0, CellOf("bob")->GetSoundbandLevel());
  EXPECT_TRUE(room_->WaitSubscribers("bob", 1));

  // Shown already: only the move.
  panel()->root()->MoveChildren({{CellOf("bob"), 0}});
  ASSERT_EQ("bob", Cells()[0]);
  opened.clear();
  cc()->OnVoiceSignalLevel("bob", heard);
  EXPECT_EQ("bob", Cells()[2]);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(5, CellOf("bob")->GetSoundbandLevel());
  // No speaker: levels only, one signal per known account.
  panel()->root()->MoveChildren({{CellOf("bob"), 0}});
  levels.clear();
  cc()->OnVoiceSignalLevel("", {{"bob", 7}, {"mallory", 4}});
  EXPECT_EQ("bob", Cells()[0]);
  EXPECT_EQ((std::vector<std::string>{"bob=7"}), levels);
  EXPECT_EQ(7, CellOf("bob")->GetSoundbandLevel());

  // While carl synchronises the room, only carl moves videos.
  ASSERT_EQ(0, cc()->AuthorizeSync("carl", true));
  ASSERT_TRUE(PumpUntil([&] {
    return center()->GetEngine()->GetConfSyncState().Get().syncer() == "carl";
  }));
  cc()->OnVoiceSignalLevel("bob", heard);
  EXPECT_EQ("bob", Cells()[0]);
  ASSERT_EQ(0, cc()->AuthorizeSync("carl", false));
  ASSERT_TRUE(PumpUntil([&] {
    return !center()->GetEngine()->GetConfSyncState().Get().syncing();
  }));
  // Off at 0; the picture-in-picture layout has only its two places.
  settings->audio.stimulation.window_index = 0;
  cc()->OnVoiceSignalLevel("bob", heard);
  EXPECT_EQ("bob", Cells()[0]);
  settings->audio.stimulation.window_index = 3;
  panel()->SetScreenLayout(6);
  cc()->OnVoiceSignalLevel("bob", heard);
  EXPECT_EQ(2u, panel()->VisibleCells().size());
  QObject::disconnect(open);
  QObject::disconnect(level);
  settings->audio.stimulation.window_index = 0;
  center()->audio_wrapper()->AddObserver(cc());
}

// A peer that really speaks: bob sends a tone file as his microphone and is
// granted the speech; chair's voice module names him the speaker, and his
// main video comes into the cell the settings name, showing his camera.
TEST_F(VideoInteractionRoomTest, VoiceStimulationFollowsASpeakingPeer) {
  ConfSettingData* settings = center()->settings();
  settings->audio.stimulation.window_index = 3;
  Open("chair");
  Open("carl");
  ASSERT_EQ((std::vector<std::string>{"chair", "carl"}), Cells());
  std::vector<std::string> opened;
  const QMetaObject::Connection open =
      QObject::connect(cc(), &ConfControlCenter::sig_OpenVideoDevice,
                       [&](std::string account, vv::DeviceIdentity, int) {
                         opened.push_back(account);
                       });
  const base::FilePath tone = room_->dir().AppendASCII("bob_tone.wav");
  ASSERT_TRUE(vv::test::WriteToneWave(tone.value(), 1000, -6, 48000, 1, 2.0));
  std::string error;
  // A steady tone is what noise suppression and voice detection take away:
  // bob sends his file as it is.
  ASSERT_TRUE(room_->PeerStep("bob",
                              {{"op", "voice_processing"},
                               {"echo", false},
                               {"noise", false},
                               {"gain", false},
                               {"high_pass", false},
                               {"vad", false}},
                              &error))
      << error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "microphone_file"}, {"file", tone.value()}}, &error))
      << error;
  ASSERT_TRUE(
      room_->PeerStep("bob", {{"op", "apply_speak"}, {"apply", true}}, &error))
      << error;
  Business* business = center()->business_wrapper()->business();
  ASSERT_EQ(0, business->AuthorizeSpeak("bob", true));
  EXPECT_TRUE(PumpUntil(
      [&] {
        const std::vector<std::string> cells = Cells();
        return cells.size() > 2 && cells[2] == "bob";
      },
      base::TimeDelta::FromSeconds(60)));
  // Opened once, however many level reports name him afterwards.
  EXPECT_EQ((std::vector<std::string>{"bob"}), opened);
  EXPECT_EQ("chair", Cells()[0]);
  EXPECT_EQ("carl", Cells()[1]);
  ConfVideoWindowContainer* cell = CellOf("bob");
  ASSERT_NE(nullptr, cell);
  EXPECT_TRUE(ShowsTint(cell, "bob"));
  // His speech ends with the test.
  settings->audio.stimulation.window_index = 0;
  QObject::disconnect(open);
  EXPECT_TRUE(
      room_->PeerStep("bob", {{"op", "apply_speak"}, {"apply", false}}, &error))
      << error;
  EXPECT_TRUE(room_->PeerStep(
      "bob", {{"op", "microphone_file"}, {"stop", true}}, &error))
      << error;
  EXPECT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> bob = center()->FindAttendee("bob");
    return bob && ((*bob)->flags() &
                   (kAttendeeSpeaking | kAttendeeApplyingSpeak)) == 0;
  }));
}

// External devices and camera control: a missing setting, entry or kind is
// -2000 before any module is asked; a stored serial line whose port does
// not exist is taken under control at once (the port's failure comes
// later, through the control's callback) and its type told to the room;
// closing the control tells the room and forgets the setting when asked;
// the external device module's refusals come back and nothing is stored.
TEST_F(VideoInteractionRoomTest, ExternalDevicesAndCameraControl) {
  ConfSettingData* settings = center()->settings();
  const base::FilePath file = center()->folders()->user_settings_file();
  ASSERT_TRUE(settings->Save());
  // Dates the file back, so that any save shows.
  const auto age = [&] {
    struct utimbuf old = {1000000000, 1000000000};
    ASSERT_EQ(0, utime(file.value().c_str(), &old));
  };
  const auto saved = [&] {
    struct stat info = {};
    stat(file.value().c_str(), &info);
    return info.st_mtime != 1000000000;
  };
  const vv::DeviceIdentity camera{Cam("chair")};
  const size_t published = ServerEventsOf(767, ServerEvent::kReceived);
  // A local camera without serial setting, a kind without control, a
  // network camera without entry.
  EXPECT_EQ(-2000, cc()->OpenPtzControl(camera, true));
  EXPECT_EQ(-2000, cc()->OpenPtzControl(vv::DeviceIdentity{0x10001u}, false));
  EXPECT_EQ(-2000, cc()->OpenPtzControl(vv::DeviceIdentity{0x20007u}, false));
  EXPECT_EQ(published, ServerEventsOf(767, ServerEvent::kReceived));
  // With a serial setting the camera-control module makes the controller;
  // the stored line names no port, which the serial layer refuses.
  PtzSerialSetting* serial = center()->GetPtzSerialSetting(camera.value, true);
  ASSERT_NE(serial, nullptr);
  EXPECT_EQ(2, serial->protocol);
  EXPECT_EQ(9600, serial->baud_rate);
  EXPECT_EQ("", serial->com_port);
  EXPECT_EQ(0, cc()->OpenPtzControl(camera, true));
  EXPECT_EQ(-1, cc()->OpenPtzControl(camera, true));  // under control already
  EXPECT_EQ(0, cc()->PtzStartMove(camera, 1, {3, 4}));
  EXPECT_EQ(0, cc()->PtzStartZoom(camera, true, 2));
  EXPECT_EQ(0, cc()->PtzStartZoom(camera, false, 2));
  EXPECT_EQ(0, cc()->PtzStop(camera));
  EXPECT_TRUE(PumpUntil([&] {
    return ServerEventsOf(767, ServerEvent::kReceived) == published + 1;
  }));
  // Closing publishes "no control" and, forgetting, drops the setting.
  age();
  cc()->ClosePtzControl(camera, false);
  EXPECT_NE(nullptr, center()->GetPtzSerialSetting(camera.value, false));
  EXPECT_FALSE(saved());
  cc()->ClosePtzControl(camera, true);
  EXPECT_EQ(nullptr, center()->GetPtzSerialSetting(camera.value, false));
  EXPECT_TRUE(saved());
  EXPECT_TRUE(PumpUntil([&] {
    return ServerEventsOf(767, ServerEvent::kReceived) == published + 3;
  }));
  EXPECT_EQ(-1, cc()->PtzStop(camera));
  const std::optional<conf::ConfAttendee> own =
      room_->server()->FindAttendee("chair");
  ASSERT_TRUE(own);
  for (const VideoDeviceState& state : own->video_devices()) {
    if (state.device_id() == camera.value) {
      EXPECT_EQ(0u, (state.flags() >> 16) & 7u);
    }
  }

  // Sound of a network camera: the same value saves nothing, a change is
  // kept; the module's refusal of a volume keeps nothing.
  ExternalDeviceEntry* entry = center()->NewExternalDevice(1);
  ASSERT_NE(entry, nullptr);
  entry->device_number = 7;
  age();
  cc()->SetExternalDeviceAudio(entry, entry->disable_audio);
  EXPECT_FALSE(saved());
  cc()->SetExternalDeviceAudio(entry, !entry->disable_audio);
  EXPECT_TRUE(saved());
  EXPECT_FALSE(entry->disable_audio);
  age();
  EXPECT_EQ(-1, cc()->SetExternalDeviceVolume(entry, 30));
  EXPECT_EQ(100, entry->audio_volume);
  EXPECT_FALSE(saved());
  entry->type = 3;
  EXPECT_EQ(-2000, cc()->SetExternalDeviceVolume(entry, 30));
  entry->type = 1;
  EXPECT_EQ(entry, center()->FindExternalDevice(1, 0x20007u));
  EXPECT_EQ(nullptr, center()->FindExternalDevice(2, 0x20007u));
  // Without camera control the network camera opens none.
  EXPECT_EQ(-2000, cc()->OpenPtzControl(vv::DeviceIdentity{0x20007u}, true));

  // Removal says so and saves.
  std::vector<int> removed;
  const QMetaObject::Connection web =
      QObject::connect(cc(), &ConfControlCenter::sig_RemoveWebCameraDevice,
                       [&](int id) { removed.push_back(id); });
  age();
  cc()->RemoveWebCameraDevice(entry->id);
  EXPECT_TRUE(saved());
  EXPECT_EQ(nullptr, center()->FindExternalDevice(1, 0x20007u));
  QObject::disconnect(web);
  ASSERT_EQ(1u, removed.size());

  // A virtual file camera's copy goes with it; a file elsewhere that its
  // entry names stays.
  const base::FilePath copies =
      center()->folders()->GetVirtualCameraFileDir(base::FilePath()).DirName();
  const base::FilePath copy = copies.AppendASCII("copy.mp4");
  const base::FilePath elsewhere = room_->dir().AppendASCII("mine.mp4");
  ASSERT_TRUE(base::WriteFile(copy, "x"));
  ASSERT_TRUE(base::WriteFile(elsewhere, "x"));
  VirtualFileCameraEntry* ours = center()->NewVirtualCamera();
  ours->path = QString::fromStdString(copy.value());
  VirtualFileCameraEntry* theirs = center()->NewVirtualCamera();
  theirs->path = QString::fromStdString(elsewhere.value());
  cc()->RemoveVirtualFileCameraDevice(ours->id);
  cc()->RemoveVirtualFileCameraDevice(theirs->id);
  EXPECT_FALSE(base::PathExists(copy));
  EXPECT_TRUE(base::PathExists(elsewhere));
  EXPECT_TRUE(settings->virtual_camera.file_list.empty());
}

// The host's cells as this follower applies them, bounded by what the
// layout takes: a record equal to the area changes nothing, a video the
// host lacks leaves an empty cell in its place, the host's cells come in
// their places and count, and a record from another client cannot make
// the area grow without end.
TEST_F(VideoInteractionRoomTest, TheHostsCellsAreFollowed) {
  using OpenVideos =
      google::protobuf::RepeatedPtrField<ConfSyncState_OpenVideoDevice>;
  const auto list = [](std::vector<std::pair<uint32_t, std::string>> cells) {
    OpenVideos videos;
    for (const auto& [index, account] : cells) {
      ConfSyncState_OpenVideoDevice* entry = videos.Add();
      entry->set_cell_index(index);
      entry->set_account(account);
      entry->set_device_id(Cam(account));
      entry->set_tour_index(-1);
    }
    return videos;
  };
  std::vector<std::string> heard;
  const QMetaObject::Connection open =
      QObject::connect(cc(), &ConfControlCenter::sig_OpenVideoDevice,
                       [&](std::string account, vv::DeviceIdentity, int) {
                         heard.push_back("open " + account);
                       });
  const QMetaObject::Connection close =
      QObject::connect(cc(), &ConfControlCenter::sig_CloseVideoDevice,
                       [&](std::string account, vv::DeviceIdentity, int) {
                         heard.push_back("close " + account);
                       });
  panel()->SetScreenLayout(16);
  Open("chair");
  Open("bob");
  ASSERT_EQ((std::vector<std::string>{"chair", "bob", "-", "-"}), Cells());
  const std::vector<ConfVideoWindowContainer*> before = panel()->VisibleCells();
  heard.clear();
  // Equal: nothing opens, closes or moves.
  panel()->ApplySyncPositions(list({{0, "chair"}, {1, "bob"}}), 4);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(before, panel()->VisibleCells());
  // A video the host does not show: its cell stays, empty, without
  // renderer, and its view is given back.
  panel()->ApplySyncPositions(list({{0, "chair"}}), 4);
  EXPECT_EQ((std::vector<std::string>{"close bob"}), heard);
  EXPECT_EQ((std::vector<std::string>{"chair", "-", "-", "-"}), Cells());
  EXPECT_EQ(nullptr, panel()->VisibleCells()[1]->renderer());
  EXPECT_TRUE(room_->WaitSubscribers("bob", 0));
  EXPECT_TRUE(panel()->waiting_list().empty());
  // The host's videos in their cells; a second entry for a place loses.
  heard.clear();
  panel()->ApplySyncPositions(
      list({{3, "bob"}, {1, "carl"}, {0, "dave"}, {0, "chair"}}), 4);
  EXPECT_EQ((std::vector<std::string>{"dave", "carl", "chair", "bob"}),
            Cells());
  EXPECT_EQ(ConfVideoWindowContainer::kOriginSync, CellOf("bob")->origin());
  EXPECT_TRUE(ShowsTint(CellOf("dave"), "dave"));

  // Following layout: as many cells as the host's area has.
  panel()->SetScreenLayout(13);
  panel()->ApplySyncPositions(list({{0, "bob"}, {4, "carl"}}), 9);
  ASSERT_EQ(9u, Cells().size());
  EXPECT_EQ("bob", Cells()[0]);
  EXPECT_EQ("carl", Cells()[4]);
  EXPECT_EQ(nullptr, CellOf("chair"));
  // Another client's numbers are bounded by what the layout takes.
  OpenVideos flood = list({{1000000, "bob"}, {24, "carl"}});
  for (int i = 0; i < 1000; ++i)
    *flood.Add() = flood.Get(1);
  panel()->ApplySyncPositions(flood, 1000000000u);
  EXPECT_EQ(25u, Cells().size());
  EXPECT_EQ("carl", Cells()[24]);
  EXPECT_EQ(nullptr, CellOf("bob"));
  // Accounts that are not attendees open nothing.
  OpenVideos strangers;
  ConfSyncState_OpenVideoDevice* stranger = strangers.Add();
  stranger->set_account("mallory");
  stranger->set_device_id(Cam("bob"));
  panel()->ApplySyncPositions(strangers, 1);
  EXPECT_EQ(nullptr, CellOf("mallory"));
  // The picture-in-picture layout rebuilds its two places.
  panel()->SetScreenLayout(6);
  panel()->ApplySyncPositions(list({{0, "chair"}, {1, "bob"}}), 2);
  panel()->ApplySyncPositions(list({{0, "bob"}, {1, "chair"}}), 2);
  EXPECT_EQ((std::vector<std::string>{"bob", "chair"}), Cells());
  QObject::disconnect(open);
  QObject::disconnect(close);
}

// The host's popped-out windows as this follower applies them: missing ones
// open (not full screen) and are placed, scaled from the host's screen;
// ones the host lacks close; at most 16 open from one record.
TEST_F(VideoInteractionRoomTest, TheHostsPoppedOutWindowsAreFollowed) {
  using Popups =
      google::protobuf::RepeatedPtrField<ConfSyncState_PopupVideoDevice>;
  google::protobuf::RepeatedPtrField<ConfSyncState_ScreenSize> screens;
  ConfSyncState_ScreenSize* host_screen = screens.Add();
  host_screen->set_index(0);
  host_screen->set_width(1920);
  host_screen->set_height(1080);
  panel()->PopupVideo("carl", Cam("carl"), false);
  Popups popups;
  ConfSyncState_PopupVideoDevice* bob = popups.Add();
  bob->set_account("bob");
  bob->set_device_id(Cam("bob"));
  bob->mutable_position()->set_x(96);
  bob->mutable_position()->set_y(108);
  bob->mutable_position()->set_width(480);
  bob->mutable_position()->set_height(270);
  ConfSyncState_PopupVideoDevice* stranger = popups.Add();
  stranger->set_account("mallory");
  stranger->set_device_id(Cam("bob"));
  panel()->ApplySyncPopupVideos(popups, screens);
  EXPECT_EQ(nullptr, panel()->FindPopupVideoWindow("carl", Cam("carl")));
  ConfPopupVideoWindow* window =
      panel()->FindPopupVideoWindow("bob", Cam("bob"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(1u, panel()->popup_windows().size());
  EXPECT_FALSE(window->isFullScreen());
  EXPECT_EQ(MapSyncPosition(96, 108, 480, 270, 1920, 1080,
                            QGuiApplication::primaryScreen()),
            window->geometry());
  // The same record again keeps the window.
  panel()->ApplySyncPopupVideos(popups, screens);
  EXPECT_EQ(window, panel()->FindPopupVideoWindow("bob", Cam("bob")));
  // Without the host's screen the window is not placed.
  window->setGeometry(10, 10, 300, 200);
  panel()->ApplySyncPopupVideos(popups, {});
  EXPECT_EQ(QRect(10, 10, 300, 200), window->geometry());

  // Forty tour windows in a record: sixteen open.
  Popups flood;
  for (int i = 0; i < 40; ++i) {
    ConfSyncState_PopupVideoDevice* tour = flood.Add();
    tour->set_account("dave");
    tour->set_device_id(Cam("dave"));
    tour->set_cell_kind(1);
    tour->set_tour_index(i);
  }
  panel()->ApplySyncPopupVideos(flood, screens);
  EXPECT_EQ(16u, panel()->popup_windows().size());
  EXPECT_EQ(nullptr, panel()->FindPopupVideoWindow("bob", Cam("bob")));
  EXPECT_NE(nullptr, panel()->FindPopupTourWindow(15));
  EXPECT_EQ(nullptr, panel()->FindPopupTourWindow(16));
  // An empty record closes them all.
  panel()->ApplySyncPopupVideos({}, screens);
  EXPECT_TRUE(panel()->popup_windows().empty());
  FlushDeletes();
  EXPECT_TRUE(room_->WaitSubscribers("dave", 0));
}

// While a keynote speaker synchronises the room the tour is blocked: the
// toggle warns and starts nothing, and a running tour is stopped with a
// prompt. (Last: it leaves bob keynote speaker and syncer for a while.)
TEST_F(VideoInteractionRoomTest, ZTheRoomsSynchronisationBlocksTheTour) {
  for (const CameraTint& tint : kTints)
    center()->round_tour_queue().Add(tint.account, Cam(tint.account));
  center()->settings()->round_tour.window_count = 2;
  cc()->VideoRoundTour(0, true);
  ASSERT_EQ(2u, panel()->VisibleCells().size());
  std::string error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_keynote_speaker"}, {"apply", true}}, &error))
      << error;
  ASSERT_EQ(0, cc()->AuthorizeKeynoteSpeaker("bob", true));
  // The grant's answer gives bob's record the role; the keynote mode alone
  // proves nothing, since bob's application already turned it on. Bob
  // applies for the sync right only then: as an applicant he would only
  // queue for it.
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    std::optional<QConfAttendee> bob = center()->FindAttendee("bob");
    return state && state->IsKeynoteMode() && bob &&
           ((*bob)->flags() & kAttendeeKeynoteSpeaker) != 0;
  }));
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_sync_right"}, {"apply", true}}, &error))
      << error;
  ASSERT_TRUE(PumpUntil([&] {
    return center()->GetEngine()->GetConfSyncState().Get().syncer() == "bob";
  }));
  EXPECT_FALSE(cc()->IsRoundTourUnblocked());
  CloseNotices();
  cc()->CheckRoundTourWithSpeakers();
  EXPECT_EQ(0, center()->round_tour_queue().Count());
  EXPECT_EQ(-1, center()->round_tour_frame_index());
  for (ConfVideoWindowContainer* cell : panel()->VisibleCells())
    EXPECT_NE(ConfVideoWindowContainer::kTourSlot, cell->kind());
  ASSERT_EQ(1u, ShownPrompts().size());
  EXPECT_EQ("Prompt", ShownPrompts()[0].title);
  EXPECT_EQ(
      "There are speakers in the current meeting room. The system "
      "automatically turns off your video tour.",
      ShownPrompts()[0].text);
  CloseNotices();
  cc()->ToggleVideoRoundTour();
  EXPECT_FALSE(ConfControlCenter::IsRoundTourDialogOpen());
  EXPECT_EQ(0, center()->round_tour_queue().Count());
  ASSERT_EQ(1u, ShownPrompts().size());
  EXPECT_EQ("Warning", ShownPrompts()[0].title);
  EXPECT_EQ(
      "The current conference room is being synchronized, unable to "
      "video round tour.",
      ShownPrompts()[0].text);
  // Once slid in it closes after 5000 ms.
  EXPECT_TRUE(PumpUntil([] {
    return !ShownPrompts().empty() && ShownPrompts()[0].auto_close_ms == 5000;
  }));
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_sync_right"}, {"apply", false}}, &error))
      << error;
  ASSERT_EQ(0, cc()->AuthorizeKeynoteSpeaker("bob", false));
}

TEST_F(VideoInteractionRoomTest, ASourcesVolumeReachesItsDeviceAsAFraction) {
  struct Case {
    const char* name;
    int type;
  } const kCases[] = {
      {"a network stream", EXTERNAL_DEVICE_NETWORK_STREAM},
      {"a web camera", EXTERNAL_DEVICE_NETWORK_CAMERA},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExternalDeviceEntry* entry = center()->NewExternalDevice(c.type);
    ASSERT_NE(entry, nullptr);
    entry->name = "Lobby";
    // Nobody sends to this port: the source is opened and waits.
    const std::string silent = "udp://127.0.0.1:9";
    std::function<double()> volume;
    std::function<size_t()> count;
    if (c.type == EXTERNAL_DEVICE_NETWORK_STREAM) {
      entry->url = silent;
      ASSERT_TRUE(center()->OpenNetworkStreaming(entry));
      auto* module = dynamic_cast<IPStreamModule*>(
          SharedData::Instance()->module(HubModuleKind::kIPStream));
      ASSERT_NE(module, nullptr);
      vv::IPStreamInterface* device = module->stream(entry->device_number);
      ASSERT_NE(device, nullptr);
      volume = [device] { return device->GetVolume(); };
      count = [module] { return module->stream_count(); };
    } else {
      entry->camera_info.name = "Lobby";
      entry->camera_info.entry = {"127.0.0.1", 9};
      IPCameraProfile profile;
      profile.main_stream_url = silent;
      entry->camera_info.profiles = {profile};
      entry->channel_index = 0;
      entry->main_stream = true;
      ASSERT_TRUE(center()->OpenWebCamera(entry));
      auto* module = dynamic_cast<IPCameraModule*>(
          SharedData::Instance()->module(HubModuleKind::kIPCamera));
      ASSERT_NE(module, nullptr);
      vv::IPCameraInterface* device = module->camera(entry->device_number);
      ASSERT_NE(device, nullptr);
      volume = [device] { return device->GetVolume(); };
      count = [module] { return module->camera_count(); };
    }
    EXPECT_EQ(0, cc()->SetExternalDeviceVolume(entry, 50));
    EXPECT_EQ(50, entry->audio_volume);
    EXPECT_DOUBLE_EQ(0.5, volume());
    EXPECT_EQ(0, cc()->SetExternalDeviceVolume(entry, 100));
    EXPECT_DOUBLE_EQ(1.0, volume());
    center()->RemoveExternalDevice(entry->id);
    EXPECT_EQ(count(), 0u);
  }
}

// "Send" of a video's snapshot hands the picture to the whiteboard, which
// opens it as a new picture document of the room; without the whiteboard
// window the send says it failed, with the whiteboard's error code.
TEST_F(VideoInteractionRoomTest, ASnapshotSentToTheWhiteboardOpensAsADocument) {
  Open("bob");
  const QString failure =
      QStringLiteral("Video screenshot send to whiteboard failure! ");
  auto failures = [&] {
    size_t count = 0;
    for (const ShownToast& toast : ShownToasts())
      count += toast.text.startsWith(failure) ? 1 : 0;
    return count;
  };
  const size_t failed = failures();
  cc()->VideoSnapshotToWhiteboard(0, "bob", vv::DeviceIdentity{Cam("bob")});
  ASSERT_TRUE(PumpUntil([&] { return failures() == failed + 1; }));

  ScopedConfWindowMaker<ConfWindow::kWhiteboard> whiteboard(
      &MakeWhiteboardWindow);
  ASSERT_TRUE(center()->CreateWhiteboardWindow());
  wb::IWBClient* engine = nullptr;
  // A document opens only once the whiteboard reaches the room's
  // whiteboard server.
  ASSERT_TRUE(PumpUntil([&] {
    WbDataCenter* whiteboard = WbDataCenter::GetInstance(false);
    WhiteboardWrapper* wrapper = whiteboard ? whiteboard->wrapper() : nullptr;
    engine = wrapper ? wrapper->engine() : nullptr;
    return engine && engine->IsConnected();
  }));
  const wb::IWBDoc* before = engine->GetActiveDocument();
  cc()->VideoSnapshotToWhiteboard(0, "bob", vv::DeviceIdentity{Cam("bob")});
  // A picture document (kind 2) of one page, its picture arrived.
  ASSERT_TRUE(PumpUntil([&] {
    const wb::IWBDoc* doc = engine->GetActiveDocument();
    return doc && doc != before && doc->GetKind() == 2 &&
           doc->GetPageCount() == 1 && doc->IsReady();
  }));
  EXPECT_EQ(failures(), failed + 1);
}

}  // namespace
}  // namespace conf
