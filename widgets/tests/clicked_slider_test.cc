#include "widgets/clicked_slider.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "gtest/gtest.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"

namespace {

using widgets_testing::MouseClick;
using widgets_testing::MouseMove;
using widgets_testing::MousePress;
using widgets_testing::MouseRelease;

// The first argument of every emission so far.
std::vector<int> SpyValues(const QSignalSpy& spy) {
  std::vector<int> values;
  for (const QList<QVariant>& args : spy)
    values.push_back(args[0].toInt());
  return values;
}

class ClickedSliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Room around the sliders for moves past their ends.
    window_.setGeometry(100, 100, 500, 300);
    ASSERT_TRUE(widgets_testing::ShowAndExpose(&window_));
  }

  // A slider of the window at (100, 100) in it.
  template <typename Slider>
  Slider* Make(Qt::Orientation orientation, QSize size, int min, int max) {
    auto* slider = new Slider(orientation, &window_);
    slider->setRange(min, max);
    slider->setGeometry(QRect(QPoint(100, 100), size));
    slider->show();
    return slider;
  }

  QApplication* app_ = widgets_testing::TestApp();
  QWidget window_;
};

TEST_F(ClickedSliderTest, ClickJumpsToTheClickedValue) {
  struct Case {
    Qt::Orientation orientation;
    QSize size;
    int min;
    int max;
    QPoint click;
    int expected;
  } kCases[] = {
      {Qt::Horizontal, {200, 20}, 0, 100, {50, 10}, 25},
      // 99.5 truncated.
      {Qt::Horizontal, {200, 20}, 0, 100, {199, 10}, 99},
      {Qt::Horizontal, {200, 20}, 10, 20, {100, 10}, 15},
      {Qt::Horizontal, {200, 20}, -100, 100, {20, 10}, -80},
      // 7.5 truncated; a vertical slider counts from the bottom.
      {Qt::Vertical, {20, 100}, 0, 10, {10, 25}, 7},
      {Qt::Vertical, {20, 100}, 0, 10, {10, 99}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.click.x() << "," << c.click.y()
                                    << " in " << c.min << ".." << c.max);
    auto* slider = Make<ClickedSlider>(c.orientation, c.size, c.min, c.max);
    QSignalSpy changed(slider, &ClickedSlider::sig_ValueChanged);
    MousePress(slider, c.click);
    EXPECT_TRUE(slider->pressed);
    MouseRelease(slider, c.click);
    EXPECT_FALSE(slider->pressed);
    EXPECT_EQ(slider->value(), c.expected);
    EXPECT_EQ(slider->mouse_value, c.expected);
    EXPECT_EQ(SpyValues(changed), std::vector<int>{c.expected});
    delete slider;
  }
}

TEST_F(ClickedSliderTest, ClicksOffOrWithOtherButtonsDoNotJump) {
  struct Case {
    const char* what;
    bool click_enabled;
    Qt::MouseButton button;
  } kCases[] = {
      {"clicks switched off", false, Qt::LeftButton},
      {"right button", true, Qt::RightButton},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    auto* slider = Make<ClickedSlider>(Qt::Horizontal, {200, 20}, 0, 100);
    slider->click_enabled = c.click_enabled;
    QSignalSpy changed(slider, &ClickedSlider::sig_ValueChanged);
    MousePress(slider, {150, 10}, c.button);
    EXPECT_FALSE(slider->pressed);
    MouseMove(slider, {180, 10});
    MouseRelease(slider, {180, 10}, c.button);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(slider->mouse_value, 0);
    delete slider;
  }
}

TEST_F(ClickedSliderTest, DragReportsContinuouslyAndKeepsTheEndsPastTheSlider) {
  auto* slider = Make<MovingClickedSlider>(Qt::Horizontal, {200, 20}, 0, 100);
  QSignalSpy changed(slider, &ClickedSlider::sig_ValueChanged);
  QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);
  QSignalSpy released(slider, &MovingClickedSlider::sig_SliderReleasedAt);

  MousePress(slider, {50, 10});
  EXPECT_FALSE(slider->dragging());
  MouseMove(slider, {100, 10});
  EXPECT_TRUE(slider->dragging());
  EXPECT_EQ(slider->value(), 50);
  // The same value again: no change reported, the move still is.
  MouseMove(slider, {101, 10});
  EXPECT_EQ(slider->value(), 50);
  // Past the right end: the maximum is stored, the handle stays.
  MouseMove(slider, {260, 10});
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(slider->mouse_value, 100);
  MouseRelease(slider, {260, 10});

  EXPECT_EQ(SpyValues(changed), (std::vector<int>{25, 50}));
  EXPECT_EQ(SpyValues(moved), (std::vector<int>{25, 50, 50, 100}));
  EXPECT_EQ(SpyValues(released), std::vector<int>{100});
  EXPECT_FALSE(slider->dragging());
  EXPECT_FALSE(slider->pressed);

  // Past the left end: the minimum.
  MousePress(slider, {50, 10});
  MouseMove(slider, {-30, 10});
  EXPECT_EQ(slider->value(), 25);
  MouseRelease(slider, {-30, 10});
  EXPECT_EQ(released.last()[0].toInt(), 0);
}

TEST_F(ClickedSliderTest, VerticalEndsAreSwapped) {
  auto* slider = Make<ClickedSlider>(Qt::Vertical, {20, 100}, 0, 10);
  QSignalSpy changed(slider, &ClickedSlider::sig_ValueChanged);
  MousePress(slider, {10, 50});
  MouseMove(slider, {10, -20});
  EXPECT_EQ(slider->mouse_value, 10);
  MouseMove(slider, {10, 150});
  EXPECT_EQ(slider->mouse_value, 0);
  MouseRelease(slider, {10, 150});
  EXPECT_EQ(slider->value(), 5);
  EXPECT_EQ(SpyValues(changed), std::vector<int>{5});
}

TEST_F(ClickedSliderTest, OutsideValueWaitsForTheDragToEnd) {
  auto* slider = Make<MovingClickedSlider>(Qt::Horizontal, {200, 20}, 0, 100);
  slider->SetValue(10);
  EXPECT_EQ(slider->value(), 10);
  MousePress(slider, {100, 10});
  // A press alone is no drag yet.
  slider->SetValue(20);
  EXPECT_EQ(slider->value(), 20);
  MouseMove(slider, {120, 10});
  slider->SetValue(90);
  EXPECT_EQ(slider->value(), 60);
  MouseRelease(slider, {120, 10});
  slider->SetValue(90);
  EXPECT_EQ(slider->value(), 90);
}

TEST_F(ClickedSliderTest, KeysAndWheelOnlyWhenAllowed) {
  struct Case {
    bool keys;
    bool wheel;
  } kCases[] = {{true, false}, {false, true}, {false, false}, {true, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "keys " << c.keys << " wheel " << c.wheel);
    auto* slider = Make<ClickedSlider>(Qt::Horizontal, {200, 20}, 0, 100);
    slider->keys_enabled = c.keys;
    slider->wheel_enabled = c.wheel;
    slider->setValue(50);
    QTest::keyClick(slider, Qt::Key_Right);
    EXPECT_EQ(slider->value(), c.keys ? 51 : 50);
    slider->setValue(50);
    const QPointF at(100, 10);
    QWheelEvent wheel(at, slider->mapToGlobal(at.toPoint()), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(slider, &wheel);
    EXPECT_EQ(slider->value() != 50, c.wheel);
    delete slider;
  }
}

TEST_F(ClickedSliderTest, MovingSliderTracksTheMouse) {
  MovingClickedSlider slider(nullptr);
  EXPECT_TRUE(slider.hasMouseTracking());
  EXPECT_EQ(slider.orientation(), Qt::Horizontal);
  MovingClickedSlider vertical(Qt::Vertical, nullptr);
  EXPECT_EQ(vertical.orientation(), Qt::Vertical);
}

}  // namespace
