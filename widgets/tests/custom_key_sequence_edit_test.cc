/*
 * Sends press and release events to a fresh edit and checks, after every step, how many finish
 * signals have arrived so far, then compares the sequence left at the end. The case table holds
 * the rules under test: a chord is reported once its last key comes up, and one hold of Ctrl
 * yields a single chord.
 */
#include "widgets/custom_key_sequence_edit.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <ostream>
#include <vector>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

// gtest finds PrintTo by argument-dependent lookup, so it must sit in the namespace of
// QKeySequence. These macros open that namespace when Qt is built with one and expand to nothing
// otherwise.
QT_BEGIN_NAMESPACE
// Readable failures.
void PrintTo(const QKeySequence& sequence, std::ostream* out) {
  *out << '"' << sequence.toString().toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// One key event as the keyboard sends it: the modifiers held travel with
// it, and no modifier key is pressed or released on the side.
void SendChordKey(QWidget* to,
                  bool press,
                  Qt::Key key,
                  Qt::KeyboardModifiers held) {
  QTest::simulateEvent(to, press, key, held, QString(), false);
}

class CustomKeySequenceEditTest : public ::testing::Test {
 protected:
  QApplication* app_ = widgets_testing::TestApp();
};

TEST_F(CustomKeySequenceEditTest, TakesExactlyOneChord) {
  // The press of Ctrl already carries kCtrl and its release carries kNone: a step lists the
  // modifiers held once its event has happened.
  constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
  constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
  struct Step {
    bool press;
    Qt::Key key;
    Qt::KeyboardModifiers held;
    int finished;  // sig_EditFinished() so far, after this step
  };
  // In the first case the count stays 0 through A and B and becomes 1 at the Ctrl release; Ctrl+A
  // is kept because B came second.
  struct Case {
    const char* what;
    const char* before;
    std::vector<Step> steps;
    const char* after;
  } kCases[] = {
      {"a second chord while Ctrl is held is dropped",
       "",
       {{true, Qt::Key_Control, kCtrl, 0},
        {true, Qt::Key_A, kCtrl, 0},
        {false, Qt::Key_A, kCtrl, 0},
        {true, Qt::Key_B, kCtrl, 0},
        {false, Qt::Key_B, kCtrl, 0},
        {false, Qt::Key_Control, kNone, 1}},
       "Ctrl+A"},
      {"a modifier alone restores the previous sequence",
       "Ctrl+F",
       {{true, Qt::Key_Control, kCtrl, 0}, {false, Qt::Key_Control, kNone, 0}},
       "Ctrl+F"},
      {"a later chord replaces the first",
       "",
       {{true, Qt::Key_Control, kCtrl, 0},
        {true, Qt::Key_A, kCtrl, 0},
        {false, Qt::Key_A, kCtrl, 0},
        {false, Qt::Key_Control, kNone, 1},
        {true, Qt::Key_Control, kCtrl, 1},
        {true, Qt::Key_C, kCtrl, 1},
        {false, Qt::Key_C, kCtrl, 1},
        {false, Qt::Key_Control, kNone, 2}},
       "Ctrl+C"},
      {"the same chord again reports nothing",
       "Ctrl+A",
       {{true, Qt::Key_Control, kCtrl, 0},
        {true, Qt::Key_A, kCtrl, 0},
        {false, Qt::Key_A, kCtrl, 0},
        {false, Qt::Key_Control, kNone, 0}},
       "Ctrl+A"},
      {"a plain key is a chord of its own",
       "Ctrl+A",
       {{true, Qt::Key_F5, kNone, 0}, {false, Qt::Key_F5, kNone, 1}},
       "F5"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    CustomKeySequenceEdit edit(nullptr);
    edit.setKeySequence(QKeySequence(c.before));
    // Created after setKeySequence(), so a signal from loading the starting sequence would not be
    // counted.
    QSignalSpy finished(&edit, &CustomKeySequenceEdit::sig_EditFinished);
    int step_number = 0;
    for (const Step& step : c.steps) {
      SendChordKey(&edit, step.press, step.key, step.held);
      EXPECT_EQ(finished.count(), step.finished) << "step " << step_number++;
    }
    EXPECT_EQ(edit.keySequence(), QKeySequence(c.after));
  }
}

}  // namespace
