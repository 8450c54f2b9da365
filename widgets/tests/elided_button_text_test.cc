#include "widgets/elided_button_text.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QString>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

namespace {

// The button as a paint event leaves it.
void Paint(QPushButton* button) {
  QImage target(button->size(), QImage::Format_ARGB32);
  button->render(&target);
}

TEST(ElidedButtonTextTest, ACaptionTooLongIsElidedWithTheWholeTextInTheTip) {
  widgets_testing::TestApp();
  const QString caption = QStringLiteral("Text message(12)");
  struct Case {
    int width;
    bool elided;
  } kCases[] = {{40, true}, {400, false}};
  for (const Case& c : kCases) {
    QPushButton button(caption);
    ElideButtonText(&button);
    button.resize(c.width, 30);
    Paint(&button);
    // The text itself stays whole for whoever reads it.
    EXPECT_EQ(button.text(), caption) << c.width;
    EXPECT_EQ(button.toolTip(), c.elided ? caption : QString()) << c.width;
    // Widened again, the tip it set is gone.
    button.resize(400, 30);
    Paint(&button);
    EXPECT_EQ(button.toolTip(), QString()) << c.width;
  }
}

TEST(ElidedButtonTextTest, AToolTipOfTheButtonsOwnIsKept) {
  widgets_testing::TestApp();
  QPushButton button(QStringLiteral("Text message(12)"));
  button.setToolTip(QStringLiteral("Not available in this version"));
  ElideButtonText(&button);
  button.resize(40, 30);
  Paint(&button);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Not available in this version"));
  button.resize(400, 30);
  Paint(&button);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Not available in this version"));
}

}  // namespace
