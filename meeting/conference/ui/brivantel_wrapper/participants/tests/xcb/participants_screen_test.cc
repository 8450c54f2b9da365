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
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_page.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_room_page.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/x_server_geometry.h"
#include "tests/xvfb/xvfb_environment.h"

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

// The settings menu that is shown, or null.
ConfParticipantsMoreSettingDialog* VisibleMenu() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* found = dynamic_cast<ConfParticipantsMoreSettingDialog*>(widget);
    if (found && found->isVisible())
      return found;
  }
  return nullptr;
}

// The settings menu once the X server shows it, or null.
ConfParticipantsMoreSettingDialog* WaitForExposedMenu() {
  QPointer<ConfParticipantsMoreSettingDialog> menu;
  PumpUntil([&] {
    menu = VisibleMenu();
    return !menu.isNull() && menu->windowHandle() &&
           menu->windowHandle()->isExposed();
  });
  return menu;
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
  if (!Speaks("carl")) {
    ASSERT_TRUE(ApplyForSpeech("carl"));
  }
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
    if (row > 0) {
      EXPECT_EQ(rows[row - 1].top() + 48, rows[row].top());
    }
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

TEST_F(ParticipantsScreenTest, TheMoreIconOpensTheSettingsMenuAtTheCursor) {
  ConfParticipantsWindow* side = window();
  ConfFunctionPanel* function_panel = frame_->workspace()->function_panel();
  ASSERT_TRUE(function_panel->isAncestorOf(side)) << "docked";
  ConfParticipantsTree* tree = side->participants_tree();
  ASSERT_TRUE(
      PumpUntil([&] { return tree->isVisible() && tree->row_count() == 3; }));
  const std::vector<std::string> shown = tree->ShownAccounts();
  const int bob_row = static_cast<int>(
      std::find(shown.begin(), shown.end(), "bob") - shown.begin());
  ASSERT_LT(bob_row, 3);
  const QRect row_rect = tree->visualRect(tree->model()->index(bob_row, 0));
  QRect icon;
  QRect hit;
  for (const auto& place : ConfParticipantsTreeDelegate::PlaceIcons(
           *tree->ItemState("bob"), row_rect)) {
    if (place.area == ConfParticipantsTreeDelegate::kMoreArea) {
      icon = place.image;
      hit = place.hit_rect;
    }
  }
  ASSERT_FALSE(icon.isEmpty());
  ASSERT_TRUE(hit.contains(icon.center()));
  // The icon's pixels at its place: they differ from the row's background,
  // which the same place of an icon-less row shows.
  const QColor background = tree->delegate()->normal_color();
  const QImage more_image =
      tree->delegate()->image(tree->ItemState("bob")->more_icon()).toImage();
  QImage drawn(icon.size(), QImage::Format_ARGB32);
  drawn.fill(background);
  {
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), icon.size()), more_image);
  }
  // The darkest pixel of the drawn icon is the one to look for.
  QPoint probe;
  int darkest = 256 * 3;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      const QColor c = drawn.pixelColor(x, y);
      if (c.red() + c.green() + c.blue() < darkest) {
        darkest = c.red() + c.green() + c.blue();
        probe = QPoint(x, y);
      }
    }
  }
  const QColor icon_color = drawn.pixelColor(probe);
  ASSERT_NE(icon_color, background) << "the icon shows nothing";
  const QPoint global = tree->viewport()->mapToGlobal(icon.topLeft() + probe);
  QColor seen;
  EXPECT_TRUE(PumpUntil([&] {
    seen = GrabScreen(QRect(global, QSize(1, 1))).pixelColor(0, 0);
    return std::abs(seen.red() - icon_color.red()) <= 8 &&
           std::abs(seen.green() - icon_color.green()) <= 8 &&
           std::abs(seen.blue() - icon_color.blue()) <= 8;
  })) << seen.name().toStdString()
      << " for " << icon_color.name().toStdString();

  // A click there opens the menu as a window of its own next to the
  // cursor; a click outside closes it.
  QPointer<ConfParticipantsMoreSettingDialog> menu;
  QRect menu_rect;
  QPoint cursor;
  bool outside_clicked = false;
  QTimer::singleShot(0, [&] {
    menu = WaitForExposedMenu();
    if (!menu)
      return;
    menu_rect = menu->frameGeometry();
    cursor = QCursor::pos();
    const QPoint outside(-20, menu->height() / 2);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      outside);
    outside_clicked = true;
  });
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                    hit.center());
  ASSERT_TRUE(outside_clicked) << "no menu was shown";
  EXPECT_EQ("bob", menu ? menu->account() : std::string("bob"));
  // Its left edge at the cursor, beside it from top to bottom (the kit
  // moves a menu that has no room below the cursor up onto the screen).
  EXPECT_EQ(cursor.x(), menu_rect.left());
  EXPECT_LE(menu_rect.top(), cursor.y());
  EXPECT_GE(menu_rect.bottom() + 1, cursor.y());
  EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(menu_rect));
  EXPECT_TRUE(PumpUntil([&] { return menu.isNull() || !menu->isVisible(); }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(menu.isNull()) << "deleted when closed";
}

// Clicks `button` at `local` of `target` through the window system's
// path (a right button's press is a context-menu request there) and runs
// `body` in the settings menu that the click opens, once the X server
// shows it; then closes the menu with a click outside. False when no menu
// came.
bool WithMenuFromClick(
    QWidget* target,
    const QPoint& local,
    Qt::MouseButton button,
    const std::function<void(ConfParticipantsMoreSettingDialog*)>& body) {
  bool ran = false;
  QTimer::singleShot(0, [&] {
    QPointer<ConfParticipantsMoreSettingDialog> menu;
    menu = WaitForExposedMenu();
    if (!menu)
      return;
    body(menu);
    ran = true;
    if (menu && menu->isVisible()) {
      QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(-20, menu->height() / 2));
    }
  });
  QWidget* top = target->window();
  QTest::mouseClick(top->windowHandle(), button, Qt::NoModifier,
                    target->mapTo(top, local));
  PumpUntil([] { return VisibleMenu() == nullptr; });
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return ran;
}

// The band of the menu's entry labelled `text`, or null.
QWidget* MenuRow(ConfParticipantsMoreSettingDialog* menu, const QString& text) {
  for (QLabel* label : menu->findChildren<QLabel*>()) {
    if (label->text() == text && label->parentWidget() &&
        label->parentWidget()->objectName() == "menu_row")
      return label->parentWidget();
  }
  return nullptr;
}

QColor ScreenPixel(QWidget* widget, const QPoint& local) {
  return GrabScreen(QRect(widget->mapToGlobal(local), QSize(1, 1)))
      .pixelColor(0, 0);
}

std::vector<std::string>& MonitorRequests() {
  static auto* requests = new std::vector<std::string>();
  return *requests;
}

TEST_F(ParticipantsScreenTest, TheSettingsMenusRowsActOnAClickAnywhere) {
  ConfParticipantsWindow* side = window();
  ConfParticipantsTree* tree = side->participants_tree();
  ASSERT_TRUE(
      PumpUntil([&] { return tree->isVisible() && tree->row_count() == 3; }));
  if (Speaks("bob")) {
    ASSERT_EQ(0, cc()->AuthorizeSpeak("bob", false));
    ASSERT_TRUE(PumpUntil([] { return !Speaks("bob"); }));
  }
  const std::vector<std::string> shown = tree->ShownAccounts();
  const int bob_row = static_cast<int>(
      std::find(shown.begin(), shown.end(), "bob") - shown.begin());
  ASSERT_LT(bob_row, 3);
  const QRect row_rect = tree->visualRect(tree->model()->index(bob_row, 0));
  QRect hit;
  for (const auto& place : ConfParticipantsTreeDelegate::PlaceIcons(
           *tree->ItemState("bob"), row_rect)) {
    if (place.area == ConfParticipantsTreeDelegate::kMoreArea)
      hit = place.hit_rect;
  }
  ASSERT_FALSE(hit.isEmpty());
  using M = ConfParticipantsMoreSettingDialog;
  MonitorRequests().clear();
  ConfDataCenter::DiagnosticsWindowOpeners openers;
  openers.show_monitor = [](const std::string& account) {
    MonitorRequests().push_back(account);
  };
  center()->SetDiagnosticsWindowOpeners(openers);
  const bool ran = WithMenuFromClick(
      tree->viewport(), hit.center(), Qt::LeftButton, [&](M* menu) {
        QWidget* speak = MenuRow(menu, "Speaker authority");
        QWidget* monitor = MenuRow(menu, "Remote monitor");
        ASSERT_NE(nullptr, speak);
        ASSERT_NE(nullptr, monitor);
        const QRect place = menu->frameGeometry();
        // The mouse over a band tints all of it, the part beside the text
        // too: a pixel at its left edge turns from the menu's background.
        const QPoint edge(2, speak->height() / 2);
        const QColor before = ScreenPixel(speak, edge);
        QTest::mouseMove(menu->windowHandle(),
                         speak->mapTo(menu, speak->rect().center()));
        QColor seen;
        EXPECT_TRUE(PumpUntil([&] {
          seen = ScreenPixel(speak, edge);
          return seen != before;
        })) << "no hover: "
            << seen.name().toStdString();
        QTest::mouseMove(menu->windowHandle(),
                         monitor->mapTo(menu, monitor->rect().center()));
        EXPECT_TRUE(PumpUntil([&] {
          return ScreenPixel(speak, edge) == before;
        })) << "the band stays tinted after the mouse left";

        // A click on the label's text grants bob's speech; the box follows
        // and the menu stays where it was, on the screen.
        QAbstractButton* box = menu->authority_box(M::kSpeakBox);
        ASSERT_NE(nullptr, box);
        ASSERT_FALSE(box->isChecked());
        QLabel* text = speak->findChild<QLabel*>();
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          text->mapTo(menu, QPoint(5, text->height() / 2)));
        EXPECT_TRUE(PumpUntil([] { return Speaks("bob"); }));
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(menu->isVisible());
        QCoreApplication::processEvents();
        EXPECT_EQ(place, menu->frameGeometry());
        // Once more: the right is taken again.
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          speak->mapTo(menu, QPoint(speak->width() / 2, 3)));
        EXPECT_TRUE(PumpUntil([] { return !Speaks("bob"); }));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(place, menu->frameGeometry());
        // A button's row opens its window from anywhere on the row.
        QTest::mouseClick(
            menu->windowHandle(), Qt::LeftButton, Qt::NoModifier,
            monitor->mapTo(menu, QPoint(5, monitor->height() / 2)));
        EXPECT_EQ(MonitorRequests(), std::vector<std::string>{"bob"});
      });
  center()->SetDiagnosticsWindowOpeners({});
  EXPECT_TRUE(ran) << "no menu was shown";
}

TEST_F(ParticipantsScreenTest, ARightClickOpensTheParticipantsMenu) {
  ConfParticipantsTree* tree = window()->participants_tree();
  ASSERT_TRUE(
      PumpUntil([&] { return tree->isVisible() && tree->row_count() == 3; }));
  if (!Speaks("carl")) {
    ASSERT_TRUE(ApplyForSpeech("carl"));
  }
  ASSERT_TRUE(PumpUntil([] { return CellOf("carl") != nullptr; }));
  using M = ConfParticipantsMoreSettingDialog;
  // On a row, anywhere on it: the row's participant's menu, with the
  // entries of a host's rights, below the click (moved left onto the
  // screen when the click is near its right edge).
  const std::vector<std::string> shown = tree->ShownAccounts();
  for (const std::string& account : {std::string("bob"), std::string("carl")}) {
    SCOPED_TRACE(account);
    const int row = static_cast<int>(
        std::find(shown.begin(), shown.end(), account) - shown.begin());
    ASSERT_LT(row, 3);
    const QRect rect = tree->visualRect(tree->model()->index(row, 0));
    const QPoint at(rect.left() + rect.width() / 3, rect.center().y());
    const QPoint global = tree->viewport()->mapToGlobal(at);
    std::string opened;
    QRect place;
    bool kickout = false;
    EXPECT_TRUE(
        WithMenuFromClick(tree->viewport(), at, Qt::RightButton, [&](M* menu) {
          opened = menu->account();
          place = menu->frameGeometry();
          kickout = menu->action_button(M::kKickoutAction) != nullptr;
        }));
    EXPECT_EQ(account, opened);
    EXPECT_TRUE(kickout);
    EXPECT_EQ(global.y(), place.top());
    EXPECT_LE(place.left(), global.x());
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(place));
  }
  // On a video cell: the menu of the cell's participant.
  ConfVideoWindowContainer* cell = CellOf("carl");
  ASSERT_NE(nullptr, cell);
  const gfx::Rect b = cell->GetBounds();
  const QPoint in_cell(b.x() + b.width() / 2, b.y() + b.height() / 2);
  std::string opened;
  EXPECT_TRUE(WithMenuFromClick(panel(), in_cell, Qt::RightButton,
                                [&](M* menu) { opened = menu->account(); }));
  EXPECT_EQ("carl", opened);
}

TEST_F(ParticipantsScreenTest, TheLowerTabsShowTheWaitingRoomAndTheSeats) {
  ConfParticipantsWindow* side = window();
  // A managed room with a lock, so that a peer waits.
  ASSERT_TRUE(room_->server()->SetRoomAttribute(1, 0));
  ASSERT_TRUE(PumpUntil([] {
    const std::optional<QConfRunState> state = center()->GetRunState();
    return state && !(state->Get().mode_flags() & 1u);
  }));
  ASSERT_TRUE(
      PumpUntil([&] { return side->speak_seats_button()->isVisible(); }));
  emit cc()->sig_SetSpeakSeatsAccountList({{"bob", "Bob"}, {"carl", "Carl"}});
  ASSERT_TRUE(room_->server()->SetRoomAttribute(0, 1));
  std::string error;
  ASSERT_TRUE(room_->AddWaitingPeer("dave", "Dave", &error)) << error;
  ASSERT_TRUE(PumpUntil([&] {
    return side->waiting_room_button()->isVisible() &&
           side->waiting_room_page()->row_count() == 1;
  }));
  struct Case {
    QPushButton* tab;
    QTableWidget* table;
    int rows;
  } const kCases[] = {
      {side->waiting_room_button(), side->waiting_room_page()->waiting_list(),
       1},
      {side->speak_seats_button(), side->speak_seats_page()->seats_list(), 2},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.tab->objectName().toStdString());
    c.tab->click();
    ASSERT_TRUE(PumpUntil([&] { return c.table->isVisible(); }));
    ASSERT_EQ(c.rows, c.table->rowCount());
    const QRect window_rect(side->mapToGlobal(QPoint(0, 0)), side->size());
    for (int row = 0; row < c.rows; ++row) {
      const QRect local = c.table->visualItemRect(c.table->item(row, 0));
      const QRect global(c.table->viewport()->mapToGlobal(local.topLeft()),
                         local.size());
      EXPECT_TRUE(window_rect.contains(global)) << row;
      // The row's name is drawn: its cell holds more than one colour.
      bool several = false;
      EXPECT_TRUE(PumpUntil([&] {
        const QImage grab = GrabScreen(global);
        const QColor first = grab.pixelColor(0, grab.height() / 2);
        for (int x = 0; x < grab.width() && !several; ++x) {
          for (int y = 0; y < grab.height() && !several; ++y)
            several = grab.pixelColor(x, y) != first;
        }
        return several;
      })) << row;
    }
  }
  room_->KillPeer("dave");
  ASSERT_TRUE(room_->server()->SetRoomAttribute(0, 0));
  ASSERT_TRUE(room_->server()->SetRoomAttribute(1, 1));
  emit cc()->sig_EmptySpeakSeatsAccountList();
}

TEST_F(ParticipantsScreenTest, TheAuthorityDialogIsAWindowOfItsOwn) {
  ConfParticipantsWindow* side = window();
  QPushButton* more = side->tool_button(ConfParticipantsWindow::kMoreButton);
  ASSERT_TRUE(more->isEnabled());
  more->click();
  ConfRoomAuthorityDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* found = dynamic_cast<ConfRoomAuthorityDialog*>(widget);
    if (found && found->isVisible())
      dialog = found;
  }
  ASSERT_NE(nullptr, dialog);
  QPointer<ConfRoomAuthorityDialog> watch = dialog;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  EXPECT_TRUE(dialog->isWindow());
  EXPECT_EQ("Conference authority", dialog->windowTitle().toStdString());
  // Checked and unchecked buttons look different on the screen.
  QButtonGroup* group = dialog->group(ConfRoomAuthorityDialog::kSpeechModeRow);
  QAbstractButton* checked = group->checkedButton();
  ASSERT_NE(nullptr, checked);
  QAbstractButton* unchecked = group->button(group->checkedId() == 0 ? 1 : 0);
  // Where the X server has the dialog: under load Qt can keep (0,0) for a
  // newly shown frameless window that the server shows elsewhere.
  auto grab_of = [&](QAbstractButton* button) {
    const QRect server = XServerGeometry(dialog->windowHandle());
    const QPoint at = server.isEmpty()
                          ? button->mapToGlobal(QPoint(0, 0))
                          : server.topLeft() + button->mapTo(dialog, QPoint());
    return GrabScreen(QRect(at, button->size()));
  };
  // The mean colour of a strip inside the frame, above the text.
  auto strip_of = [&](QAbstractButton* button) {
    const QImage image = grab_of(button);
    int64_t sum = 0;
    int count = 0;
    for (int y = 2; y < 6 && y < image.height(); ++y) {
      for (int x = 4; x < image.width() - 4; ++x) {
        const QColor c = image.pixelColor(x, y);
        sum += c.red() + c.green() + c.blue();
        ++count;
      }
    }
    return count ? sum / count : 0;
  };
  int64_t checked_mean = 0;
  int64_t unchecked_mean = 0;
  // The chosen one reads as chosen: filled with the accent colour against
  // an outline, not a shade darker.
  EXPECT_TRUE(PumpUntil([&] {
    if (!watch || !dialog->isVisible())
      return false;
    checked_mean = strip_of(checked);
    unchecked_mean = strip_of(unchecked);
    return std::abs(checked_mean - unchecked_mean) >= 150;
  })) << "checked "
      << checked_mean << ", unchecked " << unchecked_mean
      << (watch ? "" : " (the dialog closed)");
  // And it carries the tick, which the other one leaves blank.
  const QImage tick = QIcon(center()->theme().GetThemeImagePath(QStringLiteral(
                                "participants/authority_checked.png")))
                          .pixmap(QSize(16, 16))
                          .toImage();
  ASSERT_FALSE(tick.isNull());
  EXPECT_EQ(tick, checked->icon()
                      .pixmap(QSize(16, 16), QIcon::Normal, QIcon::On)
                      .toImage());
  const QImage blank = unchecked->icon()
                           .pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  bool all_clear = !blank.isNull();
  for (int y = 0; y < blank.height(); ++y) {
    for (int x = 0; x < blank.width(); ++x)
      all_clear = all_clear && qAlpha(blank.pixel(x, y)) == 0;
  }
  EXPECT_TRUE(all_clear);
  ASSERT_FALSE(watch.isNull());
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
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
