// The participants window and the automatic video on a real X server
// (one 1280 x 720 screen under openbox), on Qt's xcb platform, with the
// program's own start: the participants window made before the primary
// frame, which docks it, and the conference entered through the control
// center. Chair hosts a free-speech room; bob and carl enter with cameras
// of their own tints and apply for speech. Framebuffer grabs show their
// videos in the primary frame's cells, the docked rows with the speaking
// icon of a speaker, and the popped-out window as a window of its own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "tests/xvfb/xvfb_environment.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {

// The X server and its window manager, made before the Qt application.
extern const XvfbEnvironment* const kParticipantsDisplay;
const XvfbEnvironment* const kParticipantsDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

namespace {

constexpr uint32_t kSpeakFlag = 1u << 1;
constexpr double kChromaSlack = 20;

QImage GrabScreen(const QRect& global) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
      .toImage();
}

class ParticipantsScreenTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (kParticipantsDisplay->display().empty()) {
      error_ = "no X server";
      return;
    }
    room_ = new VideoAreaRoom(0);
    room_->set_free_speech(true);
    if (!room_->Start(&error_))
      return;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallParticipantsWindowMaker(true);
    ConfDataCenter* center = room_->center();
    // The program's start: the entry dialog's own record, the side window,
    // the primary frame, then the entry.
    center->GetAccountInfo("chair");
    if (!center->CreateParticipantsWindow()) {
      error_ = "no participants window";
      return;
    }
    frame_ = static_cast<ConfMainframe*>(center->CreateMainframe(0));
    if (!frame_) {
      error_ = "no primary frame";
      return;
    }
    frame_->setGeometry(0, 0, 1280, 720);
    frame_->show();
    if (!QTest::qWaitForWindowExposed(frame_, 10000)) {
      error_ = "the frame was not shown";
      return;
    }
    center->control_center()->EnterConference(true);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error_))
      return;
    started_ = true;
  }
  static void TearDownTestSuite() {
    // Deleted, not closed: closing the frame in a room asks whether to
    // leave. The docked side window goes with it.
    delete frame_;
    frame_ = nullptr;
    delete ConfParticipantsWindow::GetInstance(false);
    InstallParticipantsWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
  }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  static ConfParticipantsWindow* window() {
    return ConfParticipantsWindow::GetInstance(false);
  }
  static ConfVideoContainerPanel* panel() {
    return dynamic_cast<ConfVideoContainerPanel*>(frame_->video_area());
  }
  static ConfVideoWindowContainer* CellOf(const std::string& account) {
    for (ConfVideoWindowContainer* cell : panel()->VisibleCells()) {
      if (cell->account() == account &&
          cell->device() == room_->CameraOf(account))
        return cell;
    }
    return nullptr;
  }
  static bool Speaks(const std::string& account) {
    const std::optional<QConfAttendee> attendee =
        center()->FindAttendee(account);
    return attendee && (attendee->Get().flags() & kSpeakFlag);
  }
  static bool ApplyForSpeech(const std::string& account) {
    std::string error;
    if (!room_->PeerStep(account, {{"op", "apply_speak"}, {"apply", true}},
                         &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return PumpUntil([&] { return Speaks(account); });
  }
  // The cell's picture on the framebuffer has the camera's tint.
  static ChromaReading CellReading(const CameraTint& tint) {
    ConfVideoWindowContainer* cell = CellOf(tint.account);
    if (!cell)
      return ChromaReading{};
    const gfx::Rect b = cell->GetBounds();
    const QPoint origin = panel()->mapToGlobal(QPoint(b.x(), b.y()));
    const QImage image =
        GrabScreen(QRect(origin.x(), origin.y(), b.width(), b.height()));
    return CentralChroma(image, image.rect(), tint.u, tint.v);
  }

  static VideoAreaRoom* room_;
  static ConfMainframe* frame_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* ParticipantsScreenTest::room_ = nullptr;
ConfMainframe* ParticipantsScreenTest::frame_ = nullptr;
bool ParticipantsScreenTest::started_ = false;
std::string ParticipantsScreenTest::error_;

TEST_F(ParticipantsScreenTest, SpeakersVideosOpenByThemselvesAndCloseAgain) {
  ConfSettingData::General& general = center()->settings()->general;
  ASSERT_EQ(0, general.preview_owner_video_type);
  ASSERT_EQ(1, general.preview_speaker_video_type);
  ASSERT_EQ(1, general.close_speaker_video_type);
  ASSERT_TRUE(ApplyForSpeech("bob"));
  ASSERT_TRUE(ApplyForSpeech("carl"));
  for (const CameraTint& tint : {VideoAreaRoom::kBob, VideoAreaRoom::kCarl}) {
    ChromaReading reading;
    EXPECT_TRUE(PumpUntil([&] {
      reading = CellReading(tint);
      return CellOf(tint.account) && reading.Matches(kChromaSlack);
    })) << tint.account
        << ": " << reading.ToString();
    ConfVideoWindowContainer* cell = CellOf(tint.account);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(ConfVideoWindowContainer::kOriginAutomatic, cell->origin());
  }
  // The host takes bob's speech away: his cell goes, carl's stays.
  ASSERT_EQ(0, cc()->AuthorizeSpeak("bob", false));
  EXPECT_TRUE(PumpUntil([] { return !CellOf("bob"); }));
  EXPECT_NE(nullptr, CellOf("carl"));
}

TEST_F(ParticipantsScreenTest, TheDockedRowsShowTheAttendeesAndTheSpeaker) {
  // Carl speaks, bob does not.
  if (!Speaks("carl"))
    ASSERT_TRUE(ApplyForSpeech("carl"));
  if (Speaks("bob")) {
    ASSERT_EQ(0, cc()->AuthorizeSpeak("bob", false));
    ASSERT_TRUE(PumpUntil([] { return !Speaks("bob"); }));
  }
  ConfParticipantsWindow* side = window();
  ASSERT_NE(nullptr, side);
  ConfFunctionPanel* function_panel = frame_->workspace()->function_panel();
  ASSERT_TRUE(function_panel->isAncestorOf(side)) << "docked";
  ASSERT_TRUE(function_panel->button(ConfFunctionPanel::kParticipantsButton)
                  ->isEnabled());
  ConfParticipantsTree* tree = side->participants_tree();
  ASSERT_TRUE(
      PumpUntil([&] { return tree->isVisible() && tree->row_count() == 3; }));
  // Chair (administrator), then the speaker, then the others.
  EXPECT_EQ((std::vector<std::string>{"chair", "carl", "bob"}),
            tree->ShownAccounts());
  const QRect column(function_panel->mapToGlobal(QPoint(0, 0)),
                     function_panel->size());
  EXPECT_EQ(ConfMainframeWorkspace::kRightWidth, column.width());
  std::vector<QRect> rows;
  const std::vector<std::string> shown = tree->ShownAccounts();
  for (int row = 0; row < 3; ++row) {
    const QModelIndex index = tree->model()->index(row, 0);
    const QRect local = tree->visualRect(index);
    rows.emplace_back(tree->viewport()->mapToGlobal(local.topLeft()),
                      local.size());
    EXPECT_EQ(ConfParticipantsTreeDelegate::kRowHeight, local.height());
    EXPECT_TRUE(column.contains(rows.back())) << shown[row];
    if (row > 0)
      EXPECT_EQ(rows[row - 1].top() + 48, rows[row].top());
    EXPECT_EQ(center()->GetAccountDisplayName(shown[row]),
              tree->ItemState(shown[row])->display_name());
  }
  EXPECT_EQ("Carl", tree->ItemState("carl")->display_name().toStdString());

  // The speaking icon's pixels inside its hit rectangle on carl's row, the
  // row's background at the same place on bob's.
  const ConfParticipantsTreeItem* carl = tree->ItemState("carl");
  const QRect carl_row = tree->visualRect(tree->model()->index(1, 0));
  QRect icon;
  QRect hit;
  for (const auto& place :
       ConfParticipantsTreeDelegate::PlaceIcons(*carl, carl_row)) {
    if (place.area == ConfParticipantsTreeDelegate::kSpeakerArea) {
      icon = place.image;
      hit = place.hit_rect;
    }
  }
  ASSERT_FALSE(icon.isEmpty());
  EXPECT_TRUE(hit.contains(icon.center()));
  const QPoint carl_point = tree->viewport()->mapToGlobal(icon.center());
  const QPoint bob_point = carl_point + QPoint(0, 48);
  const QImage speaker_image =
      tree->delegate()->image(carl->speaker_icon()).toImage();
  const QColor background = tree->delegate()->normal_color();
  // The picture's edges are smooth: the icon as the row shows it, drawn
  // over the row's background at its place's size.
  QImage shown_icon(icon.size(), QImage::Format_ARGB32);
  shown_icon.fill(background);
  {
    QPainter painter(&shown_icon);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), icon.size()), speaker_image);
  }
  const QColor icon_color =
      shown_icon.pixelColor(icon.center() - icon.topLeft());
  const auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 8 &&
           std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
  };
  EXPECT_FALSE(near(icon_color, background)) << "the icon shows nothing there";
  QColor carl_seen;
  QColor bob_seen;
  EXPECT_TRUE(PumpUntil([&] {
    const QImage grab = GrabScreen(column);
    carl_seen = grab.pixelColor(carl_point - column.topLeft());
    bob_seen = grab.pixelColor(bob_point - column.topLeft());
    return near(carl_seen, icon_color) && bob_seen == background;
  })) << "carl "
      << carl_seen.name().toStdString() << " (icon "
      << icon_color.name().toStdString() << "), bob "
      << bob_seen.name().toStdString() << " (background "
      << background.name().toStdString() << ")";
}

TEST_F(ParticipantsScreenTest, ThePoppedOutWindowIsAWindowOfItsOwn) {
  ConfParticipantsWindow* side = window();
  ConfFunctionPanel* function_panel = frame_->workspace()->function_panel();
  cc()->PopupParticipants(0, true);
  ASSERT_TRUE(side->isWindow());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(side, 10000));
  EXPECT_FALSE(function_panel->button(ConfFunctionPanel::kParticipantsButton)
                   ->isEnabled());
  EXPECT_EQ(QSize(330, 600), side->size());
  // The window manager decorates it: its frame is larger than the client.
  EXPECT_TRUE(PumpUntil([&] {
    return side->frameGeometry().height() > side->geometry().height();
  }));
  // Its close button docks it back.
  side->close();
  EXPECT_FALSE(side->isWindow());
  EXPECT_TRUE(function_panel->isAncestorOf(side));
  EXPECT_TRUE(function_panel->button(ConfFunctionPanel::kParticipantsButton)
                  ->isEnabled());
}

}  // namespace
}  // namespace conf
