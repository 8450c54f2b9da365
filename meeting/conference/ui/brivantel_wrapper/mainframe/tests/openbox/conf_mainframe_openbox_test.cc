// The primary frame in a loopback room on a real X server with two
// screens, the openbox window manager on the first, under Qt's xcb
// platform: the leave-wait dialog over the frame on the framebuffer, "More
// functions" closing when another window takes the activation, the hot
// keys pressed through XTest (program keys with the frame active, a global
// key that another X client holds until it lets go, and none for
// listeners or while switched off), and, as a follower, the host's frame
// of a second screen opened on this computer's second screen.
#include <X11/keysym.h>
#include <stdlib.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gtest/gtest.h"
#include "hotkey/qhotkey.h"
#include "input/input_injector.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_leave_wait_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/openbox/x_server_origin.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_rollcall_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_video_container_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/test_server.h"
#include "tests/server/wire.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

using nlohmann::json;

const XvfbEnvironment* const kDisplay =
    InstallXvfbEnvironment({.width = 1280,
                            .height = 720,
                            .second_width = 1024,
                            .second_height = 768,
                            .window_manager = true});

constexpr uint16_t kApplySpeech = 590;
constexpr uint32_t kSyncRightFlag = 1u << 5;

// Another X client on the test display: it presses keys through XTest and
// grabs chords as a competing program would.
class OtherXClient {
 public:
  OtherXClient() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
  }
  ~OtherXClient() {
    xcb_key_symbols_free(symbols_);
    xcb_disconnect(connection_);
  }
  OtherXClient(const OtherXClient&) = delete;
  OtherXClient& operator=(const OtherXClient&) = delete;

  bool ok() const { return !xcb_connection_has_error(connection_); }
  // Alt held, the key tapped, Alt released; the server has taken it all
  // when this returns.
  void TapWithAlt(uint32_t keysym) {
    Fake(XCB_KEY_PRESS, Keycode(XK_Alt_L));
    Fake(XCB_KEY_PRESS, Keycode(keysym));
    Fake(XCB_KEY_RELEASE, Keycode(keysym));
    Fake(XCB_KEY_RELEASE, Keycode(XK_Alt_L));
    Sync();
  }
  // Whether this client got the grab of Alt and the key.
  bool GrabWithAlt(uint32_t keysym) {
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 1, root_, XCB_MOD_MASK_1,
                                          Keycode(keysym), XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC));
    free(error);
    return error == nullptr;
  }
  void UngrabWithAlt(uint32_t keysym) {
    xcb_ungrab_key(connection_, Keycode(keysym), root_, XCB_MOD_MASK_1);
    Sync();
  }
  QPoint ServerOrigin(QWidget* window) {
    return XServerOrigin(connection_, window);
  }
  // Where the top-level window stands in the X server's stacking order of
  // the root's children (the window manager's frames, bottom first); -1
  // when it is not found.
  int StackIndex(QWidget* window) {
    xcb_window_t child = static_cast<xcb_window_t>(window->winId());
    for (;;) {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
          connection_, xcb_query_tree(connection_, child), nullptr);
      if (!tree)
        return -1;
      const xcb_window_t parent = tree->parent;
      free(tree);
      if (parent == root_ || parent == XCB_WINDOW_NONE)
        break;
      child = parent;
    }
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
        connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree)
      return -1;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    int index = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      if (children[i] == child)
        index = i;
    }
    free(tree);
    return index;
  }
  // Whether the X server's input focus is on the top-level window or inside
  // it: where a key pressed now goes. Qt's activation alone can run ahead
  // of the window manager, which may still move the focus.
  bool HasInputFocus(QWidget* window) {
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(
        connection_, xcb_get_input_focus(connection_), nullptr);
    xcb_window_t at = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
    free(focus);
    const xcb_window_t wanted = static_cast<xcb_window_t>(window->winId());
    while (at != XCB_WINDOW_NONE && at != root_ && at != wanted) {
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(
          connection_, xcb_query_tree(connection_, at), nullptr);
      at = tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
      free(tree);
    }
    return at == wanted;
  }
  // The window that the X server's WM_TRANSIENT_FOR of `window` names, 0
  // without one.
  xcb_window_t TransientFor(QWidget* window) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0,
                         static_cast<xcb_window_t>(window->winId()),
                         XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    xcb_window_t named = 0;
    if (reply && xcb_get_property_value_length(reply) >= 4)
      named = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
    free(reply);
    return named;
  }

 private:
  xcb_keycode_t Keycode(uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t first = codes ? codes[0] : 0;
    free(codes);
    return first;
  }
  void Fake(uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
  }
  void Sync() {
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_key_symbols_t* symbols_ = nullptr;
};

// The fourteen built-in keys, by type: the X key symbol pressed with Alt
// and the key as the settings name it.
struct DefaultKey {
  uint32_t keysym;
  const char* name;
};
constexpr std::array<DefaultKey, kHotkeyCount> kDefaultKeys = {{
    {XK_s, "Alt+S"},
    {XK_e, "Alt+E"},
    {XK_b, "Alt+B"},
    {XK_v, "Alt+V"},
    {XK_d, "Alt+D"},
    {XK_r, "Alt+R"},
    {XK_t, "Alt+T"},
    {XK_1, "Alt+1"},
    {XK_2, "Alt+2"},
    {XK_3, "Alt+3"},
    {XK_4, "Alt+4"},
    {XK_5, "Alt+5"},
    {XK_6, "Alt+6"},
    {XK_m, "Alt+M"},
}};

ConfLeaveWaitDialog* LeaveWaitDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = dynamic_cast<ConfLeaveWaitDialog*>(widget);
        dialog && dialog->isVisible())
      return dialog;
  }
  return nullptr;
}

bool PromptShows(const QString& title, const QString& text) {
  for (const ShownPrompt& prompt : ShownPrompts()) {
    if (prompt.title == title && prompt.text == text)
      return true;
  }
  return false;
}

// The mean absolute difference of two pictures' grey levels over `rect`
// of both; 255 when either does not hold it.
double GreyDifference(const QImage& a, const QImage& b, const QRect& rect) {
  if (!a.rect().contains(rect) || !b.rect().contains(rect) || rect.isEmpty())
    return 255;
  double sum = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x)
      sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
  }
  return sum / (static_cast<double>(rect.width()) * rect.height());
}

// Whether the framebuffer under `widget` shows the widget as it paints
// itself (the same mean luma and chroma; nothing covers it) and holds
// text: at least `text_pixels` pixels far from the rectangle's mean grey.
bool ScreenShowsWithText(QWidget* widget, int text_pixels) {
  const QImage own =
      widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage shown =
      GrabScreenRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()))
          .convertToFormat(QImage::Format_RGB32);
  if (shown.size() != own.size() ||
      std::abs(MeanLuma(own) - MeanLuma(shown)) >= 3 ||
      std::abs(MeanChroma(own).cb - MeanChroma(shown).cb) >= 3 ||
      std::abs(MeanChroma(own).cr - MeanChroma(shown).cr) >= 3) {
    return false;
  }
  const double mean = MeanLuma(shown);
  int far = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x)
      far += std::abs(qGray(shown.pixel(x, y)) - mean) > 60 ? 1 : 0;
  }
  return far >= text_pixels;
}

class MainframeOpenboxTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kDisplay->display().empty());
    ASSERT_TRUE(kDisplay->window_manager_ready());
    room_.password = "secret";
    room_.roles["chair"] = 2;
  }
  void TearDown() override {
    CloseNotices();
    MessageBoxWidget::CloseAll();
    other_.reset();
    env_.reset();
    server_.reset();
    ConfLeaveWaitDialog::SetTickIntervalForTesting(0);
  }

  // The servers, the data center with its primary frame shown and active,
  // `prepare` run on the settings, and the entry as `account`; true once
  // the room is entered.
  bool Start(const std::string& account,
             const std::function<void(ConfSettingData*)>& prepare = {}) {
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    if (!server_->Start(testserver::ServerOptions(), &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    env_ = std::make_unique<MainframeTestEnv>(room_.conference_id);
    if (QGuiApplication::platformName() != "xcb") {
      ADD_FAILURE() << "not on the xcb platform";
      return false;
    }
    StartupParameters* parameters = center()->parameters();
    parameters->conf_json = server_->access_address_list();
    parameters->room_token = room_.token;
    parameters->room_password = Md5Hex(room_.password);
    parameters->room_password_md5 = true;
    parameters->account = account;
    parameters->account_name = account + " name";
    if (prepare)
      prepare(center()->settings());
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    if (!frame_)
      return false;
    frame_->show();
    if (!QTest::qWaitForWindowExposed(frame_, 10000))
      return false;
    if (cc()->EnterConferenceRoom(room_.conference_id) != 0)
      return false;
    if (!PumpUntil([&] {
          return center()->GetRunState().has_value() &&
                 center()->IsCurrentRoom();
        })) {
      ADD_FAILURE() << "the room was not entered";
      return false;
    }
    other_ = std::make_unique<OtherXClient>();
    return other_->ok() && Activate(frame_);
  }
  // Shows another window over the frame, then raises the frame, and
  // returns once the window manager has the frame above that window.
  void RaiseFrameOverAnotherWindow() {
    QWidget other;
    other.setWindowTitle("Another window");
    other.setGeometry(frame_->geometry().adjusted(50, 50, -50, -50));
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 10000));
    ASSERT_TRUE(PumpUntil(
        [&] { return other_->StackIndex(&other) > other_->StackIndex(frame_); },
        base::TimeDelta::FromSeconds(10)));
    frame_->raise();
    ASSERT_TRUE(PumpUntil(
        [&] { return other_->StackIndex(frame_) > other_->StackIndex(&other); },
        base::TimeDelta::FromSeconds(10)));
  }
  // Activates `window` and returns once both Qt and the X server have it:
  // keys pressed afterwards reach it.
  bool Activate(QWidget* window) {
    window->raise();
    window->activateWindow();
    if (PumpUntil(
            [&] {
              return window->isActiveWindow() && other_->HasInputFocus(window);
            },
            base::TimeDelta::FromSeconds(10))) {
      return true;
    }
    // What holds the activation instead, for the failure's reader.
    auto name = [](const QWidget* widget) -> std::string {
      if (!widget)
        return "none";
      return std::string(widget->metaObject()->className()) + " \"" +
             widget->windowTitle().toStdString() + "\"";
    };
    ADD_FAILURE() << name(window) << " did not become active; active: "
                  << name(QApplication::activeWindow())
                  << ", modal: " << name(QApplication::activeModalWidget())
                  << ", popup: " << name(QApplication::activePopupWidget())
                  << ", X input focus on it: " << other_->HasInputFocus(window);
    return false;
  }

  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  size_t Received(const std::string& account, uint16_t command) {
    return server_->events().Count([&](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == command && e.account == account;
    });
  }
  conf::ConfAttendeeBase BaseOf(const std::string& account) {
    conf::ConfAttendeeBase base;
    if (const auto attendee = server_->FindAttendee(account))
      base = attendee->base();
    else
      base.set_account(account);
    return base;
  }

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::unique_ptr<MainframeTestEnv> env_;
  std::unique_ptr<OtherXClient> other_;
  ConfMainframe* frame_ = nullptr;
};

// Removed from the room, the frame shows the leave-wait dialog centred over
// itself: the framebuffer shows the dialog inside the frame's rectangle,
// with its message and "10 second" on its bar.
TEST_F(MainframeOpenboxTest, TheLeaveWaitDialogStandsOverTheFrame) {
  // The ticks wait while the dialog is looked at; the count-down itself
  // runs on the offscreen tests' intervals.
  ConfLeaveWaitDialog::SetTickIntervalForTesting(600000);
  ASSERT_TRUE(Start("alice"));
  // The framebuffer with the frame alone.
  QImage before;
  ASSERT_TRUE(PumpUntil([&] {
    const QImage first =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QCoreApplication::processEvents();
    before = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return GreyDifference(first, before, frame_->geometry()) < 1;
  }));
  QRect dialog_rect;
  QRect frame_rect;
  QString message;
  QString bar_text;
  double inside = 0;
  double corner = 255;
  UiScript script;
  script
      .Then(
          [&] {
            ConfLeaveWaitDialog* dialog = LeaveWaitDialog();
            return dialog && dialog->isActiveWindow();
          },
          // Where the frame placed it. Then, without the program's style
          // sheets, the dialog wears its built-in look, so that it shows on
          // the framebuffer.
          [&] {
            dialog_rect = LeaveWaitDialog()->geometry();
            frame_rect = frame_->geometry();
            LeaveWaitDialog()->ApplyDefaultStyle();
          })
      .Then(
          [&] {
            // Once the dialog is on the framebuffer: its rectangle changed,
            // the frame's corner did not.
            ConfLeaveWaitDialog* dialog = LeaveWaitDialog();
            const QImage now =
                QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            const QRect shown = dialog->geometry().adjusted(8, 8, -8, -8);
            inside = GreyDifference(before, now, shown);
            const QRect frame = frame_->geometry();
            corner = GreyDifference(
                before, now,
                QRect(frame.topLeft() + QPoint(0, frame.height() - 40),
                      QSize(40, 40)));
            return inside > 8 && corner < 2;
          },
          [&] {
            ConfLeaveWaitDialog* dialog = LeaveWaitDialog();
            if (auto* label = dialog->findChild<QLabel*>("message_label"))
              message = label->text();
            if (auto* bar = dialog->findChild<QProgressBar*>("leave_wait_bar"))
              bar_text = bar->text();
            dialog->LeaveNow();
          });
  testserver::BodyWriter push;
  push.Record(BaseOf("chair")).Record(BaseOf("alice")).I32(3);
  ASSERT_TRUE(server_->Push("alice", testserver::kRoomOperationPush, push));
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  ASSERT_FALSE(script.timed_out())
      << "inside " << inside << " corner " << corner;
  EXPECT_EQ(
      QObject::tr(
          "You have been invited out of the meeting by the administrator."),
      message);
  EXPECT_EQ(QObject::tr("%1 second").arg(10), bar_text);
  EXPECT_TRUE(frame_rect.contains(dialog_rect))
      << dialog_rect.x() << "," << dialog_rect.y() << " " << dialog_rect.width()
      << "x" << dialog_rect.height();
  EXPECT_LE(std::abs(dialog_rect.center().x() - frame_rect.center().x()), 2);
  EXPECT_LE(std::abs(dialog_rect.center().y() - frame_rect.center().y()), 2);
  // Leaving at once: the server sees the exit.
  EXPECT_TRUE(PumpUntil([&] { return Received("alice", 579) == 1; }));
}

// A dialog of the room's functions as the program shows it: frameless (the
// window manager adds no frame), its own title bar with the title on the
// framebuffer; a drag of the bar through XTest moves it by the pointer's
// way and its close button closes it.
void ExpectOwnTitleBarOnScreen(QWidget* dialog,
                               const QString& title,
                               InputInjector* input) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  EXPECT_EQ(title, dialog->windowTitle());
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  auto* bar = dialog->findChild<QWidget*>(QStringLiteral("title_bar"));
  auto* label = dialog->findChild<QLabel*>(QStringLiteral("title_label"));
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("close_btn"));
  ASSERT_TRUE(bar && label && close);
  EXPECT_EQ(title, label->text());
  ASSERT_TRUE(PumpUntil([&] { return ScreenShowsWithText(bar, 20); },
                        base::TimeDelta::FromSeconds(10)));

  const QPoint before = dialog->pos();
  const QPoint grip =
      bar->mapToGlobal(QPoint(bar->width() / 4, bar->height() / 2));
  input->MoveTo(grip.x(), grip.y());
  input->Button(1, true);
  const QPoint way(-100, 80);
  for (int step = 1; step <= 4; ++step) {
    const QPoint to = grip + way * step / 4;
    input->MoveTo(to.x(), to.y());
    ASSERT_TRUE(
        PumpUntil([&] { return dialog->pos() == before + way * step / 4; },
                  base::TimeDelta::FromSeconds(10)))
        << "step " << step << ": at " << dialog->x() << "," << dialog->y()
        << ", from " << before.x() << "," << before.y();
  }
  input->Button(1, false);
  // No frame around it. Checked after a move: until the window first
  // moves, Qt may still hold frame margins it worked out while the window
  // manager was taking the window in.
  EXPECT_EQ(dialog->geometry(), dialog->frameGeometry());
  ASSERT_TRUE(PumpUntil([&] { return ScreenShowsWithText(bar, 20); },
                        base::TimeDelta::FromSeconds(10)));

  // Qt moves its idea of the dialog at once and the X server follows; a
  // click aimed before it has may land beside the small close button. The
  // window manager applies the drag's moves one after another, and each
  // one it confirms late sets Qt's idea back for a while: both agree at an
  // early step while the last moves are still to come. Only the drag's end
  // on both sides leaves no move behind.
  OtherXClient x;
  ASSERT_TRUE(x.ok());
  ASSERT_TRUE(PumpUntil(
      [&] {
        return dialog->pos() == before + way &&
               x.ServerOrigin(dialog) == dialog->mapToGlobal(QPoint());
      },
      base::TimeDelta::FromSeconds(10)))
      << "the server has the dialog at " << x.ServerOrigin(dialog).x() << ","
      << x.ServerOrigin(dialog).y();
  QPointer<QWidget> alive(dialog);
  const QPoint button = close->mapToGlobal(close->rect().center());
  input->MoveTo(button.x(), button.y());
  input->Button(1, true);
  input->Button(1, false);
  EXPECT_TRUE(PumpUntil([&] { return !alive || !alive->isVisible(); },
                        base::TimeDelta::FromSeconds(10)));
}

// A vote started in the room shows the voting prompt at the bottom right
// of the screen, its text and "View now" on the framebuffer; "View now",
// clicked through XTest, opens the vote dialog, and the vote and roll call
// dialogs wear their own title bars on the screen.
TEST_F(MainframeOpenboxTest, TheVotingPromptAndTheDialogsTitleBars) {
  ASSERT_TRUE(Start("chair"));
  InstallVoteDialogMaker(true);
  InstallRollCallDialogMaker(true);
  std::unique_ptr<InputInjector> input = CreateXTestInputInjector();
  ASSERT_TRUE(input->IsAvailable());

  frame_->OnVoteStarted("bob", 7, base::Time::Now());
  const QString text = QObject::tr("The conference room is currently voting.");
  ASSERT_TRUE(
      PumpUntil([&] { return PromptShows(QObject::tr("Prompt"), text); }));
  QWidget* prompt = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && dynamic_cast<MessagePromptWidget*>(widget))
      prompt = widget;
  }
  ASSERT_TRUE(prompt);
  // Slid in: at the right edge of the available area, above the control
  // bar's strip.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QPoint end(
      area.width() - prompt->width(),
      area.height() - prompt->height() - MessagePromptWidget::kBottomClearance);
  ASSERT_TRUE(PumpUntil([&] { return prompt->pos() == end; },
                        base::TimeDelta::FromSeconds(10)))
      << prompt->x() << "," << prompt->y();
  auto* text_edit = prompt->findChild<QWidget*>(QStringLiteral("text_edit"));
  auto* view_now =
      prompt->findChild<QPushButton*>(QStringLiteral("left_button"));
  ASSERT_TRUE(text_edit && view_now);
  EXPECT_EQ(QObject::tr("View now"), view_now->text());
  EXPECT_TRUE(view_now->isVisible());
  EXPECT_TRUE(PumpUntil(
      [&] {
        return ScreenShowsWithText(prompt, 100) &&
               ScreenShowsWithText(text_edit, 40) &&
               ScreenShowsWithText(view_now, 20);
      },
      base::TimeDelta::FromSeconds(10)));

  const QPoint button = view_now->mapToGlobal(view_now->rect().center());
  input->MoveTo(button.x(), button.y());
  input->Button(1, true);
  input->Button(1, false);
  ASSERT_TRUE(PumpUntil(
      [&] {
        return ConfVoteDialog::instance() &&
               ConfVoteDialog::instance()->isVisible();
      },
      base::TimeDelta::FromSeconds(10)));
  EXPECT_EQ(0u, PromptCount(text));
  ExpectOwnTitleBarOnScreen(ConfVoteDialog::instance(), QObject::tr("Vote"),
                            input.get());

  ASSERT_TRUE(ConfControlCenter::OpenWindow(ConfWindow::kRollCall));
  ASSERT_TRUE(ConfRollcallDialog::instance());
  ExpectOwnTitleBarOnScreen(ConfRollcallDialog::instance(),
                            QObject::tr("Roll call"), input.get());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  InstallVoteDialogMaker(false);
  InstallRollCallDialogMaker(false);
}

// The room's dialogs stand over the maximised frame as windows the window
// manager keeps in front of it: transient for the frame, still on the
// framebuffer after the frame is raised and activated, and brought to the
// front and activated when their function is used again. The "recording
// saved" tip stays in front of the frame too, and leaves the activation
// where it was.
TEST_F(MainframeOpenboxTest, TheRoomsWindowsStayInFrontOfTheMaximisedFrame) {
  ASSERT_TRUE(Start("chair"));
  InstallVoteDialogMaker(true);
  InstallRollCallDialogMaker(true);
  frame_->showMaximized();
  ASSERT_TRUE(PumpUntil([&] { return frame_->isMaximized(); },
                        base::TimeDelta::FromSeconds(10)));
  ASSERT_TRUE(Activate(frame_));
  const struct {
    const char* name;
    ConfWindow window;
    std::function<QWidget*()> instance;
  } kDialogs[] = {
      {"vote", ConfWindow::kVote, [] { return ConfVoteDialog::instance(); }},
      {"roll call", ConfWindow::kRollCall,
       [] { return ConfRollcallDialog::instance(); }},
  };
  for (const auto& d : kDialogs) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(ConfControlCenter::OpenWindow(d.window));
    QWidget* dialog = d.instance();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
    EXPECT_EQ(static_cast<xcb_window_t>(frame_->winId()),
              other_->TransientFor(dialog));
    auto* bar = dialog->findChild<QWidget*>(QStringLiteral("title_bar"));
    ASSERT_TRUE(bar);
    ASSERT_TRUE(PumpUntil([&] { return ScreenShowsWithText(bar, 20); },
                          base::TimeDelta::FromSeconds(10)));
    // The frame raised over another window, as a click on it does: the
    // dialog still stands above the frame, on the framebuffer too.
    ASSERT_NO_FATAL_FAILURE(RaiseFrameOverAnotherWindow());
    EXPECT_GT(other_->StackIndex(dialog), other_->StackIndex(frame_));
    EXPECT_TRUE(PumpUntil([&] { return ScreenShowsWithText(bar, 20); },
                          base::TimeDelta::FromSeconds(10)));
    // Its function again: the same dialog, in front and active.
    ASSERT_TRUE(ConfControlCenter::OpenWindow(d.window));
    EXPECT_EQ(dialog, d.instance());
    EXPECT_TRUE(PumpUntil([&] { return dialog->isActiveWindow(); },
                          base::TimeDelta::FromSeconds(10)));
    dialog->close();
    ASSERT_TRUE(Activate(frame_));
  }

  cc()->ShowRecordFolderTip(base::FilePath("/tmp"));
  ConfOpenFolderTipDialog* tip =
      ConfOpenFolderTipDialog::Find(ConfOpenFolderTipDialog::kMeetingRecording);
  ASSERT_TRUE(tip);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(tip, 10000));
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_TRUE(PumpUntil([&] { return tip->x() == area.width() - tip->width(); },
                        base::TimeDelta::FromSeconds(10)));
  // It took no activation; the frame raised again leaves it in front.
  EXPECT_TRUE(frame_->isActiveWindow());
  ASSERT_NO_FATAL_FAILURE(RaiseFrameOverAnotherWindow());
  EXPECT_GT(other_->StackIndex(tip), other_->StackIndex(frame_));
  EXPECT_TRUE(PumpUntil([&] { return ScreenShowsWithText(tip, 20); },
                        base::TimeDelta::FromSeconds(10)));
  tip->CloseWidget();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  InstallVoteDialogMaker(false);
  InstallRollCallDialogMaker(false);
}

// "More functions" closes and goes once another window is activated; while
// it is the active window it stays.
TEST_F(MainframeOpenboxTest, MoreFunctionsClosesWhenAnotherWindowIsActive) {
  room_.roles["alice"] = 2;
  ASSERT_TRUE(Start("alice"));
  QPointer<ConfMoreFunctionsDialog> dialog =
      new ConfMoreFunctionsDialog(frame_);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  ASSERT_TRUE(Activate(dialog));
  // A click on one of its own buttons keeps it.
  QAbstractButton* lock = dialog->button(ConfMoreFunctionsDialog::kLockRoom);
  ASSERT_NE(nullptr, lock);
  EXPECT_TRUE(dialog->isVisible());
  QWidget other;
  other.setWindowTitle("Another window");
  other.resize(300, 200);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other, 10000));
  other.activateWindow();
  EXPECT_TRUE(PumpUntil([&] { return dialog.isNull() || !dialog->isVisible(); },
                        base::TimeDelta::FromSeconds(10)));
  FlushDeferredDeletes();
  EXPECT_TRUE(dialog.isNull());
}

// "Conf_live" runs the live request of the primary frame's control bar:
// the live setting dialog asks for the missing address and takes the
// activation, so the "More functions" dialog closes and goes meanwhile.
TEST_F(MainframeOpenboxTest, TheLiveEntryAsksForTheAddressOverTheFrame) {
  room_.roles["alice"] = 2;
  ASSERT_TRUE(Start("alice", [](ConfSettingData* settings) {
    settings->live.show_setting = false;
    settings->live.live_type = 4;
    settings->live.mix.address.clear();
  }));
  cc()->EnterConference(false);
  QPointer<ConfMoreFunctionsDialog> dialog =
      new ConfMoreFunctionsDialog(frame_);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  ASSERT_TRUE(Activate(dialog));
  QAbstractButton* live = dialog->button(ConfMoreFunctionsDialog::kLive);
  ASSERT_NE(nullptr, live);
  ASSERT_TRUE(live->isEnabled());
  bool asked = false;
  UiScript script;
  script.Then(
      [] {
        auto* modal = dynamic_cast<ConfLiveSettingDialog*>(
            QApplication::activeModalWidget());
        return modal && modal->isActiveWindow();
      },
      [&] {
        asked = true;
        qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
      });
  live->click();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(script.done());
  FlushDeferredDeletes();
  EXPECT_TRUE(dialog.isNull());
  Record* record = center()->engine_holder()->record();
  EXPECT_FALSE(record->IsRecordActive() || record->IsScreenLiveActive());
}

// The built-in keys pressed through XTest while the frame is active each
// run their own action once: the speech application reaches the server,
// the microphone mutes, the round tour's dialog opens, the frame goes full
// screen; the types this version lacks register nothing.
TEST_F(MainframeOpenboxTest, TheDefaultHotKeysRunTheirActions) {
  ASSERT_TRUE(Start("alice"));
  cc()->EnterConference(false);
  ConfHotKeyRegistry& registry = center()->hot_keys();
  const HotKeySet& set = center()->settings()->hot_keys.current_set();
  std::vector<std::unique_ptr<QSignalSpy>> spies(kHotkeyCount);
  for (int type = 0; type < kHotkeyCount; ++type) {
    SCOPED_TRACE(type);
    QShortcut* shortcut = registry.GetShortcut(type);
    if (set[type].unavailable) {
      EXPECT_EQ(nullptr, shortcut);
      continue;
    }
    ASSERT_NE(nullptr, shortcut);
    EXPECT_EQ(QKeySequence(kDefaultKeys[type].name), shortcut->key());
    spies[type] = std::make_unique<QSignalSpy>(shortcut, &QShortcut::activated);
  }
  Voice* voice = center()->audio_wrapper()->voice();
  ASSERT_NE(nullptr, voice);
  const bool muted = voice->IsMicrophoneMuted();
  QSignalSpy full_screen(cc(),
                         QOverload<>::of(&ConfControlCenter::sig_FullScreen));
  // The round tour's dialog near the end: it takes the activation;
  // and full screen after it, since the frame changes its window for it.
  std::vector<int> order;
  for (int type = 0; type < kHotkeyCount; ++type) {
    if (type != HOTKEY_VIDEO_TOUR && type != HOTKEY_SWITCH_FULLSCREEN)
      order.push_back(type);
  }
  order.push_back(HOTKEY_VIDEO_TOUR);
  order.push_back(HOTKEY_SWITCH_FULLSCREEN);
  for (int type : order) {
    SCOPED_TRACE(type);
    if (!spies[type])
      continue;
    ASSERT_TRUE(Activate(frame_));
    bool tour_dialog = false;
    bool record_dialog = false;
    UiScript script;
    // A dialog is closed once the window manager has shown and activated
    // it, as a user would: one closed before that is mapped and focused
    // late, and takes the next key from the frame.
    if (type == HOTKEY_RECORD) {
      // The record key asks with the record setting dialog first.
      script.Then(
          [] {
            QWidget* modal = QApplication::activeModalWidget();
            return dynamic_cast<ConfRecordSettingDialog*>(modal) != nullptr &&
                   modal->isActiveWindow();
          },
          [&] {
            record_dialog = true;
            qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
          });
    }
    if (type == HOTKEY_VIDEO_TOUR) {
      script.Then(
          [] {
            QWidget* modal = QApplication::activeModalWidget();
            return ConfControlCenter::IsRoundTourDialogOpen() && modal &&
                   modal->isActiveWindow();
          },
          [&] {
            tour_dialog = true;
            if (auto* modal =
                    qobject_cast<QDialog*>(QApplication::activeModalWidget()))
              modal->reject();
          });
    }
    other_->TapWithAlt(kDefaultKeys[type].keysym);
    EXPECT_TRUE(PumpUntil([&] { return spies[type]->count() == 1; },
                          base::TimeDelta::FromSeconds(10)));
    for (int other = 0; other < kHotkeyCount; ++other) {
      if (spies[other] && other != type) {
        EXPECT_LE(spies[other]->count(), 1) << other;
      }
    }
    switch (type) {
      case HOTKEY_APPLY_SPEAK:
        EXPECT_TRUE(
            PumpUntil([&] { return Received("alice", kApplySpeech) >= 1; }));
        break;
      case HOTKEY_LOCAL_MUTE:
        EXPECT_TRUE(
            PumpUntil([&] { return voice->IsMicrophoneMuted() != muted; }));
        break;
      case HOTKEY_SWITCH_FULLSCREEN:
        EXPECT_EQ(1, full_screen.count());
        break;
      case HOTKEY_VIDEO_TOUR:
        EXPECT_TRUE(PumpUntil([&] { return script.done(); }));
        EXPECT_TRUE(tour_dialog);
        break;
      case HOTKEY_RECORD:
        EXPECT_TRUE(PumpUntil([&] { return script.done(); }));
        EXPECT_TRUE(record_dialog);
        break;
      default:
        break;
    }
  }
  for (int type = 0; type < kHotkeyCount; ++type) {
    if (spies[type]) {
      EXPECT_EQ(1, spies[type]->count()) << type;
    }
  }
}

// A global key that another X client grabbed first is refused: the prompt
// names it and no entry stays; once the other client lets go, setting it
// again registers it, and a press while another window is active runs its
// action.
TEST_F(MainframeOpenboxTest, AGlobalKeyHeldElsewhereRegistersOnceFree) {
  OtherXClient holder;
  ASSERT_TRUE(holder.ok());
  ASSERT_TRUE(holder.GrabWithAlt(XK_6));
  QKeySequence key;
  ASSERT_TRUE(Start("alice", [&](ConfSettingData* settings) {
    HotKeyEntry& entry =
        settings->hot_keys.mutable_current_set()[HOTKEY_SWITCH_FULLSCREEN];
    entry.state = HOTKEY_STATE_GLOBAL;
    key = entry.key;
  }));
  cc()->EnterConference(false);
  ConfHotKeyRegistry& registry = center()->hot_keys();
  EXPECT_EQ(nullptr, registry.GetHotKey(HOTKEY_SWITCH_FULLSCREEN));
  EXPECT_EQ(nullptr, registry.GetShortcut(HOTKEY_SWITCH_FULLSCREEN));
  EXPECT_TRUE(PromptShows(
      QObject::tr("Warning"),
      QObject::tr("The hot key %1 for %2 could not be registered.")
          .arg(key.toString(QKeySequence::NativeText), "Switch fullscreen")));
  holder.UngrabWithAlt(XK_6);
  cc()->SetHotKey(HOTKEY_SWITCH_FULLSCREEN, HOTKEY_STATE_GLOBAL, key);
  QHotkey* hot_key = registry.GetHotKey(HOTKEY_SWITCH_FULLSCREEN);
  ASSERT_NE(nullptr, hot_key);
  EXPECT_TRUE(hot_key->isRegistered());
  // The other client cannot take it now.
  EXPECT_FALSE(holder.GrabWithAlt(XK_6));
  QWidget elsewhere;
  elsewhere.resize(200, 100);
  elsewhere.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&elsewhere, 10000));
  ASSERT_TRUE(Activate(&elsewhere));
  QSignalSpy full_screen(cc(),
                         QOverload<>::of(&ConfControlCenter::sig_FullScreen));
  other_->TapWithAlt(XK_6);
  EXPECT_TRUE(PumpUntil([&] { return full_screen.count() == 1; },
                        base::TimeDelta::FromSeconds(10)));
}

// Listeners and silent attendees get no hot keys; with the hot keys
// switched off a press runs nothing.
TEST_F(MainframeOpenboxTest, NoHotKeysForListenersOrWhileSwitchedOff) {
  struct Case {
    const char* what;
    int role;
    bool open;
  } kCases[] = {
      {"listener", 1, true}, {"silent attendee", 6, true}, {"off", 0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    room_.roles["alice"] = static_cast<uint32_t>(c.role);
    ASSERT_TRUE(Start("alice", [&](ConfSettingData* settings) {
      settings->hot_keys.set_open(c.open);
    }));
    cc()->EnterConference(false);
    ConfHotKeyRegistry& registry = center()->hot_keys();
    for (int type = 0; type < kHotkeyCount; ++type) {
      EXPECT_EQ(nullptr, registry.GetShortcut(type)) << type;
      EXPECT_EQ(nullptr, registry.GetHotKey(type)) << type;
    }
    QSignalSpy full_screen(cc(),
                           QOverload<>::of(&ConfControlCenter::sig_FullScreen));
    const size_t applications = Received("alice", kApplySpeech);
    other_->TapWithAlt(XK_6);
    other_->TapWithAlt(XK_s);
    // The server has seen whatever the presses sent once it answered a
    // state push behind them.
    ASSERT_TRUE(server_->PushAccessServerState());
    QTest::qWait(100);
    EXPECT_EQ(0, full_screen.count());
    EXPECT_EQ(applications, Received("alice", kApplySpeech));
    TearDown();
    SetUp();
  }
}

// As follower on a computer with two screens: the host's frame of its
// second screen opens full screen on this computer's second screen with
// the host's cells, showing the camera there; the host's next record
// without it closes it.
class FollowerTwoScreensTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    room_ = std::make_unique<VideoAreaRoom>(2);
    std::string error;
    ASSERT_TRUE(room_->Start(&error)) << error;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    installed_ = true;
  }
  void TearDown() override {
    // Closing the primary frame in the room asks before leaving: yes.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
      if (VisibleBox())
        ClickBox(MessageBoxWidget::kYes);
    });
    answer.start(10);
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      for (int key : center->GetMainframeKeys()) {
        if (ConfMainframeHost* frame = center->FindMainframe(key))
          frame->window()->close();
      }
    }
    FlushDeferredDeletes();
    answer.stop();
    if (installed_) {
      InstallPanelVideoArea(false);
      InstallMainframeFactory(false);
    }
    room_.reset();
  }

  ConfDataCenter* center() { return room_->center(); }
  ConfControlCenter* cc() { return center()->control_center(); }
  ConfVideoContainerPanel* panel(int frame) {
    ConfMainframeHost* host = center()->FindMainframe(frame);
    return host ? dynamic_cast<ConfVideoContainerPanel*>(host->video_area())
                : nullptr;
  }
  std::string Cells(int frame) {
    std::string cells;
    if (ConfVideoContainerPanel* area = panel(frame)) {
      for (ConfVideoWindowContainer* cell : area->VisibleCells())
        cells += (cells.empty() ? "" : " ") +
                 (cell->IsFlagged() ? std::string("-") : cell->account());
    }
    return cells;
  }
  std::string Syncer() {
    const QConfSyncState state = center()->GetEngine()->GetConfSyncState();
    return state.Get().syncing() ? state.Get().syncer() : std::string();
  }
  json Cell(int index, const std::string& account) {
    return {{"cell_index", index},
            {"account", account},
            {"device_id", room_->CameraOf(account)},
            {"tour_index", -1}};
  }
  void Send(const json& frames) {
    const json screens =
        json::array({{{"index", 0}, {"width", 1920}, {"height", 1080}},
                     {{"index", 1}, {"width", 1920}, {"height", 1080}}});
    std::string error;
    std::optional<json> answer =
        room_->PeerStep("bob",
                        {{"op", "send_sync_state"},
                         {"data", {{"screens", screens}, {"frames", frames}}}},
                        &error);
    ASSERT_TRUE(answer && answer->value("result", -1) == 0)
        << error << (answer ? answer->dump() : std::string());
  }

  std::unique_ptr<VideoAreaRoom> room_;
  bool installed_ = false;
};

TEST_F(FollowerTwoScreensTest, TheHostsSecondScreenFrameOpensOnTheSecond) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(2, screens.size());
  auto* primary = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
  ASSERT_NE(nullptr, primary);
  primary->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(primary, 10000));
  // Bob hosts.
  std::string error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_sync_right"}, {"apply", true}}, &error))
      << error;
  ASSERT_EQ(0, cc()->AuthorizeSync("bob", true));
  ASSERT_TRUE(PumpUntil([&] { return Syncer() == "bob"; }));
  ASSERT_TRUE(room_->WaitPeerFlags("bob", kSyncRightFlag));

  json second = {{"frame_index", 1},
                 {"layout", 16},
                 {"cell_count", 4},
                 {"position", {{"screen_index", 1}, {"full_screen", true}}},
                 {"open_videos", json::array({Cell(1, "carl")})}};
  json first = {{"frame_index", 0},
                {"layout", 16},
                {"cell_count", 4},
                {"open_videos", json::array({Cell(0, "bob")})}};
  ASSERT_NO_FATAL_FAILURE(Send(json::array({first, second})));
  ASSERT_TRUE(PumpUntil([&] {
    return Cells(0) == "bob - - -" && Cells(1) == "- carl - -";
  })) << Cells(0)
      << " / " << Cells(1);
  auto* frame = static_cast<ConfMainframe*>(center()->FindMainframe(1));
  ASSERT_NE(nullptr, frame);
  EXPECT_TRUE(frame->IsFullScreen());
  EXPECT_EQ(screens[1], frame->windowHandle()->screen());
  EXPECT_TRUE(PumpUntil([&] {
    return frame->isVisible() && frame->geometry() == screens[1]->geometry();
  }));
  // Carl's camera on the second screen's framebuffer, in his cell.
  ConfVideoWindowContainer* cell = panel(1)->VisibleCells()[1];
  auto* cell_window = dynamic_cast<QWidget*>(cell->native_window());
  ASSERT_NE(nullptr, cell_window);
  EXPECT_TRUE(PumpUntil(
      [&] {
        const QRect rect(cell_window->mapToGlobal(QPoint(0, 0)) -
                             screens[1]->geometry().topLeft(),
                         cell_window->size());
        return CentralChroma(screens[1]->grabWindow(0).toImage(), rect,
                             VideoAreaRoom::kCarl.u, VideoAreaRoom::kCarl.v)
            .Matches(20);
      },
      base::TimeDelta::FromSeconds(30)));

  // The host's next record has no frame for its second screen.
  ASSERT_NO_FATAL_FAILURE(Send(json::array({first})));
  EXPECT_TRUE(PumpUntil([&] { return center()->FindMainframe(1) == nullptr; }));
  EXPECT_EQ("bob - - -", Cells(0));
  EXPECT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_sync_right"}, {"apply", false}}, &error))
      << error;
}

}  // namespace
}  // namespace conf
