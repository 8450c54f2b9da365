/*
 * Opens menus on screen, clicks their entries with synthetic mouse events and checks what was
 * triggered, whether the menu stayed open, where it appeared and whether it was destroyed. Menus
 * shown with popup() return at once and are clicked directly, while PopupAt() and the menu buttons
 * block until the menu closes, so their clicks come from a timer queued beforehand. A standalone
 * menu deletes itself after closing, which is why tests watch it through a QPointer and copy out
 * what they need; a menu button keeps its menu for the next click.
 */
#include "widgets/custom_menu.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>

#include <functional>

#include "gtest/gtest.h"
#include "widgets/custom_menu_button.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

using widgets_testing::MouseClick;
using widgets_testing::RunUntil;
using widgets_testing::WaitDestroyed;

constexpr int kMenuWaitMs = 10000;

// Runs `while_open` once the modal menu opened by `open` shows; a menu
// still open afterwards is closed so that `open` returns.
QAction* OpenMenuModally(QMenu* menu,
                         const std::function<QAction*()>& open,
                         const std::function<void()>& while_open) {
  // The callback may click an entry that closes and destroys the menu, so the visibility check
  // after it needs a pointer that turns null.
  QPointer<QMenu> watched(menu);
  // Must be queued before open() is called: open() blocks in the menu's own event loop, and that
  // loop is what fires the timer. With `menu` as context object, the callback is dropped if the
  // menu dies first.
  QTimer::singleShot(0, menu, [watched, while_open] {
    ASSERT_TRUE(
        RunUntil([&] { return watched && watched->isVisible(); }, kMenuWaitMs));
    while_open();
    if (watched && watched->isVisible())
      watched->close();
  });
  return open();
}

// The point is in the menu's own coordinates, as MouseClick() on the menu expects.
QPoint ActionCenter(QMenu* menu, QAction* action) {
  return menu->actionGeometry(action).center();
}

class CustomMenuTest : public ::testing::Test {
 protected:
  // The application has to exist before a test body creates its first widget.
  void SetUp() override { widgets_testing::TestApp(); }
};

TEST_F(CustomMenuTest, NoHideEntryIsTriggeredAndKeepsTheMenuOpen) {
  struct Case {
    const char* what;
    QVariant no_hide;  // invalid: no property at all
    bool checkable;
    bool stays_open;
  } kCases[] = {
      {"no property", QVariant(), false, false},
      {"no_hide false", QVariant(false), false, false},
      {"no_hide true", QVariant(true), false, true},
      {"no_hide true, checkable", QVariant(true), true, true},
      {"checkable without no_hide", QVariant(), true, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // On the heap and not deleted by the test, because the menu deletes itself once closed.
    auto* menu = new CustomMenu(nullptr);
    menu->addAction("first");
    QAction* action = menu->addAction("second");
    action->setCheckable(c.checkable);
    if (c.no_hide.isValid())
      action->setProperty("no_hide", c.no_hide);
    // The menu may be gone after a click: what it did is kept here.
    int triggered = 0;
    bool checked = false;
    QObject::connect(action, &QAction::triggered, [&](bool now_checked) {
      ++triggered;
      checked = now_checked;
    });
    QPointer<QMenu> watched(menu);
    // Also answers false when the menu has already been destroyed.
    auto open = [&] { return watched && watched->isVisible(); };

    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(widgets_testing::ShowAndExpose(menu));
    MouseClick(menu, ActionCenter(menu, action));
    EXPECT_EQ(triggered, 1);
    // triggered() passes the state after the click: an unchecked checkable entry gives true, a
    // plain entry gives false.
    EXPECT_EQ(checked, c.checkable);
    EXPECT_EQ(open(), c.stays_open);
    if (c.stays_open) {
      // A second click triggers again and still leaves it open.
      MouseClick(menu, ActionCenter(menu, action));
      EXPECT_EQ(triggered, 2);
      // The second click unchecks a checkable entry again, so false is right for both kinds.
      EXPECT_FALSE(checked);
      EXPECT_TRUE(open());
      menu->close();
    }
    // Closed either way, so it goes by itself.
    EXPECT_TRUE(WaitDestroyed(QPointer<QObject>(watched.data()), kMenuWaitMs));
  }
}

TEST_F(CustomMenuTest, DisabledNoHideEntryDoesNothing) {
  auto* menu = new CustomMenu(nullptr);
  QAction* action = menu->addAction("off");
  action->setProperty("no_hide", true);
  action->setEnabled(false);
  int triggered = 0;
  QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
  QPointer<QObject> watched(menu);
  menu->popup(QPoint(100, 100));
  ASSERT_TRUE(widgets_testing::ShowAndExpose(menu));
  MouseClick(menu, ActionCenter(menu, action));
  EXPECT_EQ(triggered, 0);
  // A disabled entry with "no_hide" neither triggers nor closes the menu, so the test has to close
  // it itself.
  EXPECT_TRUE(menu->isVisible());
  menu->close();
  EXPECT_TRUE(WaitDestroyed(watched, kMenuWaitMs));
}

TEST_F(CustomMenuTest, ReleaseOverSeparatorBehavesAsAPlainMenu) {
  // The same clicks on a plain QMenu and on a CustomMenu end alike.
  auto build = [](QMenu* menu) {
    menu->addAction("one");
    QAction* separator = menu->addSeparator();
    // The property is set on a separator to show that it changes nothing there.
    separator->setProperty("no_hide", true);
    menu->addAction("two");
    return separator;
  };
  QMenu plain;
  QAction* plain_separator = build(&plain);
  auto* custom = new CustomMenu(nullptr);
  QAction* custom_separator = build(custom);
  QPointer<QMenu> watched(custom);
  for (QMenu* menu :
       {static_cast<QMenu*>(&plain), static_cast<QMenu*>(custom)}) {
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(widgets_testing::ShowAndExpose(menu));
  }
  MouseClick(&plain, ActionCenter(&plain, plain_separator));
  MouseClick(custom, ActionCenter(custom, custom_separator));
  // The plain menu supplies the expected value, so the test does not depend on how Qt treats a
  // click on a separator.
  EXPECT_EQ(watched && watched->isVisible(), plain.isVisible());
  plain.close();
  if (watched)
    watched->close();
  EXPECT_TRUE(WaitDestroyed(QPointer<QObject>(watched.data()), kMenuWaitMs));
}

TEST_F(CustomMenuTest, PopupAtAnswersTheChosenActionAndDeletesItself) {
  // When nothing is chosen, OpenMenuModally() closes the menu, which stands for a user dismissing
  // it.
  for (bool choose : {true, false}) {
    SCOPED_TRACE(choose);
    auto* menu = new CustomMenu(nullptr);
    QAction* keep = menu->addAction("keep open");
    keep->setProperty("no_hide", true);
    QAction* action = menu->addAction("pick me");
    QPointer<QObject> watched(menu);
    int triggered = 0;
    int kept = 0;
    QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    QObject::connect(keep, &QAction::triggered, [&] { ++kept; });
    bool open_after_keep = false;
    QAction* result = OpenMenuModally(
        menu, [&] { return menu->PopupAt(QRect(300, 200, 100, 40), 9, 9, {}); },
        [&] {
          // The modal menu stays open over a "no_hide" entry too.
          MouseClick(menu, ActionCenter(menu, keep));
          open_after_keep = menu->isVisible();
          if (choose)
            MouseClick(menu, ActionCenter(menu, action));
        });
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(open_after_keep);
    EXPECT_EQ(triggered, choose ? 1 : 0);
    // A "no_hide" entry is triggered but does not become the result: with `choose` false the
    // answer is null although "keep open" was clicked. The pointers are compared without being
    // dereferenced, since the action belongs to a menu that deletes itself.
    EXPECT_EQ(result, choose ? action : nullptr);
    EXPECT_TRUE(WaitDestroyed(watched, kMenuWaitMs));
  }
}

TEST_F(CustomMenuTest, PopsUpAtTheAnchorPoint) {
  // How much of the menu's width or height lies before the anchor point.
  enum Shift { kNone, kHalf, kWhole };
  // Both codes number a 3 by 3 grid row by row from the top left. The anchor code picks a point of
  // the rectangle, the popup code the side of that point on which the menu lies: 7 is below and to
  // the left, so the whole width is subtracted and no height. Middles are start plus half the
  // length, 300 + 100 / 2 = 350, whereas QRect::center() would give 349.
  struct Case {
    QRect anchor;
    int anchor_code;
    int popup_code;
    QPoint offset;
    // Includes `offset`: anchor 5 is (350, 220), and an offset of (10, 10) makes it (360, 230).
    // Where an axis falls back, this is the fallback position and its shift is kNone. In the last
    // case y is 5 + 20 = 25, the first row below the rectangle.
    QPoint base;  // the expected corner before the shifts
    Shift shift_x;
    Shift shift_y;
  } kCases[] = {
      // The rectangle (300, 200) 100 x 40: right 399, bottom 239.
      {{300, 200, 100, 40}, 9, 7, {}, {399, 239}, kWhole, kNone},
      {{300, 200, 100, 40}, 3, 1, {}, {399, 200}, kWhole, kWhole},
      {{300, 200, 100, 40}, 2, 2, {0, -5}, {350, 195}, kHalf, kWhole},
      {{300, 200, 100, 40}, 5, 9, {10, 10}, {360, 230}, kNone, kNone},
      {{300, 200, 100, 40}, 4, 4, {}, {300, 220}, kWhole, kHalf},
      {{300, 200, 100, 40}, 6, 6, {}, {399, 220}, kNone, kHalf},
      {{300, 200, 100, 40}, 8, 8, {}, {350, 239}, kHalf, kNone},
      {{300, 200, 100, 40}, 7, 3, {}, {300, 239}, kNone, kWhole},
      {{300, 200, 100, 40}, 1, 9, {}, {300, 200}, kNone, kNone},
      // Codes outside 1 to 9 anchor at the top-left corner.
      {{300, 200, 100, 40}, 0, 9, {}, {300, 200}, kNone, kNone},
      {{300, 200, 100, 40}, 10, 9, {}, {300, 200}, kNone, kNone},
      // Off every screen: x and y fall back to the anchor point.
      {{5, 5, 50, 20}, 1, 1, {}, {5, 5}, kNone, kNone},
      // Only x is off the screen.
      {{5, 300, 50, 20}, 7, 7, {}, {5, 319}, kNone, kNone},
      // Above the screen, centred: placed below the anchor instead.
      {{300, 5, 100, 20}, 2, 2, {}, {350, 25}, kHalf, kNone},
  };
  // The rows that run off the screen count on this geometry, so a different screen stops the test
  // here.
  ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(),
            QRect(0, 0, 800, 600));
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "anchor " << c.anchor_code << " popup " << c.popup_code
                 << " at " << c.anchor.x() << "," << c.anchor.y());
    auto* menu = new CustomMenu(nullptr);
    menu->addAction("an entry of some width");
    menu->addAction("another");
    // Read after the entries are added, since they determine the size.
    const QSize size = menu->sizeHint();
    auto shift = [](Shift s, int length) {
      return s == kWhole ? length : s == kHalf ? length / 2 : 0;
    };
    const QPoint expected(c.base.x() - shift(c.shift_x, size.width()),
                          c.base.y() - shift(c.shift_y, size.height()));
    // Filled in while the menu is open, because it may be gone once PopupAt() returns.
    QPoint shown_at;
    OpenMenuModally(
        menu,
        [&] {
          return menu->PopupAt(c.anchor, c.anchor_code, c.popup_code, c.offset);
        },
        [&] { shown_at = menu->pos(); });
    EXPECT_EQ(shown_at, expected);
  }
}

TEST_F(CustomMenuTest, MenuButtonShowsItsOwnMenuBesideItselfEveryClick) {
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  auto* button = new CustomPushMenuButton(&window);
  button->setGeometry(50, 60, 80, 30);
  button->anchor_code = 9;
  button->popup_code = 9;
  button->offset = QPoint(3, 4);
  QAction* mute = button->popup_menu->addAction("mute");
  mute->setCheckable(true);
  ASSERT_TRUE(widgets_testing::ShowAndExpose(&window));
  // (80, 30) is one past the button's last pixel, (79, 29). With the window at (100, 100) the
  // corner is (230, 190), and the offset puts the menu at (233, 194).
  const QPoint corner = button->mapToGlobal(QPoint(80, 30));
  QPointer<CustomMenu> menu(button->popup_menu);

  struct Shown {
    CustomMenu* menu = nullptr;
    QPoint at;
    bool mute_checked = false;
  };
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    Shown shown;
    // Queued before the click because the click does not return until the menu closes. Clicking
    // "mute", which has no "no_hide", closes it.
    QTimer::singleShot(0, &window, [&] {
      ASSERT_TRUE(
          RunUntil([&] { return menu && menu->isVisible(); }, kMenuWaitMs));
      shown = {menu, menu->pos(), mute->isChecked()};
      MouseClick(menu, ActionCenter(menu, mute));
    });
    MouseClick(button, QPoint(40, 15));
    EXPECT_EQ(shown.menu, button->popup_menu);
    // The anchor rectangle ends one pixel beyond the button.
    EXPECT_EQ(shown.at, corner + QPoint(3, 4));
    // The first showing finds "mute" unchecked and its click checks it; the second finds it
    // checked and unchecks it. The state therefore survives between showings.
    EXPECT_EQ(shown.mute_checked, click == 1);
    EXPECT_TRUE(mute->isChecked() == (click == 0));
    EXPECT_FALSE(menu->isVisible());
    // Delivers pending deleteLater() calls now, so a menu that had scheduled its own deletion
    // would show up as a null pointer in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(menu.isNull());
  }
}

TEST_F(CustomMenuTest, EveryMenuButtonKindPopsUpItsMenu) {
  QWidget window;
  window.setGeometry(100, 100, 400, 300);
  BaseMenuButton* buttons[] = {new CustomPushMenuButton(&window),
                               new CustomToolMenuButton(&window),
                               new CustomRadioMenuButton(&window)};
  int x = 10;
  for (BaseMenuButton* b : buttons) {
    // The array holds BaseMenuButton pointers, so a dynamic_cast is needed to reach the widget
    // side of the same object.
    auto* widget = dynamic_cast<QWidget*>(b);
    widget->setGeometry(x, 10, 60, 24);
    x += 80;
    b->anchor_code = 8;
    b->popup_code = 8;
    b->popup_menu->addAction("entry");
    // A radio button takes clicks only on its indicator and text.
    dynamic_cast<QAbstractButton*>(b)->setText("button");
  }
  ASSERT_TRUE(widgets_testing::ShowAndExpose(&window));
  for (BaseMenuButton* b : buttons) {
    auto* widget = dynamic_cast<QWidget*>(b);
    SCOPED_TRACE(widget->metaObject()->className());
    bool shown = false;
    QTimer::singleShot(0, &window, [&] {
      shown = RunUntil([&] { return b->popup_menu->isVisible(); }, kMenuWaitMs);
      // Closing the menu lets the blocked click below return.
      b->popup_menu->close();
    });
    MouseClick(widget, QPoint(20, 12));
    EXPECT_TRUE(shown);
  }
}

TEST_F(CustomMenuTest, DefaultStyleIsFramelessAndTranslucent) {
  CustomMenu menu(nullptr);
  // This menu lives on the stack, so closing it must not delete it.
  menu.setAttribute(Qt::WA_DeleteOnClose, false);
  menu.ApplyDefaultStyle();
  EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(menu.testAttribute(Qt::WA_TranslucentBackground));
  // The start and the number of line breaks are compared, so other values in the style sheet can
  // change without failing here.
  EXPECT_TRUE(menu.styleSheet().startsWith("QMenu {\npadding:5px;"));
  EXPECT_EQ(menu.styleSheet().count('\n'), 6);
}

}  // namespace
