// The main frames on a real X server under Qt's xcb platform: frames of
// further screens on a second X screen (which no window manager manages),
// and the primary frame's window states and frameless moving under the
// openbox window manager on the first.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_sync_position.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

// The X server with two screens and the window manager on the first are
// made once per process, before the Qt application.
const XvfbEnvironment* const kDisplay =
    InstallXvfbEnvironment({.width = 1280,
                            .height = 720,
                            .second_width = 1024,
                            .second_height = 768,
                            .window_manager = true});

class MainframeXcbTest : public testing::Test {
 protected:
  void Start() {
    ASSERT_FALSE(kDisplay->display().empty());
    ASSERT_TRUE(kDisplay->window_manager_ready());
    env_ = std::make_unique<MainframeTestEnv>();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  }
  void TearDown() override { env_.reset(); }
  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  ConfMainframe* ShowPrimary() {
    auto* frame = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    if (!frame)
      return nullptr;
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame, 10000))
      return nullptr;
    return frame;
  }
  static bool WaitGeometry(QWidget* w, const QRect& expected) {
    return PumpUntil([&] { return w->geometry() == expected; },
                     base::TimeDelta::FromSeconds(10));
  }

  std::unique_ptr<MainframeTestEnv> env_;
};

TEST_F(MainframeXcbTest, AScreenFrameIsFullScreenOnItsScreen) {
  Start();
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  ASSERT_NE(ShowPrimary(), nullptr);
  center()->screen_tables().SetFrameMainLayout(1, 16);
  auto* frame = static_cast<ConfMainframe*>(cc()->CreateScreenFrame(1));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->windowTitle(), "2 screen");
  EXPECT_EQ(frame->frame_screen(), screens[1]);
  EXPECT_TRUE(frame->IsFullScreen());
  ASSERT_TRUE(PumpUntil([&] { return frame->isVisible(); }));
  EXPECT_EQ(frame->windowHandle()->screen(), screens[1]);
  EXPECT_TRUE(WaitGeometry(frame, screens[1]->geometry()))
      << frame->geometry().width() << "x" << frame->geometry().height();
  ConfMainframeWorkspace* ws = frame->workspace();
  EXPECT_EQ(ws->left_holder()->widget, ws->video_area_widget());
  EXPECT_TRUE(ws->center_holder()->isHidden());
  EXPECT_TRUE(ws->right_holder()->isHidden());
  ASSERT_NE(LastVideoArea(1), nullptr);
  EXPECT_EQ(LastVideoArea(1)->layouts.back().code, 16);
  // Closing its videos closes the frame and takes it off the list.
  QPointer<QWidget> guard = frame;
  cc()->CloseAllFrameVideo(1);
  EXPECT_EQ(center()->FindMainframe(1), nullptr);
  FlushDeferredDeletes();
  EXPECT_TRUE(guard.isNull());
  // A frame index without a screen is made hidden.
  ConfMainframeHost* third = cc()->CreateScreenFrame(2);
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->window()->isHidden());
}

TEST_F(MainframeXcbTest, ASyncerRecordOpensAFrameOnTheSecondScreen) {
  Start();
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  ASSERT_NE(ShowPrimary(), nullptr);
  ConfSyncState_Data data;
  for (uint32_t i = 0; i < 2; ++i) {
    ConfSyncState_ScreenSize* size = data.add_screens();
    size->set_index(i);
    size->set_width(1920);
    size->set_height(1080);
  }
  data.add_frames()->set_frame_index(0);
  ConfSyncState_MainframeLayout* second = data.add_frames();
  second->set_frame_index(1);
  second->mutable_position()->set_screen_index(1);
  second->mutable_position()->set_full_screen(true);
  second->set_layout(9);
  // A frame for a screen this computer lacks is not made.
  ConfSyncState_MainframeLayout* third = data.add_frames();
  third->set_frame_index(2);
  third->mutable_position()->set_screen_index(2);
  cc()->ApplySyncState(data);
  auto* frame = static_cast<ConfMainframe*>(center()->FindMainframe(1));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(center()->FindMainframe(2), nullptr);
  EXPECT_TRUE(frame->IsFullScreen());
  EXPECT_EQ(frame->windowHandle()->screen(), screens[1]);
  EXPECT_TRUE(WaitGeometry(frame, screens[1]->geometry()));
  EXPECT_EQ(center()->screen_tables().GetFrameMainLayout(1), 9);
  ASSERT_NE(LastVideoArea(1), nullptr);
  EXPECT_EQ(LastVideoArea(1)->layouts.back().code, 9);
  // The syncer's next record has no frame for screen 1: it closes.
  ConfSyncState_Data next = data;
  next.mutable_frames()->DeleteSubrange(1, 2);
  cc()->ApplySyncState(next);
  EXPECT_EQ(center()->FindMainframe(1), nullptr);
  // Positions scale from the syncer's screen onto this one.
  EXPECT_EQ(MapSyncPosition(960, 540, 480, 270, 1920, 1080, screens[0]),
            QRect(640, 360, 320, 180));
}

TEST_F(MainframeXcbTest, WindowStatesOfTheFramelessPrimaryFrame) {
  Start();
  ConfMainframe* frame = ShowPrimary();
  ASSERT_NE(frame, nullptr);
  QScreen* screen = frame->screen();
  ASSERT_NE(screen, nullptr);
  frame->setGeometry(100, 80, 900, 600);
  ASSERT_TRUE(WaitGeometry(frame, QRect(100, 80, 900, 600)));
  const QRect normal = frame->geometry();
  // The state to restore at the next start: 1 maximised, 0 normal, 2 full
  // screen.
  ConfSettingData::General& general = center()->settings()->general;
  general.frame_window_state.use_last = true;
  general.frame_window_state.value = -1;

  cc()->Maximization(0);
  EXPECT_TRUE(WaitGeometry(frame, screen->availableGeometry()))
      << frame->geometry().width() << "x" << frame->geometry().height();
  EXPECT_TRUE(PumpUntil([&] { return general.frame_window_state.value == 1; }));
  cc()->Restore(0);
  EXPECT_TRUE(WaitGeometry(frame, normal));
  EXPECT_TRUE(PumpUntil([&] { return general.frame_window_state.value == 0; }));

  // Full screen folds the open right panel, Escape leaves it and the panel
  // opens again.
  center()->settings()->general.pinning_bar_when_fullscreen = false;
  ASSERT_FALSE(frame->right_panel_folded());
  // The reports of the frame's full-screen state, for a failure's message.
  std::string states;
  QObject::connect(cc(), &ConfControlCenter::sig_FullScreenState,
                   [&states](int f, bool full) {
                     states += std::to_string(f) + (full ? "T " : "F ");
                   });
  cc()->FullScreen();
  EXPECT_TRUE(frame->IsFullScreen());
  EXPECT_TRUE(center()->primary_frame_full_screen());
  EXPECT_TRUE(WaitGeometry(frame, screen->geometry()));
  EXPECT_TRUE(PumpUntil([&] { return frame->right_panel_folded(); }));
  EXPECT_TRUE(frame->workspace()->right_holder()->isHidden());
  EXPECT_EQ(general.frame_window_state.value, 2);
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(frame, &escape);
  EXPECT_FALSE(frame->IsFullScreen());
  EXPECT_FALSE(center()->primary_frame_full_screen());
  EXPECT_TRUE(WaitGeometry(frame, normal));
  EXPECT_TRUE(PumpUntil([&] { return !frame->right_panel_folded(); }))
      << states;
  EXPECT_EQ(general.frame_window_state.value, 0);
  // Escape outside full screen changes nothing.
  QApplication::sendEvent(frame, &escape);
  EXPECT_FALSE(frame->IsFullScreen());
}

TEST_F(MainframeXcbTest, ASecondStartBringsAMinimisedFrameBackMaximised) {
  Start();
  ConfMainframe* frame = ShowPrimary();
  ASSERT_NE(frame, nullptr);
  QScreen* screen = frame->screen();
  cc()->Maximization(0);
  ASSERT_TRUE(WaitGeometry(frame, screen->availableGeometry()));
  frame->setWindowState(frame->windowState() | Qt::WindowMinimized);
  ASSERT_TRUE(PumpUntil([&] { return frame->isMinimized(); }));
  frame->slot_ActivateWindow();
  EXPECT_TRUE(
      PumpUntil([&] { return !frame->isMinimized() && frame->isMaximized(); }));
  EXPECT_TRUE(WaitGeometry(frame, screen->availableGeometry()));
}

TEST_F(MainframeXcbTest, TheTitleAreaMovesAndTheBorderResizes) {
  Start();
  ConfMainframe* frame = ShowPrimary();
  ASSERT_NE(frame, nullptr);
  frame->setGeometry(100, 100, 800, 500);
  ASSERT_TRUE(WaitGeometry(frame, QRect(100, 100, 800, 500)));
  struct Case {
    const char* name;
    QPoint press;  // in the frame; the right border's last column is 799
    QPoint delta;
    QRect expected;
  } const kCases[] = {
      {"title moves", {300, 20}, {40, 30}, QRect(140, 130, 800, 500)},
      {"right border resizes", {799, 250}, {50, 0}, QRect(140, 130, 850, 500)},
      {"below the title nothing moves",
       {300, 200},
       {40, 30},
       QRect(140, 130, 850, 500)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QWindow* window = frame->windowHandle();
    const QPoint origin = frame->geometry().topLeft();
    QTest::mouseMove(window, c.press);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, c.press);
    QTest::mouseMove(window, c.press + c.delta);
    ASSERT_TRUE(WaitGeometry(frame, c.expected))
        << frame->geometry().x() << "," << frame->geometry().y() << " "
        << frame->geometry().width() << "x" << frame->geometry().height();
    // The pointer stays where it went, in the moved window's terms.
    QTest::mouseRelease(
        window, Qt::LeftButton, Qt::NoModifier,
        c.press + c.delta - (frame->geometry().topLeft() - origin));
    EXPECT_TRUE(WaitGeometry(frame, c.expected));
  }
}

// Asks the window to close as a window manager's close button does, from a
// connection of its own.
void SendDeleteWindow(WId window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(connection));
  auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)),
                        name),
        nullptr);
    const xcb_atom_t value =
        reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return value;
  };
  xcb_client_message_event_t message = {};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window);
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  message.data.data32[1] = XCB_CURRENT_TIME;
  xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&message));
  // A round trip before the connection closes: the X server drops a
  // client that hung up together with the requests it has not read yet,
  // so a send that is only flushed is lost whenever the server looks after
  // the hang-up (as XCloseDisplay's own sync avoids).
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection),
                                 nullptr));
  xcb_disconnect(connection);
}

TEST_F(MainframeXcbTest, TheWindowManagersCloseAsksBeforeLeaving) {
  ASSERT_TRUE(kDisplay->window_manager_ready());
  testserver::RoomDescription room;
  testserver::TestServer server(room);
  std::string error;
  ASSERT_TRUE(server.Start(testserver::ServerOptions(), &error)) << error;
  env_ = std::make_unique<MainframeTestEnv>(room.conference_id);
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room.conference_id);
  info.server_addresses = server.access_address_list();
  info.token = room.token;
  info.account = "alice";
  ASSERT_EQ(0, center()->business_wrapper()->business()->EntryConference(info));
  ASSERT_TRUE(PumpUntil([&] { return center()->GetRunState().has_value(); }));
  QPointer<ConfMainframe> frame = ShowPrimary();
  ASSERT_TRUE(frame);
  // The room entered is the main venue once the run state names it.
  ASSERT_TRUE(PumpUntil([&] { return center()->IsCurrentRoom(); }));
  auto exits = [&] {
    return server.events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived && e.command == 579;
    });
  };
  QSignalSpy exited(cc(), &ConfControlCenter::sig_ExitConference);
  struct Step {
    int answer;
    bool closes;
  } kSteps[] = {{MessageBoxWidget::kNo, false}, {MessageBoxWidget::kYes, true}};
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.answer);
    QString question;
    UiScript script;
    script.AnswerBox(&question, step.answer);
    SendDeleteWindow(frame->winId());
    ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
    EXPECT_EQ(
        question,
        QObject::tr("Are you sure you want to exit the conference room?"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.isNull(), step.closes);
    EXPECT_EQ(exited.count(), step.closes ? 1 : 0);
    // "No" sends nothing; "Yes" leaves (the exit itself reaching the
    // server is the leave flow's own test).
    if (!step.closes) {
      EXPECT_EQ(exits(), 0u);
    }
  }
}

// The layout dialog on the two screens: a page per screen, the second
// screen's layouts taking effect only while its frame runs, and the
// dialog closing once another window takes the activation.
TEST_F(MainframeXcbTest, TheLayoutDialogStartsAndStopsTheSecondScreen) {
  Start();
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  ConfMainframe* primary = ShowPrimary();
  ASSERT_NE(primary, nullptr);
  std::vector<std::pair<int, int>> layouts;
  QMetaObject::Connection seen =
      QObject::connect(cc(), &ConfControlCenter::sig_ChangeLayout,
                       [&](int frame_index, PvConferenceLayout layout) {
                         layouts.emplace_back(frame_index, layout);
                       });
  QTest::mouseClick(primary->tool_bar()->button_group()->button(
                        ConfMainframeToolBar::kSwitchLayout),
                    Qt::LeftButton);
  QPointer<ConfLayoutDialog> dialog =
      ConfLayoutDialog::GetInstance(nullptr, false);
  ASSERT_FALSE(dialog.isNull());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  auto* list = dialog->findChild<QListWidget*>("screen_list");
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isHidden());
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(1)->text(), "2 screen");
  EXPECT_NE(dialog->findChild<QWidget*>("v_split_bar"), nullptr);
  auto* stack = dialog->findChild<QStackedLayout*>("stacked_layout");
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->count(), 2);
  // The list shows the page of the clicked screen.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(stack->currentIndex(), 1);
  auto* second = dynamic_cast<ConfLayoutPage*>(stack->widget(1));
  ASSERT_NE(second, nullptr);
  QAbstractButton* start =
      second->start_group()->button(ConfLayoutPage::kStartScreenId);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->text(), "Start this screen");
  EXPECT_FALSE(start->isChecked());
  // No frame on the second screen yet: its layouts do nothing.
  QTest::mouseClick(second->findChild<QPushButton*>("nine_screen_button"),
                    Qt::LeftButton);
  EXPECT_TRUE(layouts.empty());
  // "Start this screen": frame 1 full screen on screen 1, with the layout
  // checked on the page.
  start->click();
  ConfMainframeHost* host = center()->FindMainframe(1);
  ASSERT_NE(host, nullptr);
  auto* frame = static_cast<ConfMainframe*>(host);
  EXPECT_EQ(frame->frame_screen(), screens[1]);
  EXPECT_TRUE(frame->IsFullScreen());
  EXPECT_TRUE(frame->tool_bar()->isHidden());
  EXPECT_EQ(layouts, (std::vector<std::pair<int, int>>{{1, 17}}));
  // Its layouts now reach it.
  if (!dialog.isNull()) {
    QTest::mouseClick(second->findChild<QPushButton*>("four_screen_button"),
                      Qt::LeftButton);
    EXPECT_EQ(layouts.back(), std::make_pair(1, 16));
    EXPECT_EQ(center()->screen_tables().GetFrameMainLayout(1), 16);
    // Unchecking closes the frame.
    QPointer<QWidget> guard = frame;
    start->click();
    EXPECT_EQ(center()->FindMainframe(1), nullptr);
    FlushDeferredDeletes();
    EXPECT_TRUE(guard.isNull());
  }
  QObject::disconnect(seen);
  // Another window taking the activation closes the dialog.
  if (dialog.isNull()) {
    QTest::mouseClick(primary->tool_bar()->button_group()->button(
                          ConfMainframeToolBar::kSwitchLayout),
                      Qt::LeftButton);
    dialog = ConfLayoutDialog::GetInstance(nullptr, false);
    ASSERT_FALSE(dialog.isNull());
  }
  ASSERT_TRUE(PumpUntil([&] { return dialog->isActiveWindow(); },
                        base::TimeDelta::FromSeconds(10)));
  primary->activateWindow();
  EXPECT_TRUE(PumpUntil(
      [&] {
        FlushDeferredDeletes();
        return dialog.isNull();
      },
      base::TimeDelta::FromSeconds(10)));
  EXPECT_EQ(ConfLayoutDialog::GetInstance(nullptr, false), nullptr);
}

}  // namespace
}  // namespace conf
