// The "System setting" dialog on a real X server (one 1280x720 screen, no
// window manager) on Qt's xcb platform: a click on another list row
// changes what the screen shows of the page area, while the list keeps
// its place and its other rows; a global hot key whose chord another X
// client holds is marked on the hot key page; keys set on the page work
// when typed through XTest: a program key into the focused main frame, a
// global one while a plain window of the test has the focus.
#include <stdlib.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QStackedLayout>
#include <QTest>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/e2e/x_display_driver.h"
#include "widgets/custom_key_sequence_edit.h"

namespace conf {
namespace {

QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The share of the rectangle's pixels that differ between the two grabs.
double ChangedShare(const QImage& a, const QImage& b, const QRect& rect) {
  const QRect area = rect.intersected(a.rect()).intersected(b.rect());
  if (area.isEmpty())
    return 0;
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y))
        ++changed;
    }
  }
  return static_cast<double>(changed) / (area.width() * area.height());
}

QRect GlobalRect(QWidget* widget, const QRect& local) {
  return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

class SettingDialogScreenTest : public AvRoomTest {
 public:
  void SetUp() override {
    // One X server for the program, before its Qt application.
    static jrtc::testing::XvfbDisplay* display =
        new jrtc::testing::XvfbDisplay(1280, 720);
    ASSERT_TRUE(display->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallSettingDialogMaker();
  }

  void TearDown() override {
    InstallSettingDialogMaker(false);
    AvRoomTest::TearDown();
  }
};

TEST_F(SettingDialogScreenTest, AListClickChangesThePageAreaOnly) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  control()->ShowSettingDialog(ConfSettingDialog::kGeneral);
  ConfSettingDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<ConfSettingDialog*>(widget);
        shown && shown->isVisible()) {
      dialog = shown;
    }
  }
  ASSERT_NE(dialog, nullptr);
  dialog->move(100, 60);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  auto* list = dialog->findChild<QListWidget*>("item_list");
  QWidget* general = dialog->GetPage(ConfSettingDialog::kGeneral);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(general, nullptr);
  const QRect list_rect = GlobalRect(list, list->rect());
  const QRect page_rect = GlobalRect(general, general->rect());
  // The rows the click leaves alone: all but the old and the new current.
  const QRect row0 = list->visualItemRect(list->item(0));
  const QRect row1 = list->visualItemRect(list->item(1));
  const QRect rest = GlobalRect(list->viewport(),
                                QRect(QPoint(0, row1.bottom() + 1),
                                      QPoint(list->viewport()->width() - 1,
                                             list->viewport()->height() - 1)));
  QImage before;
  ASSERT_TRUE(PumpUntil([&] {
    before = GrabScreen();
    // Painted: the page area is no longer the root's black.
    QImage black(before.size(), before.format());
    black.fill(Qt::black);
    return ChangedShare(before, black, page_rect) > 0.5;
  }));

  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    row1.center());
  QWidget* audio = dialog->GetPage(ConfSettingDialog::kAudio);
  ASSERT_EQ(
      dialog->findChild<QStackedLayout*>("stackedLayout")->currentWidget(),
      audio);
  QImage after;
  ASSERT_TRUE(PumpUntil([&] {
    after = GrabScreen();
    return ChangedShare(before, after, page_rect) > 0.01;
  })) << "the page area did not change";
  EXPECT_EQ(GlobalRect(list, list->rect()), list_rect);
  EXPECT_EQ(ChangedShare(before, after, rest), 0.0);
  EXPECT_GT(ChangedShare(before, after,
                         GlobalRect(list->viewport(), row0.united(row1))),
            0.0);
  delete dialog;
}

// Holds a chord on the root window through a connection of the test's
// own, as another program would.
class ForeignGrab {
 public:
  ForeignGrab(xcb_keysym_t symbol, uint16_t modifiers)
      : connection_(xcb_connect(nullptr, nullptr)), modifiers_(modifiers) {
    if (xcb_connection_has_error(connection_))
      return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, symbol);
    if (codes)
      keycode_ = codes[0];
    free(codes);
    xcb_key_symbols_free(symbols);
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_grab_key_checked(connection_, 1, root_, modifiers_, keycode_,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    held_ = keycode_ != 0 && !error;
    free(error);
  }
  ~ForeignGrab() {
    if (held_)
      xcb_ungrab_key(connection_, keycode_, root_, modifiers_);
    xcb_disconnect(connection_);
  }
  bool held() const { return held_; }

 private:
  xcb_connection_t* const connection_;
  const uint16_t modifiers_;
  xcb_window_t root_ = 0;
  xcb_keycode_t keycode_ = 0;
  bool held_ = false;
};

TEST_F(SettingDialogScreenTest, AGlobalKeyAnotherProgramHoldsIsMarked) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  constexpr xcb_keysym_t kF9 = 0xffc6;
  ForeignGrab grab(kF9, XCB_MOD_MASK_1);
  ASSERT_TRUE(grab.held());
  InstallMainframeFactory();
  ConfMainframeHost* frame = center()->CreateMainframe(0);
  ASSERT_NE(frame, nullptr);
  frame->window()->show();
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  control()->EnterConference(true);
  ASSERT_TRUE(PumpUntil([&] {
    return center()->hot_keys().GetShortcut(HOTKEY_APPLY_SPEAK) != nullptr;
  }));
  control()->ShowSettingDialog(ConfSettingDialog::kHotKey);
  ConfSettingDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<ConfSettingDialog*>(widget);
        shown && shown->isVisible()) {
      dialog = shown;
    }
  }
  ASSERT_NE(dialog, nullptr);
  auto* keys = dialog->GetPage(ConfSettingDialog::kHotKey)
                   ->findChild<QWidget*>("key_widget");
  auto* grid = static_cast<QGridLayout*>(keys->layout());
  const auto cell = [&](int type, int column) {
    QLayoutItem* item = grid->itemAtPosition(type, column);
    return item ? item->widget() : nullptr;
  };
  // Row 3 ("Share/Cancel video:") becomes the held chord, system-wide.
  auto* edit =
      qobject_cast<CustomKeySequenceEdit*>(cell(HOTKEY_SHARE_VIDEO, 1));
  auto* state = qobject_cast<QComboBox*>(cell(HOTKEY_SHARE_VIDEO, 2));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(state, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F9, Qt::AltModifier);
  state->showPopup();
  ASSERT_TRUE(PumpUntil([&] { return state->view()->isVisible(); }));
  QTest::keyClick(state->view(), Qt::Key_Down);
  QTest::keyClick(state->view(), Qt::Key_Return);
  ASSERT_EQ(state->currentData().toInt(), HOTKEY_STATE_GLOBAL);
  EXPECT_EQ(settings()->hot_keys.current_set()[HOTKEY_SHARE_VIDEO].key,
            QKeySequence("Alt+F9"));
  for (int type = 0; type < kHotkeyCount; ++type) {
    auto* mark = qobject_cast<QLabel*>(cell(type, 3));
    ASSERT_NE(mark, nullptr) << type;
    const bool refused = type == HOTKEY_SHARE_VIDEO ||
                         settings()->hot_keys.current_set()[type].unavailable;
    EXPECT_EQ(mark->text(), refused ? "X" : " ") << type;
  }
  delete dialog;
  delete frame->window();
  InstallMainframeFactory(false);
}

TEST_F(SettingDialogScreenTest, KeysSetOnThePageWorkThroughXTest) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  constexpr uint32_t kAltL = 0xffe9;
  constexpr uint32_t kB = 0x62;
  constexpr uint32_t kF8 = 0xffc5;
  InstallMainframeFactory();
  ConfMainframeHost* frame = center()->CreateMainframe(0);
  ASSERT_NE(frame, nullptr);
  QWidget* window = frame->window();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  control()->EnterConference(true);
  ASSERT_TRUE(PumpUntil([&] {
    return center()->hot_keys().GetShortcut(HOTKEY_LOCAL_MUTE) != nullptr;
  }));
  integration::XDisplayDriver x;
  std::string error;
  ASSERT_TRUE(x.Connect(&error)) << error;

  // The program key of "Local mute/Cancel mute:", Alt+B, typed into the
  // focused frame.
  ASSERT_TRUE(x.Focus(static_cast<xcb_window_t>(window->winId()),
                      base::TimeDelta::FromSeconds(10)));
  ASSERT_TRUE(PumpUntil([&] { return window->isActiveWindow(); }));
  bool muted = voice()->IsMicrophoneMuted();
  ASSERT_TRUE(x.TypeChord({kAltL, kB}));
  EXPECT_TRUE(PumpUntil([&] { return voice()->IsMicrophoneMuted() != muted; }));

  // On the page the same row becomes Alt+F8, system-wide.
  control()->ShowSettingDialog(ConfSettingDialog::kHotKey);
  ConfSettingDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<ConfSettingDialog*>(widget);
        shown && shown->isVisible()) {
      dialog = shown;
    }
  }
  ASSERT_NE(dialog, nullptr);
  auto* keys = dialog->GetPage(ConfSettingDialog::kHotKey)
                   ->findChild<QWidget*>("key_widget");
  auto* grid = static_cast<QGridLayout*>(keys->layout());
  auto* edit = qobject_cast<CustomKeySequenceEdit*>(
      grid->itemAtPosition(HOTKEY_LOCAL_MUTE, 1)->widget());
  auto* state = qobject_cast<QComboBox*>(
      grid->itemAtPosition(HOTKEY_LOCAL_MUTE, 2)->widget());
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(state, nullptr);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_F8, Qt::AltModifier);
  state->showPopup();
  ASSERT_TRUE(PumpUntil([&] { return state->view()->isVisible(); }));
  QTest::keyClick(state->view(), Qt::Key_Down);
  QTest::keyClick(state->view(), Qt::Key_Return);
  ASSERT_EQ(state->currentData().toInt(), HOTKEY_STATE_GLOBAL);
  ASSERT_NE(center()->hot_keys().GetHotKey(HOTKEY_LOCAL_MUTE), nullptr);
  delete dialog;

  // Typed while a plain window of the test has the focus.
  const xcb_window_t plain = x.CreatePlainWindow("plain window");
  ASSERT_TRUE(x.Focus(plain, base::TimeDelta::FromSeconds(10)));
  ASSERT_TRUE(PumpUntil([&] { return !window->isActiveWindow(); }));
  muted = voice()->IsMicrophoneMuted();
  ASSERT_TRUE(x.TypeChord({kAltL, kF8}));
  EXPECT_TRUE(PumpUntil([&] { return voice()->IsMicrophoneMuted() != muted; }));
  delete window;
  InstallMainframeFactory(false);
}

}  // namespace
}  // namespace conf
