#include "widgets/custom_combo_box.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

#include "gtest/gtest.h"
#include "widgets/custom_spin_box.h"
#include "widgets/tests/support/test_app.h"

namespace {

// One notch of the wheel, turned towards the user (down) or away (up).
void TurnWheel(QWidget* to, bool down) {
  const QPointF at(to->width() / 2, to->height() / 2);
  QWheelEvent wheel(at, to->mapToGlobal(at.toPoint()), QPoint(),
                    QPoint(0, down ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(to, &wheel);
}

class CustomComboBoxTest : public ::testing::Test {
 protected:
  QApplication* app_ = widgets_testing::TestApp();
};

TEST_F(CustomComboBoxTest, WheelChangesNoChoice) {
  // Each control next to its plain Qt counterpart, which the same wheel
  // does change.
  struct Case {
    const char* what;
    std::function<std::unique_ptr<QWidget>(bool custom)> make;
    std::function<int(QWidget*)> value;
  } kCases[] = {
      {"combo box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QComboBox> box(custom ? new CustomComboBox(nullptr)
                                               : new QComboBox(nullptr));
         box->addItems({"low", "medium", "high"});
         box->setCurrentIndex(1);
         return box;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
      {"font combo box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QFontComboBox> box(
             custom ? new CustomFontComboBox(nullptr)
                    : new QFontComboBox(nullptr));
         box->setCurrentIndex(0);
         return box;
       },
       [](QWidget* w) { return static_cast<QComboBox*>(w)->currentIndex(); }},
      {"spin box",
       [](bool custom) -> std::unique_ptr<QWidget> {
         std::unique_ptr<QSpinBox> box(custom ? new CustomSpinBox(nullptr)
                                              : new QSpinBox(nullptr));
         box->setRange(0, 10);
         box->setValue(5);
         return box;
       },
       [](QWidget* w) { return static_cast<QSpinBox*>(w)->value(); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    for (bool custom : {false, true}) {
      SCOPED_TRACE(custom ? "custom" : "plain");
      std::unique_ptr<QWidget> control = c.make(custom);
      control->show();
      const int before = c.value(control.get());
      TurnWheel(control.get(), true);
      TurnWheel(control.get(), true);
      if (custom)
        EXPECT_EQ(c.value(control.get()), before);
      else
        EXPECT_NE(c.value(control.get()), before);
    }
  }
}

TEST_F(CustomComboBoxTest, ReturnAndEnterAreReportedNotHandled) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    SCOPED_TRACE(key);
    CustomComboBox box(nullptr);
    box.setEditable(true);
    box.addItem("first");
    box.show();
    QSignalSpy returned(&box, &CustomComboBox::sig_ReturnPressed);
    box.lineEdit()->setText("typed");
    QTest::keyClick(&box, key);
    EXPECT_EQ(returned.count(), 1);
    // A plain editable box would have added the typed text as an item.
    EXPECT_EQ(box.count(), 1);

    QTest::keyClick(&box, Qt::Key_X);
    EXPECT_EQ(returned.count(), 1);
    EXPECT_EQ(box.currentText(), "typedx");
  }
  // The counterpart: Return reaches a plain box, which adds the text.
  QComboBox plain;
  plain.setEditable(true);
  plain.addItem("first");
  plain.show();
  plain.lineEdit()->setText("typed");
  QTest::keyClick(&plain, Qt::Key_Return);
  EXPECT_EQ(plain.count(), 2);
}

}  // namespace
