/*
 * Moves the cursor over a horizontal and a vertical slider and checks the value reported, and the
 * text and place of the floating label. The slider emits sig_ShowLabelString with the value under
 * the cursor, the connected handler fills in the text by reference, and the label shows that text.
 * Expected places are worked out from the slider's global origin, since the label is compared in
 * screen coordinates.
 */
#include "widgets/moving_label_slider.h"

#include <QApplication>

#include "gtest/gtest.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"

namespace {

using widgets_testing::CursorTo;
using widgets_testing::MousePress;
using widgets_testing::MouseRelease;

class MovingLabelSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setGeometry(100, 200, 600, 300);
    slider_ = new MovingLabelSlider(&window_);
    // 600 values over a width of 300 pixels make two per pixel, so x = 150 is expected to report
    // 300.
    slider_->setRange(0, 600);
    slider_->setGeometry(100, 100, 300, 20);
    QObject::connect(slider_, &MovingLabelSlider::sig_ShowLabelString,
                     [this](int pos, QString& text) {
                       shown_.push_back(pos);
                       text = QString("at %1").arg(pos);
                     });
    ASSERT_TRUE(widgets_testing::ShowAndExpose(&window_));
  }

  QPoint SliderOrigin() { return slider_->mapToGlobal(QPoint(0, 0)); }
  MoveLabelWidget* label() { return slider_->label_window(); }

  // Members are built in declaration order, so this one must stay above window_: a QWidget needs
  // the application first.
  QApplication* app_ = widgets_testing::TestApp();
  QWidget window_;
  MovingLabelSlider* slider_ = nullptr;
  std::vector<int> shown_;
};

TEST_F(MovingLabelSliderTest, LabelFollowsTheCursorAboveTheSlider) {
  struct Case {
    int x;  // in the slider
    int value;
    int label_x;  // from the slider's left edge
  } kCases[] = {
      {150, 300, 150},
      {1, 2, 1},
      {0, 0, 0},
      {299, 598, 299},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x);
    CursorTo(slider_, {c.x, 10});
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), c.value);
    EXPECT_TRUE(label()->isVisible());
    EXPECT_EQ(label()->text(), QString("at %1").arg(c.value));
    EXPECT_EQ(label()->x(), SliderOrigin().x() + c.label_x);
    // Just above the slider.
    EXPECT_EQ(label()->y() + label()->height(), SliderOrigin().y());
  }
}

TEST_F(MovingLabelSliderTest, PastTheEndsWhileDraggingShowsTheEndValues) {
  CursorTo(slider_, {150, 10});
  // The held button keeps mouse moves going to the slider beyond its edges. There x = 360 would
  // work out as 720 and is held at 600, and x = -40 is held at 0.
  MousePress(slider_, {150, 10});
  struct Case {
    int x;
    int value;
    int label_x;
  } kCases[] = {{360, 600, 300}, {300, 600, 300}, {-40, 0, 0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x);
    CursorTo(slider_, {c.x, 10});
    EXPECT_EQ(shown_.back(), c.value);
    EXPECT_EQ(label()->x(), SliderOrigin().x() + c.label_x);
  }
  MouseRelease(slider_, {-40, 10});
}

TEST_F(MovingLabelSliderTest, LabelShowsOnEnterOnlyWhenEnabledAndHidesOnLeave) {
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    slider_->label_enabled = enabled;
    // Starting outside makes the next move a real enter in both rounds.
    CursorTo(&window_, {20, 20});
    EXPECT_FALSE(label()->isVisible());
    CursorTo(slider_, {100, 10});
    EXPECT_EQ(label()->isVisible(), enabled);
    CursorTo(&window_, {20, 20});
    EXPECT_FALSE(label()->isVisible());
  }
}

TEST_F(MovingLabelSliderTest, VerticalLabelSitsRightOfTheSlider) {
  auto* vertical = new MovingLabelSlider(Qt::Vertical, &window_);
  vertical->setRange(0, 100);
  vertical->setGeometry(500, 50, 20, 200);
  // A child added to a window that is already shown stays hidden until it is shown itself.
  vertical->show();
  int shown = -1;
  QObject::connect(vertical, &MovingLabelSlider::sig_ShowLabelString,
                   [&](int pos, QString& text) {
                     shown = pos;
                     text = QString::number(pos);
                   });
  CursorTo(vertical, {10, 50});
  // Values run from the top: 50 of 200 pixels over a range of 100 is 25, where counting from the
  // bottom would give 75.
  EXPECT_EQ(shown, 25);
  const QPoint origin = vertical->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(vertical->label_window()->pos(), origin + QPoint(20, 50));
}

}  // namespace
