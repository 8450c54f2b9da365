// The share tool bar on a real X server under openbox (one 1280 x 720
// screen) over the program's data center in a room of the loopback
// servers, opened as the share's start opens it: its buttons for each kind
// of share, its place, its fold and slide driven by XTest pointer moves
// (the timer and the animations driven, not waited for), the window
// manager's close refused, the speak, keynote and video requests the server
// sees, the remote-control dialogue with headless peers, the capture error
// and the withdrawn data-operation right, and the hot keys as shortcuts.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_audio_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_bar_opening.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_viewing.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_control_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_more_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/ss_option_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/share_room_peers.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"
#include "widgets/widget_manager.h"

namespace conf {
namespace {

// A name as a sentence holds it: inside a Unicode isolate (FSI U+2068 ...
// PDI U+2069).
QString Iso(const QString& name) {
  return QChar(0x2068) + name + QChar(0x2069);
}

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

using Bar = ConfScreenShareToolWidget;

constexpr uint32_t kKeyS = 0x73;

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The ids of the bar's buttons in row order.
std::vector<int> ButtonIds(Bar* bar) {
  std::vector<int> ids;
  for (QPushButton* button : bar->findChildren<QPushButton*>()) {
    ids.push_back(bar->buttons()->id(button));
  }
  return ids;
}

// The bar's animation of the given duration, or null.
QPropertyAnimation* Animation(Bar* bar, int duration) {
  for (auto* animation : bar->findChildren<QPropertyAnimation*>()) {
    if (animation->duration() == duration)
      return animation;
  }
  return nullptr;
}

class ShareToolBarTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->roles["carol"] = 0;
    room->roles["<b>x</b>"] = 0;
  }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    // The share's windows as the program arranges them.
    InstallScreenShareWindows();
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    std::string error;
    ASSERT_TRUE(x_.Connect(&error)) << error;
    CloseNotices();
  }
  void TearDown() override {
    Bar::CloseInstance();
    FlushDeletes();
    if (center() && center()->business_wrapper()) {
      if (server_ && server_->ScreenSharer(center()->GetSelfAccount())) {
        EngineBusiness()->ClearLocalScreenShare();
        PumpUntil(
            [&] { return !server_->ScreenSharer(center()->GetSelfAccount()); });
      }
    }
    peers_.Clear();
    CloseNotices();
    AvRoomTest::TearDown();
    InstallScreenShareWindows(false);
  }

  integration::ClientProcess* EnterPeer(const std::string& account) {
    return peers_.Enter(*server_, room_, account);
  }

  // Shares the whole screen (`window` 0) or the window, and waits until
  // the server has the share and the provider captures that kind.
  void ShareOwn(uint32_t window) {
    ASSERT_EQ(control()->RequestScreenShare(window != 0,
                                            static_cast<int32_t>(window)),
              0);
    const std::string self = center()->GetSelfAccount();
    ASSERT_TRUE(PumpUntil([&] {
      SSProvider* provider = EngineSSProvider();
      return provider && server_->ScreenSharer(self).has_value() &&
             provider->IsShareScreen() == (window == 0);
    }));
  }

  // The bar as the own share's start opens it, shown.
  Bar* OpenOwnBar() {
    OpenScreenShareToolBar(center()->GetSelfAccount());
    Bar* bar = Bar::FindInstance();
    EXPECT_NE(bar, nullptr);
    if (bar) {
      EXPECT_TRUE(PumpUntil([&] { return XGeometry(bar).has_value(); }));
    }
    return bar;
  }

  // The program's primary frame, shown.
  ConfMainframe* OpenPrimaryFrame() {
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    auto* frame = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    if (frame)
      frame->show();
    return frame;
  }
  void ClosePrimaryFrame(ConfMainframe* frame) {
    center()->SetLeavingConference(true);
    frame->close();
    FlushDeletes();
    center()->SetLeavingConference(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
  }

  // Chair enters and shares the whole screen; its bar, or null after a
  // failure.
  Bar* EnterSharingTheScreen() {
    Enter("chair");
    if (HasFatalFailure())
      return nullptr;
    ShareOwn(0);
    return HasFatalFailure() ? nullptr : OpenOwnBar();
  }

  std::optional<integration::ScreenRect> XGeometry(Bar* bar) {
    return x_.Geometry(static_cast<xcb_window_t>(bar->winId()));
  }
  // The bar at the top centre of the 1280 pixel screen at `y`, at the width
  // it has when the window system shows it there.
  bool WaitXCentred(Bar* bar, int y) {
    return PumpUntil([&] {
      std::optional<integration::ScreenRect> rect = XGeometry(bar);
      return rect && rect->x == (1280 - bar->width()) / 2 && rect->y == y &&
             bar->x() == rect->x;
    });
  }

  std::string Controller() {
    std::optional<QConfAttendee> own = SelfAttendee();
    return own ? own->Get().remote_desktop_controller() : std::string();
  }

  integration::XDisplayDriver x_;
  ShareRoomPeers peers_;
};

TEST_F(ShareToolBarTest, ButtonsFollowTheKindOfShare) {
  Enter("chair");
  const xcb_window_t window = x_.CreatePlainWindow("shared window");
  struct Case {
    const char* what;
    // 0 a viewer, 1 the own screen, 2 an own window.
    int share;
    bool auto_view;
    std::vector<int> ids;
    bool shown;
  } const kCases[] = {
      {"own screen", 1, false, {0, 1, 2, 3, 4, 6, 7, 8, 10, 11}, true},
      {"own window", 2, false, {0, 1, 2, 3, 4, 6, 8, 10, 11}, true},
      {"viewer, automatic", 0, true, {0, 1, 2, 3, 4, 6, 9, 10, 12}, true},
      {"viewer", 0, false, {0, 1, 2, 3, 4, 6, 9, 10, 12}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    settings()->screen_share.auto_view_others_share = c.auto_view;
    if (c.share != 0)
      ShareOwn(c.share == 2 ? window : 0);
    if (HasFatalFailure())
      return;
    OpenScreenShareToolBar(c.share != 0 ? "chair" : "bob");
    Bar* bar = Bar::FindInstance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ButtonIds(bar), c.ids);
    EXPECT_EQ(bar->isVisible(), c.shown);
    // Placed at the top centre of the primary screen in any case.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(bar->pos(), QPoint((screen.width() - bar->width()) / 2, 0));
    if (c.shown) {
      EXPECT_TRUE(WaitXCentred(bar, 0));
    }
    QAbstractButton* speak = bar->buttons()->button(Bar::kApplySpeak);
    EXPECT_FALSE(speak->isChecked());
    EXPECT_EQ(speak->text(), "Apply_speak");
    EXPECT_EQ(speak->toolTip(), "Apply speak");
    EXPECT_EQ(bar->buttons()->button(Bar::kApplyKeynote)->text(),
              "Apply_keynote");
    // The camera shares at entry: its menu is offered.
    QAbstractButton* video = bar->buttons()->button(Bar::kShareVideo);
    EXPECT_TRUE(video->isChecked());
    EXPECT_EQ(video->text(), "Cancel_share");
    EXPECT_TRUE(bar->buttons()->button(Bar::kVideoDevice)->isEnabled());
    EXPECT_EQ(bar->buttons()->button(Bar::kParticipants)->text(),
              "Participants");
    if (c.share == 0) {
      QAbstractButton* full = bar->buttons()->button(Bar::kFullscreen);
      EXPECT_TRUE(full->isChecked());
      EXPECT_EQ(full->text(), "Exit_fullscreen_view");
      EXPECT_EQ(full->toolTip(), "Exit fullscreen view");
      // The view's report turns it off.
      control()->ScreenShareViewFullScreenState(false);
      EXPECT_FALSE(full->isChecked());
      EXPECT_EQ(full->text(), "Fullscreen_view");
    } else {
      EXPECT_EQ(bar->buttons()->button(Bar::kStopShare)->text(), "Stop share");
      EXPECT_EQ(bar->buttons()->button(Bar::kControl)->text(), "Control");
    }
    // The end of the own share closes the bar.
    if (c.share != 0) {
      bar->buttons()->button(Bar::kStopShare)->click();
      ASSERT_TRUE(PumpUntil([&] { return !server_->ScreenSharer("chair"); }));
    }
    CloseScreenShareToolBar(c.share != 0 ? "chair" : "bob");
    EXPECT_EQ(Bar::FindInstance(), nullptr);
    FlushDeletes();
  }
}

TEST_F(ShareToolBarTest, TheBarStaysCentredAsItsWidthChanges) {
  Bar* bar = EnterSharingTheScreen();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(WaitXCentred(bar, 0));
  QAbstractButton* speak = bar->buttons()->button(Bar::kApplySpeak);
  // Wider captions, as a translation or a state gives them: the bar grows
  // to both sides.
  for (const QString& caption :
       {QStringLiteral("A much longer caption of the speech button"),
        QStringLiteral("An even longer caption of the speech button, twice")}) {
    SCOPED_TRACE(caption.toStdString());
    const int before = bar->width();
    speak->setText(caption);
    ASSERT_TRUE(PumpUntil([&] { return bar->width() > before; }));
    EXPECT_TRUE(WaitXCentred(bar, 0)) << "centred on the screen";
  }
}

TEST_F(ShareToolBarTest, FoldsAfterTheLeaveTimerAndSlidesBackOnEnter) {
  Bar* bar = EnterSharingTheScreen();
  ASSERT_NE(bar, nullptr);
  // The top centre at the width the bar has taken (it stays centred as
  // its buttons settle).
  auto left = [bar] { return (1280 - bar->width()) / 2; };
  ASSERT_TRUE(WaitXCentred(bar, 0));
  auto* timer = bar->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  // Started when first shown.
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), Bar::kHideDelayMs);
  // Held while the framebuffer is read; the pointer's leave starts it again.
  timer->stop();
  // On the framebuffer in the theme's look: the stop button red, the row
  // around it the dark glass.
  QAbstractButton* stop = bar->buttons()->button(Bar::kStopShare);
  // Read where the button stands once the row is laid out.
  auto stop_inside = [stop] {
    return QRect(stop->mapToGlobal(QPoint(6, 6)), stop->size() - QSize(12, 12));
  };
  EXPECT_TRUE(PumpUntil(
      [&] { return MeanChroma(GrabScreenRect(stop_inside())).cr > 170; }));
  const double glass = MeanLuma(
      GrabScreenRect(QRect(bar->mapToGlobal(QPoint(4, 2)), QSize(12, 6))));
  EXPECT_LT(glass, 60);
  EXPECT_GT(glass, 10);

  // The pointer in, then out: the leave restarts the timer.
  ASSERT_TRUE(x_.MovePointer({left() + bar->width() / 2, bar->height() / 2}));
  ASSERT_TRUE(PumpUntil([&] { return bar->underMouse(); }));
  EXPECT_FALSE(timer->isActive());
  ASSERT_TRUE(x_.MovePointer({left() + bar->width() / 2, 400}));
  ASSERT_TRUE(PumpUntil([&] { return !bar->underMouse(); }));
  ASSERT_TRUE(timer->isActive());
  timer->stop();
  QMetaObject::invokeMethod(timer, "timeout");
  QPropertyAnimation* fold = Animation(bar, Bar::kHideMs);
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(fold->state(), QAbstractAnimation::Running);
  EXPECT_EQ(fold->endValue().toPoint(),
            QPoint(left(), Bar::kFoldedStrip - bar->height()));
  fold->setCurrentTime(fold->duration());
  EXPECT_EQ(fold->state(), QAbstractAnimation::Stopped);
  EXPECT_TRUE(WaitXCentred(bar, Bar::kFoldedStrip - bar->height()));

  // Into the strip that stays: it slides back.
  ASSERT_TRUE(x_.MovePointer({left() + bar->width() / 2, 5}));
  ASSERT_TRUE(PumpUntil([&] {
    QPropertyAnimation* slide = Animation(bar, Bar::kShowMs);
    return slide && slide->state() == QAbstractAnimation::Running;
  }));
  QPropertyAnimation* slide = Animation(bar, Bar::kShowMs);
  EXPECT_EQ(slide->endValue().toPoint(), QPoint(left(), 0));
  slide->setCurrentTime(slide->duration());
  EXPECT_TRUE(WaitXCentred(bar, 0));

  // The window manager's close leaves it.
  x_.CloseThroughWindowManager(static_cast<xcb_window_t>(bar->winId()));
  bool later = false;
  QTimer::singleShot(300, [&] { later = true; });
  ASSERT_TRUE(PumpUntil([&] { return later; }));
  EXPECT_EQ(Bar::FindInstance(), bar);
  EXPECT_TRUE(bar->isVisible());
}

// The menu buttons pop a new menu up below the button; the
// participants, notes and full-screen buttons tell the control center;
// closing every managed window at shut-down closes the bar.
TEST_F(ShareToolBarTest, ButtonsOpenTheirMenusAndTellTheControlCenter) {
  Bar* bar = EnterSharingTheScreen();
  ASSERT_NE(bar, nullptr);
  // Not folding away meanwhile.
  bar->findChild<QTimer*>()->stop();
  struct Case {
    int id;
    std::function<bool(QWidget*)> is_menu;
  } const kCases[] = {
      {Bar::kControl,
       [](QWidget* w) { return dynamic_cast<SSControlMenu*>(w) != nullptr; }},
      {Bar::kMore,
       [](QWidget* w) { return dynamic_cast<SSMoreButton*>(w) != nullptr; }},
      {Bar::kAudioDevice,
       [](QWidget* w) {
         return dynamic_cast<ConfAudioDeviceMenu*>(w) != nullptr;
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    QAbstractButton* button = bar->buttons()->button(c.id);
    ASSERT_NE(button, nullptr);
    QRect menu_place;
    QWidget* menu_parent = nullptr;
    UiScript script;
    script.Then(
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            if (c.is_menu(w) && w->isVisible())
              return true;
          }
          return false;
        },
        [&] {
          for (QWidget* w : QApplication::topLevelWidgets()) {
            if (c.is_menu(w) && w->isVisible()) {
              menu_place = w->geometry();
              menu_parent = w->parentWidget();
              w->close();
            }
          }
        });
    button->click();
    ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
    EXPECT_EQ(menu_parent, bar);
    const QPoint below =
        button->mapToGlobal(QPoint(button->width() / 2, button->height()));
    // Below the button.
    EXPECT_NEAR(menu_place.top(), below.y() + 1, 1);
    FlushDeletes();
  }

  std::vector<std::pair<int, bool>> popped;
  std::vector<bool> notes;
  const QMetaObject::Connection participants = QObject::connect(
      control(), &ConfControlCenter::sig_PopupParticipants,
      [&](int frame, bool popup) { popped.emplace_back(frame, popup); });
  const QMetaObject::Connection notepads =
      QObject::connect(control(), &ConfControlCenter::sig_ScreenShareNotepads,
                       [&](bool show) { notes.push_back(show); });
  QAbstractButton* people = bar->buttons()->button(Bar::kParticipants);
  people->click();
  EXPECT_EQ(popped, (std::vector<std::pair<int, bool>>{{0, true}}));
  EXPECT_TRUE(people->isChecked());
  // Another frame's participants leave the button alone.
  control()->PopupParticipants(1, false);
  EXPECT_TRUE(people->isChecked());
  control()->PopupParticipants(0, false);
  EXPECT_FALSE(people->isChecked());

  QAbstractButton* notes_button = bar->buttons()->button(Bar::kNotes);
  notes_button->click();
  EXPECT_EQ(notes, std::vector<bool>{true});
  EXPECT_TRUE(notes_button->isChecked());
  // The notes window's close reaches the button.
  emit control()->sig_ScreenShareNotepads(false);
  EXPECT_FALSE(notes_button->isChecked());
  QObject::disconnect(participants);
  QObject::disconnect(notepads);

  // Shut-down closes it even though the window system may not.
  const QPointer<Bar> alive(bar);
  WidgetManager::CloseAll(false);
  EXPECT_EQ(Bar::FindInstance(), nullptr);
  FlushDeletes();
  EXPECT_TRUE(alive.isNull());
}

// Through the program's primary frame: another's share gets the viewer's
// bar with the full-screen view, shown when others' shares are viewed
// automatically, and its end closes both; without the automatic view the
// bar waits hidden until the share is opened.
TEST_F(ShareToolBarTest, AViewedShareHasTheBarUntilItEnds) {
  Enter("chair");
  ConfMainframe* frame = OpenPrimaryFrame();
  ASSERT_NE(frame, nullptr);
  integration::ClientProcess* bob = EnterPeer("bob");
  ASSERT_FALSE(HasFatalFailure());
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic);
    settings()->screen_share.auto_view_others_share = automatic;
    ASSERT_TRUE(bob->Step({{"op", "share_screen"}}));
    ASSERT_TRUE(PumpUntil([] {
      Bar* bar = Bar::FindInstance();
      return bar && bar->sharer() == "bob";
    }));
    const QPointer<Bar> bar(Bar::FindInstance());
    EXPECT_EQ(bar->isVisible(), automatic);
    EXPECT_NE(bar->buttons()->button(Bar::kOption), nullptr);
    if (!automatic) {
      // The control bar's "Screen share" opens the running share.
      OpenOthersScreenShare("bob");
      EXPECT_TRUE(bar->isVisible());
    }
    ASSERT_TRUE(WaitXCentred(bar, 0));
    ASSERT_TRUE(bob->Step({{"op", "stop_share"}}));
    EXPECT_TRUE(PumpUntil([] { return Bar::FindInstance() == nullptr; }));
    FlushDeletes();
    EXPECT_TRUE(bar.isNull());
  }

  ClosePrimaryFrame(frame);
}

// A viewer's full-screen button asks the view to follow.
TEST_F(ShareToolBarTest, TheViewersFullScreenButtonAsksTheView) {
  Enter("chair");
  settings()->screen_share.auto_view_others_share = true;
  OpenScreenShareToolBar("bob");
  Bar* bar = Bar::FindInstance();
  ASSERT_NE(bar, nullptr);
  std::vector<bool> asked;
  const QMetaObject::Connection connection = QObject::connect(
      control(), &ConfControlCenter::sig_ScreenShareViewFullScreen,
      [&](bool full) { asked.push_back(full); });
  QAbstractButton* full = bar->buttons()->button(Bar::kFullscreen);
  full->click();
  EXPECT_EQ(asked, std::vector<bool>{false});
  QObject::disconnect(connection);
  // The option menu is the viewed sharer's.
  SSOptionButton* option = nullptr;
  UiScript script;
  script.Then(
      [&] {
        option = VisibleTopLevel<SSOptionButton>();
        return option != nullptr;
      },
      [&] { option->close(); });
  bar->buttons()->button(Bar::kOption)->click();
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
}

// Speak, keynote and video from the bar: what the server sees, and a
// refusal that leaves the button as the own flags say.
TEST_F(ShareToolBarTest, SpeakKeynoteAndVideoFollowTheRoom) {
  EnterAsBobAfterChair();
  if (HasFatalFailure())
    return;
  OpenScreenShareToolBar("carol");
  Bar* bar = Bar::FindInstance();
  ASSERT_NE(bar, nullptr);
  auto server_flags = [&] {
    std::optional<ConfAttendee> bob = server_->FindAttendee("bob");
    return bob ? bob->flags() : 0u;
  };
  QAbstractButton* speak = bar->buttons()->button(Bar::kApplySpeak);
  speak->click();
  ASSERT_TRUE(PumpUntil([&] {
    return (server_flags() & (kAttendeeApplyingSpeak | kAttendeeSpeaking)) != 0;
  }));
  ASSERT_TRUE(PumpUntil([&] { return speak->isChecked(); }));
  EXPECT_EQ(speak->text(), "Cancel_speak");
  speak->click();
  ASSERT_TRUE(PumpUntil([&] {
    return (server_flags() & (kAttendeeApplyingSpeak | kAttendeeSpeaking)) == 0;
  }));
  ASSERT_TRUE(PumpUntil([&] { return !speak->isChecked(); }));

  QAbstractButton* keynote = bar->buttons()->button(Bar::kApplyKeynote);
  keynote->click();
  ASSERT_TRUE(PumpUntil([&] {
    return (server_flags() &
            (kAttendeeApplyingKeynoteSpeaker | kAttendeeKeynoteSpeaker)) != 0;
  }));
  ASSERT_TRUE(PumpUntil([&] { return keynote->isChecked(); }));
  EXPECT_EQ(keynote->text(), "Cancel_keynote");

  QAbstractButton* video = bar->buttons()->button(Bar::kShareVideo);
  ASSERT_TRUE(video->isChecked());
  video->click();
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<ConfAttendee> bob = server_->FindAttendee("bob");
    return bob && bob->video_closed();
  }));
  EXPECT_FALSE(video->isChecked());
  EXPECT_EQ(video->text(), "Share_video");
  EXPECT_FALSE(bar->buttons()->button(Bar::kVideoDevice)->isEnabled());

  // A refused application (the room forbids speech): the button shows what
  // the own flags hold.
  ASSERT_TRUE(ChairSetsRoomAttribute(5, 1, [](const ConfRunState& state) {
    return (state.mode_flags() & kRunStateSpeechDisabled) != 0;
  }));
  CloseNotices();
  // A stale look, which the refusal's flags put right.
  speak->setChecked(true);
  speak->setText(QStringLiteral("stale"));
  speak->click();
  ASSERT_TRUE(PumpUntil([&] {
    return server_->events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kAnswered &&
             e.command == kCmdApplySpeak + 1 && e.result != 0;
    }) > 0;
  }));
  EXPECT_TRUE(PumpUntil([&] { return speak->text() == "Apply_speak"; }));
  EXPECT_FALSE(speak->isChecked());
  EXPECT_EQ(server_flags() & (kAttendeeApplyingSpeak | kAttendeeSpeaking), 0u);
  EXPECT_FALSE(speak->isChecked());
  EXPECT_EQ(speak->text(), "Apply_speak");
}

// One row per notification: the peer's step, and the prompt the bar shows
// (or the controller the room records).
TEST_F(ShareToolBarTest, RemoteControlDialogue) {
  Bar* bar = EnterSharingTheScreen();
  ASSERT_NE(bar, nullptr);
  integration::ClientProcess* bob = EnterPeer("bob");
  integration::ClientProcess* carol = EnterPeer("carol");
  ASSERT_FALSE(HasFatalFailure());
  settings()->screen_share.auto_accept = false;

  // The first request asks; a second requester is refused at once.
  QString asked;
  UiScript script;
  script
      .Then([] { return VisibleBox() != nullptr; },
            [&] {
              asked = BoxText(VisibleBox());
              EXPECT_TRUE(carol->Step({{"op", "remote_control"},
                                       {"action", "apply"},
                                       {"account", "chair"}}));
            })
      .Then([&] { return center()->remote_control_account() == "bob"; },
            [&] { ClickBox(MessageBoxWidget::kYes); });
  ASSERT_TRUE(bob->Step(
      {{"op", "remote_control"}, {"action", "apply"}, {"account", "chair"}}));
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(asked.toStdString(),
            (Iso("bob") + " asked to control your desktop. Do you agree?")
                .toStdString());
  ASSERT_TRUE(PumpUntil([&] { return Controller() == "bob"; }));
  ASSERT_TRUE(PumpUntil([&] {
    return PromptCount(Iso("bob") + " is controlling your desktop remotely!") ==
           1;
  }));
  EXPECT_TRUE(center()->remote_control_account().empty());
  EXPECT_EQ(
      PromptCount(Iso("carol") + " is controlling your desktop remotely!"), 0u);

  // Stopped by the controller, then given and taken back by the sharer.
  struct Case {
    const char* what;
    std::function<void()> act;
    QString prompt;
  } const kCases[] = {
      {"stop",
       [&] {
         EXPECT_TRUE(bob->Step({{"op", "remote_control"},
                                {"action", "stop"},
                                {"account", "chair"}}));
       },
       Iso("bob") + " stops remote control!"},
      {"give",
       [&] { EXPECT_EQ(EngineBusiness()->AuthorizeRemoteControl("bob"), 0); },
       "You have authorized " + Iso("bob") + " to control your desktop!"},
      {"take back",
       [&] { EXPECT_EQ(EngineBusiness()->TakeBackRemoteControl("bob"), 0); },
       QString()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CloseNotices();
    c.act();
    if (!c.prompt.isEmpty()) {
      EXPECT_TRUE(PumpUntil([&] { return PromptCount(c.prompt) == 1; }));
    }
  }
  EXPECT_TRUE(PumpUntil([&] { return Controller().empty(); }));

  // Agreed without a box when requests are accepted automatically.
  settings()->screen_share.auto_accept = true;
  CloseNotices();
  ASSERT_TRUE(carol->Step(
      {{"op", "remote_control"}, {"action", "apply"}, {"account", "chair"}}));
  ASSERT_TRUE(PumpUntil([&] { return Controller() == "carol"; }));
  EXPECT_EQ(VisibleBox(), nullptr);
  EXPECT_TRUE(PumpUntil([&] {
    return PromptCount(Iso("carol") +
                       " is controlling your desktop remotely!") == 1;
  }));
}

// A viewer's side of the dialogue: the sharer's answer, and control taken
// back and given by the sharer, each told with the sharer's name.
TEST_F(ShareToolBarTest, AViewerHearsTheSharersAnswers) {
  Enter("chair");
  integration::ClientProcess* bob = EnterPeer("bob");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(bob->Step({{"op", "share_screen"}}));
  ASSERT_TRUE(
      PumpUntil([&] { return server_->ScreenSharer("bob").has_value(); }));
  OpenScreenShareToolBar("bob");
  ASSERT_NE(Bar::FindInstance(), nullptr);
  auto told = [](const char* format) {
    return QCoreApplication::translate("QObject", format).arg(Iso("bob"));
  };
  struct Case {
    const char* what;
    nlohmann::json step;
    const char* prompt;
  } const kCases[] = {
      {"refused",
       {{"op", "remote_control"},
        {"action", "reply"},
        {"account", "chair"},
        {"allow", false}},
       "%1 reject to your request for control!"},
      {"agreed",
       {{"op", "remote_control"}, {"action", "reply"}, {"account", "chair"}},
       "%1 agrees to your request for control!"},
      {"taken back",
       {{"op", "remote_control"},
        {"action", "take_back"},
        {"account", "chair"}},
       "%1 took back your control!"},
      {"given",
       {{"op", "remote_control"},
        {"action", "authorize"},
        {"account", "chair"}},
       "%1 gives you control!"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CloseNotices();
    if (std::string(c.what) == "refused" || std::string(c.what) == "agreed") {
      ASSERT_EQ(EngineBusiness()->ApplyRemoteControl("bob"), 0);
    }
    ASSERT_TRUE(bob->Step(c.step)) << bob->Transcript();
    EXPECT_TRUE(PumpUntil([&] { return PromptCount(told(c.prompt)) == 1; }))
        << told(c.prompt).toStdString();
  }
}

// The requester's name from the room is shown as it stands.
TEST_F(ShareToolBarTest, ARequesterNameIsShownLiterally) {
  ASSERT_NE(EnterSharingTheScreen(), nullptr);
  integration::ClientProcess* peer = EnterPeer("<b>x</b>");
  ASSERT_FALSE(HasFatalFailure());
  settings()->screen_share.auto_accept = false;
  QString asked;
  UiScript script;
  script.AnswerBox(&asked, MessageBoxWidget::kNo);
  ASSERT_TRUE(peer->Step(
      {{"op", "remote_control"}, {"action", "apply"}, {"account", "chair"}}));
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(asked.toStdString(),
            (Iso("<b>x</b>") + " asked to control your desktop. Do you agree?")
                .toStdString());
  ASSERT_TRUE(
      PumpUntil([&] { return center()->remote_control_account().empty(); }));
  EXPECT_TRUE(Controller().empty());
}

TEST_F(ShareToolBarTest, ACaptureErrorStopsTheShare) {
  Enter("chair");
  // A window that is not there: the capturer gives up.
  ASSERT_EQ(control()->RequestScreenShare(true, 0x7ffffff0), 0);
  // Opened before the capture runs, as the room's grant opens it.
  OpenScreenShareToolBar("chair");
  ASSERT_NE(Bar::FindInstance(), nullptr);
  ASSERT_TRUE(
      PumpUntil([&] { return PromptCount("Screen acquisition error!") == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return !server_->ScreenSharer("chair"); }));
}

// Through the program's primary frame: its control bar opens the bar when
// the own share starts, tells the windows when a host withdraws the own
// data-operation right, which ends the share, and closes the bar with it.
TEST_F(ShareToolBarTest, AWithdrawnDataOperationStopsTheShare) {
  Enter("bob");
  ConfMainframe* frame = OpenPrimaryFrame();
  ASSERT_NE(frame, nullptr);
  integration::ClientProcess* chair = EnterPeer("chair");
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(chair->Step({{"op", "authorize_data_operation"},
                           {"account", "bob"},
                           {"grant", true}}));
  ASSERT_TRUE(PumpUntil([] { return IsDataOperationAllowed(); }));
  ShareOwn(0);
  ASSERT_TRUE(PumpUntil([] {
    Bar* bar = Bar::FindInstance();
    return bar && bar->sharer() == "bob" && bar->isVisible();
  }));
  const QPointer<Bar> bar(Bar::FindInstance());
  CloseNotices();
  ASSERT_TRUE(chair->Step({{"op", "authorize_data_operation"},
                           {"account", "bob"},
                           {"grant", false}}));
  const QString text =
      "You have no data operation rights. The system has stopped your "
      "desktop sharing.";
  ASSERT_TRUE(PumpUntil([&] { return PromptCount(text) == 1; }));
  EXPECT_TRUE(PumpUntil([&] { return !server_->ScreenSharer("bob"); }));
  // The room's answer to the end closes the bar.
  EXPECT_TRUE(PumpUntil([] { return Bar::FindInstance() == nullptr; }));
  FlushDeletes();
  EXPECT_TRUE(bar.isNull());
  // Told once: the share is over.
  control()->UpdateDataOperation();
  EXPECT_EQ(PromptCount(text), 1u);

  ClosePrimaryFrame(frame);
}

TEST_F(ShareToolBarTest, ProgramHotKeysAreShortcutsOfTheBar) {
  Enter("chair");
  ShareOwn(0);
  if (HasFatalFailure())
    return;
  // As the hot-key page stores them.
  HotKeySet& keys = settings()->hot_keys.mutable_current_set();
  keys[HOTKEY_SHARE_VIDEO] = {HOTKEY_STATE_GLOBAL,
                              QKeySequence(QStringLiteral("Alt+V")), false};
  keys[HOTKEY_APPLY_KEYNOTE] = {HOTKEY_STATE_PROGRAM, QKeySequence(), false};
  Bar* bar = OpenOwnBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->FindShortcut(HOTKEY_APPLY_SPEAK), nullptr);
  EXPECT_EQ(bar->FindShortcut(HOTKEY_APPLY_SPEAK)->key(),
            QKeySequence(QStringLiteral("Alt+S")));
  // No shortcut for a global hot key or an empty key.
  EXPECT_EQ(bar->FindShortcut(HOTKEY_SHARE_VIDEO), nullptr);
  EXPECT_EQ(bar->FindShortcut(HOTKEY_APPLY_KEYNOTE), nullptr);

  bar->activateWindow();
  ASSERT_TRUE(PumpUntil([&] { return bar->isActiveWindow(); }));
  ASSERT_TRUE(x_.TypeChord({integration::kKeyAltLeft, kKeyS}));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<ConfAttendee> chair = server_->FindAttendee("chair");
    return chair &&
           (chair->flags() & (kAttendeeApplyingSpeak | kAttendeeSpeaking));
  }));

  // A changed key moves the shortcut; a global one takes it away.
  control()->SetHotKey(HOTKEY_APPLY_SPEAK, HOTKEY_STATE_PROGRAM,
                       QKeySequence(QStringLiteral("Alt+V")));
  ASSERT_NE(bar->FindShortcut(HOTKEY_APPLY_SPEAK), nullptr);
  EXPECT_EQ(bar->FindShortcut(HOTKEY_APPLY_SPEAK)->key(),
            QKeySequence(QStringLiteral("Alt+V")));
  control()->SetHotKey(HOTKEY_APPLY_SPEAK, HOTKEY_STATE_GLOBAL,
                       QKeySequence(QStringLiteral("Alt+V")));
  EXPECT_EQ(bar->FindShortcut(HOTKEY_APPLY_SPEAK), nullptr);
  control()->SetHotKey(HOTKEY_APPLY_SPEAK, HOTKEY_STATE_PROGRAM,
                       QKeySequence(QStringLiteral("Alt+S")));

  // Hot keys off: every shortcut goes; on again: they come back.
  settings()->hot_keys.set_open(true);
  control()->OpenHotKey(false);
  EXPECT_TRUE(bar->findChildren<QShortcut*>().empty());
  control()->OpenHotKey(true);
  EXPECT_NE(bar->FindShortcut(HOTKEY_APPLY_SPEAK), nullptr);
}

}  // namespace
}  // namespace conf
