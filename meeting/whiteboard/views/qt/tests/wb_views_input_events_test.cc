/*
 * Sends real Qt key, mouse, wheel and input method events to a widget and compares what the
 * adapters answer with literal text. A table row builds its event, sendEvent delivers it
 * synchronously to ProbeWidget, and the handler there wraps it in the matching adapter and writes
 * one line into answer. That string is the sole channel back to the test, so it is reset before an
 * event goes out. The second test skips the widget and asks the key adapter directly about numbers
 * inside and outside the standard key range. Both tests create the application before they build
 * any event.
 */
#include "meeting/whiteboard/views/qt/wb_views_input_events.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb {
namespace {

// The cast to unsigned is what %x expects and keeps a negative value defined. Padding to eight
// digits keeps the flag bits in fixed places, so the Control bit reads 04000000.
std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof(text), "%08x", static_cast<unsigned>(value));
  return text;
}

// What the adapters answer about each event the widget receives, in one
// line per event.
class ProbeWidget : public QWidget {
 public:
  ProbeWidget() {
    // Marks the widget as one that takes input method text, as Qt asks of a widget that handles
    // QInputMethodEvent.
    setAttribute(Qt::WA_InputMethodEnabled);
    // Moves without a button held arrive too.
    setMouseTracking(true);
  }
  // Holds the latest event alone, since a handler overwrites it rather than appending.
  std::string answer;

 protected:
  void keyPressEvent(QKeyEvent* event) override { Describe(event); }
  void keyReleaseEvent(QKeyEvent* event) override { Describe(event); }
  void wheelEvent(QWheelEvent* event) override {
    // The adapter is a local built on the handler's event, so it never outlives the event, which
    // the sender still owns.
    const WBViewsWheelEvent wheel(event);
    answer = "units " + std::to_string(wheel.GetUnitsPerNotch()) +
             " modifiers " + Hex(wheel.GetModifiers()) + " delta " +
             std::to_string(wheel.GetDelta());
  }
  void mousePressEvent(QMouseEvent* event) override { Describe(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { Describe(event); }
  void mouseMoveEvent(QMouseEvent* event) override { Describe(event); }
  void inputMethodEvent(QInputMethodEvent* event) override {
    const WBViewsInputMethodEvent input(event);
    // Reports the commit string alone, so preedit text never shows up in the answer.
    answer = "commit \"" + input.GetCommitString() + "\"";
  }

 private:
  void Describe(QKeyEvent* event) {
    const WBViewsKeyEvent key(event);
    // The expected strings in the table repeat this layout to the character, so a change of order
    // or spacing here must be made in the key rows too. Matches prints as 1 or 0.
    answer = "key " + Hex(key.GetKey()) + " modifiers " +
             Hex(key.GetModifiers()) + " copy " +
             std::to_string(key.Matches(uibase::kStandardKeyCopy)) + " paste " +
             std::to_string(key.Matches(uibase::kStandardKeyPaste)) +
             " text \"" + key.GetText() + "\"";
  }
  void Describe(QMouseEvent* event) {
    const WBViewsMouseEvent mouse(event);
    const gfx::Point p = mouse.GetPosition();
    // Buttons print in decimal as Qt's flag values: left 1, right 2, middle 4, so left and right
    // held together read 3.
    answer = "at " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
             " button " + std::to_string(mouse.GetButton()) + " buttons " +
             std::to_string(mouse.GetButtons()) + " modifiers " +
             Hex(mouse.GetModifiers());
  }
};

// The text goes into the preedit part with no formatting attributes, and the commit string stays
// empty. The caller owns the event.
QInputMethodEvent* Preedit(const QString& text) {
  return new QInputMethodEvent(text, {});
}

QInputMethodEvent* Commit(const QString& text) {
  auto* event = new QInputMethodEvent();
  event->setCommitString(text);
  return event;
}

// The angle is in eighths of a degree, Qt's unit, so a common 15 degree notch is 120. The pixel
// delta stays null, which leaves the angle as the one source for the delta.
QWheelEvent* Wheel(QPoint angle, Qt::KeyboardModifiers modifiers = {}) {
  return new QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), angle,
                         Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
}

// As in Qt, `button` is the one that caused the event and `buttons` is the state after it: a press
// includes its own button, a release no longer does.
QMouseEvent* Mouse(QEvent::Type type,
                   QPointF at,
                   Qt::MouseButton button,
                   Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers = {}) {
  return new QMouseEvent(type, at, button, buttons, modifiers);
}

TEST(WbViewsInputEventsTest, AnswersAboutRealEvents) {
  // Must come before the widget, because a QWidget cannot be constructed without a QApplication.
  qttest::EnsureApplication();
  ProbeWidget widget;
  widget.resize(100, 100);
  widget.show();

  // Paired with the int minimum in a wheel row. The minimum's magnitude is one more than this and
  // does not fit an int, so negating it there to compare the two axes would overflow.
  constexpr int kMax = std::numeric_limits<int>::max();
  const struct Case {
    const char* name;
    // A factory rather than an event, so that the event is made just before it is sent and lives
    // for its own row only.
    std::function<QEvent*()> make;
    std::string answer;
  } cases[] = {
      {"Ctrl+C has the Control bit and is the copy key",
       [] {
         // Ctrl+C arrives with control character 3 as its text, not the letter, so the answer
         // holds that raw byte.
         return new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier,
                              QString(QChar(3)));
       },
       "key 00000043 modifiers 04000000 copy 1 paste 0 text \"\x03\""},
      {"Ctrl+V is paste, not copy",
       [] {
         return new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
       },
       "key 00000056 modifiers 04000000 copy 0 paste 1 text \"\""},
      {"C alone is no copy key and types its letter, UTF-8",
       [] {
         // The key code and the text are independent: the key stays C, while U+00E7 comes out as
         // the two UTF-8 bytes C3 A7.
         return new QKeyEvent(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier,
                              QStringLiteral("\u00e7"));
       },
       "key 00000043 modifiers 00000000 copy 0 paste 0 text \"\xc3\xa7\""},
      {"pressing Shift alone sets the Shift bit",
       [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, {}); },
       "key 01000020 modifiers 02000000 copy 0 paste 0 text \"\""},
      {"releasing Shift clears it",
       [] {
         // The event carries the Shift bit, yet the answer has none, because the key's own bit is
         // flipped: 02000000 xor 02000000 is 0.
         return new QKeyEvent(QEvent::KeyRelease, Qt::Key_Shift,
                              Qt::ShiftModifier);
       },
       "key 01000020 modifiers 00000000 copy 0 paste 0 text \"\""},
      {"Control held while Shift goes down keeps Control",
       [] {
         return new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift,
                              Qt::ControlModifier);
       },
       "key 01000020 modifiers 06000000 copy 0 paste 0 text \"\""},
      {"Control, Meta, Alt and AltGr toggle their own bits",
       [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Control, {}); },
       "key 01000021 modifiers 04000000 copy 0 paste 0 text \"\""},
      {"Meta", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Meta, {}); },
       "key 01000022 modifiers 10000000 copy 0 paste 0 text \"\""},
      {"Alt", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, {}); },
       "key 01000023 modifiers 08000000 copy 0 paste 0 text \"\""},
      {"AltGr is the group switch",
       [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_AltGr, {}); },
       "key 01001103 modifiers 40000000 copy 0 paste 0 text \"\""},
      {"a notch away from the user", [] { return Wheel(QPoint(0, 120)); },
       "units 120 modifiers 00000000 delta 120"},
      {"a notch towards the user, with Control",
       [] { return Wheel(QPoint(0, -120), Qt::ControlModifier); },
       "units 120 modifiers 04000000 delta -120"},
      {"the axis that turned more", [] { return Wheel(QPoint(-240, 30)); },
       "units 120 modifiers 00000000 delta -240"},
      {"a tie is vertical", [] { return Wheel(QPoint(60, -60)); },
       "units 120 modifiers 00000000 delta -60"},
      {"the int minimum turns more than anything",
       [] { return Wheel(QPoint(std::numeric_limits<int>::min(), kMax)); },
       "units 120 modifiers 00000000 delta -2147483648"},
      {"left press at (10.5, 3.4) is at (11, 3)",
       [] {
         // Coordinates go to the nearest integer, halves upwards here: 10.5 gives 11 and 3.4 gives
         // 3.
         return Mouse(QEvent::MouseButtonPress, QPointF(10.5, 3.4),
                      Qt::LeftButton, Qt::LeftButton);
       },
       "at 11,3 button 1 buttons 1 modifiers 00000000"},
      {"right press with the left held",
       [] {
         // Negative coordinates round to the nearest too, so -2.6 gives -3 where plain truncation
         // would give -2.
         return Mouse(QEvent::MouseButtonPress, QPointF(-2.6, 7.5),
                      Qt::RightButton, Qt::LeftButton | Qt::RightButton,
                      Qt::ShiftModifier);
       },
       "at -3,8 button 2 buttons 3 modifiers 02000000"},
      {"middle press",
       [] {
         return Mouse(QEvent::MouseButtonPress, QPointF(1, 2), Qt::MiddleButton,
                      Qt::MiddleButton);
       },
       "at 1,2 button 4 buttons 4 modifiers 00000000"},
      {"left release leaves the right held",
       [] {
         return Mouse(QEvent::MouseButtonRelease, QPointF(1, 2), Qt::LeftButton,
                      Qt::RightButton);
       },
       "at 1,2 button 1 buttons 2 modifiers 00000000"},
      {"a move has no button of its own",
       [] {
         return Mouse(QEvent::MouseMove, QPointF(40.49, 0.51), Qt::NoButton,
                      Qt::LeftButton, Qt::ControlModifier);
       },
       "at 40,1 button 0 buttons 1 modifiers 04000000"},
      {"a position beyond the int range is held at its edge",
       [] {
         // No button is held, so this move reaches the handler only thanks to mouse tracking. 1e12
         // does not fit an int, and converting it unclamped would be undefined.
         return Mouse(QEvent::MouseMove, QPointF(1e12, -1e12), Qt::NoButton,
                      Qt::NoButton);
       },
       "at 2147483647,-2147483648 button 0 buttons 0 modifiers 00000000"},
      {"a preedit-only event commits nothing",
       [] { return Preedit(QStringLiteral("h\u00e9")); }, "commit \"\""},
      {"a commit is UTF-8", [] { return Commit(QStringLiteral("h\u00e9llo")); },
       "commit \"h\xc3\xa9llo\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An event that reaches no handler then shows as "nothing" instead of passing on the previous
    // row's answer.
    widget.answer = "nothing";
    // sendEvent does not take ownership, so the row deletes the event itself, through QEvent's
    // virtual destructor.
    std::unique_ptr<QEvent> event(c.make());
    QApplication::sendEvent(&widget, event.get());
    EXPECT_EQ(widget.answer, c.answer);
  }
}

TEST(WbViewsInputEventsTest, NumbersThatAreNoStandardKeyMatchNothing) {
  qttest::EnsureApplication();
  const QKeyEvent event(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  const WBViewsKeyEvent key(&event);
  const struct Case {
    // A plain int, so that rows can hold values outside the enum, such as the one just past
    // QKeySequence::Cancel.
    int number;
    bool matches;
  } cases[] = {
      {uibase::kStandardKeyCopy, true},
      {0, false},
      {-1, false},
      {static_cast<int>(QKeySequence::Cancel) + 1, false},
      {std::numeric_limits<int>::max(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The key stays Ctrl+C throughout, so the one true row shows that the others fail because of
    // their number and not because of the key.
    EXPECT_EQ(key.Matches(c.number), c.matches);
  }
}

}  // namespace
}  // namespace wb
