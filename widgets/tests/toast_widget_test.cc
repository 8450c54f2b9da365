/*
 * Checks where a toast appears, how it fades in and out, how it shows its text, and that it is
 * gone after its fade-out. The tests look at the toast from outside: they find its label by object
 * name and its fades as child animations of the opacity property. The last test runs on real time,
 * with RunUntil() and WaitDestroyed() turning the event loop.
 */
#include "widgets/toast_widget.h"

#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QRect>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

// An upper bound only: the waits end as soon as their condition holds.
constexpr int kToastWaitMs = 10000;

// Picks the toast's child animations by the property they drive. Children are listed in the order
// they were added, so the newest fade comes last.
std::vector<QPropertyAnimation*> Fades(ToastWidget* toast) {
  std::vector<QPropertyAnimation*> fades;
  for (QPropertyAnimation* a : toast->findChildren<QPropertyAnimation*>()) {
    if (a->propertyName() == "windowOpacity")
      fades.push_back(a);
  }
  return fades;
}

class ToastWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { widgets_testing::TestApp(); }
};

TEST_F(ToastWidgetTest, PlacedCentredAtThreeQuartersOfTheFreeHeight) {
  struct Case {
    QRect area;
    QSize size;
    QPoint expected;
  } kCases[] = {
      {{0, 0, 1920, 1080}, {300, 60}, {810, 765}},
      {{100, 200, 1920, 1080}, {300, 60}, {910, 965}},
      // Differences of -5 truncate toward zero: -2 and -3.
      {{0, 0, 295, 55}, {300, 60}, {-2, -3}},
      {{10, 20, 295, 55}, {300, 60}, {8, 17}},
  };
  // The first row: x = (1920 - 300) / 2 = 810 and y = (1080 - 60) * 3 / 4 = 765. The area's own
  // origin is added after the division, so the last row gives 10 - 2 = 8 and 20 - 3 = 17.
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.area.x() << "," << c.area.y() << " " << c.area.width()
                 << "x" << c.area.height());
    auto* toast = new ToastWidget(nullptr);
    toast->setFixedSize(c.size);
    toast->ShowAt(c.area);
    EXPECT_EQ(toast->pos(), c.expected);
    EXPECT_TRUE(toast->isVisible());
    toast->close();
  }
}

TEST_F(ToastWidgetTest, EveryShowFadesInFromZero) {
  ToastWidget::SetStyleSheet("QLabel#message_label{color:#123456;}");
  auto* toast = new ToastWidget(nullptr);
  // The sheet is static, so it is reset for the toasts of later tests; this toast must keep the
  // one it was built with.
  ToastWidget::SetStyleSheet(QString());
  EXPECT_EQ(toast->styleSheet(), "QLabel#message_label{color:#123456;}");
  toast->SetMessage("Saved");
  EXPECT_EQ(toast->findChild<QLabel*>("message_label")->text(), "Saved");
  QFont font;
  font.setPointSize(21);
  toast->SetMessageFont(font);
  EXPECT_EQ(toast->findChild<QLabel*>("message_label")->font().pointSize(), 21);
  EXPECT_TRUE(toast->windowFlags() & Qt::WindowStaysOnTopHint);
  for (int show = 1; show <= 2; ++show) {
    SCOPED_TRACE(show);
    toast->ShowAt(QRect(0, 0, 800, 600));
    const std::vector<QPropertyAnimation*> fades = Fades(toast);
    // The first show's fade is still a child at the second show, so the count equals the number of
    // shows and back() is the current fade.
    ASSERT_EQ(fades.size(), static_cast<size_t>(show));
    QPropertyAnimation* fade = fades.back();
    EXPECT_EQ(fade->state(), QAbstractAnimation::Running);
    EXPECT_EQ(fade->duration(), 500);
    EXPECT_EQ(fade->startValue().toDouble(), 0.0);
    EXPECT_EQ(fade->endValue().toDouble(), 1.0);
  }
  toast->close();
}

// Texts may hold names that peers chose: markup in them shows literally.
TEST_F(ToastWidgetTest, MessageIsShownAsPlainText) {
  QPointer<ToastWidget> toast = new ToastWidget(nullptr);
  toast->SetMessage("<b>x</b>");
  const QLabel* label = toast->findChild<QLabel*>("message_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), "<b>x</b>");
  // This toast is never shown, so no fade-out runs to remove it and the test deletes it.
  delete toast;
}

TEST_F(ToastWidgetTest, FadesOutAfterItsDurationAndDeletesItself) {
  auto* toast = new ToastWidget(nullptr);
  QPointer<QObject> watch = toast;
  toast->SetDuration(5000);
  toast->SetDuration(200);  // a later call restarts the wait
  EXPECT_EQ(toast->GetDuration(), 200);
  // Started before ShowAt(), so it covers both the wait and the fade-out. The bound at the end is
  // 1174 ms, where 190 is the 200 ms wait less 5 %.
  QElapsedTimer elapsed;
  elapsed.start();
  toast->ShowAt(QRect(0, 0, 800, 600));

  // The fade-out starts from full opacity once the duration is over.
  QPropertyAnimation* fade_out = nullptr;
  ASSERT_TRUE(widgets_testing::RunUntil(
      [&] {
        // The toast must not be touched once it is deleted. Stopping here leaves fade_out null,
        // which fails the assertion below instead of running into the time limit.
        if (!watch)
          return true;
        for (QPropertyAnimation* a : Fades(toast)) {
          // The start value tells the two fades apart: the fade-in starts at 0.0.
          if (a->startValue().toDouble() == 1.0)
            fade_out = a;
        }
        return fade_out != nullptr;
      },
      kToastWaitMs));
  ASSERT_NE(fade_out, nullptr);
  EXPECT_EQ(fade_out->duration(), 1000);
  EXPECT_EQ(fade_out->endValue().toDouble(), 0.0);

  EXPECT_TRUE(widgets_testing::WaitDestroyed(watch, kToastWaitMs));
  // Timers never fire early by more than Qt's coarse 5 %, and the fade
  // runs its full second on the animation driver's clock, which may have
  // ticked up to a frame (16 ms) before the fade started.
  EXPECT_GE(elapsed.elapsed(), 190 + 1000 - 16);
}

}  // namespace
