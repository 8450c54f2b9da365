#include "widgets/custom_scroll_area.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <QApplication>

#include "gtest/gtest.h"
#include "widgets/tests/support/pointer.h"
#include "widgets/tests/support/test_app.h"

namespace {

using widgets_testing::MouseMove;
using widgets_testing::MousePress;
using widgets_testing::MouseRelease;

constexpr int kStartValue = 300;

// DragContent that counts the moves that reach it.
class DragContent : public QWidget {
 public:
  int moves = 0;

 protected:
  void mouseMoveEvent(QMouseEvent*) override { ++moves; }
};

class CustomScrollAreaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setGeometry(100, 100, 400, 300);
    area_ = new CustomScrollArea(&window_);
    area_->setGeometry(0, 0, 200, 200);
    content_ = new DragContent;
    content_->resize(180, 2000);
    area_->setWidget(content_);
    overlay_ = new DragContent;
    overlay_->setParent(&window_);
    overlay_->hide();
    ASSERT_TRUE(widgets_testing::ShowAndExpose(&window_));
    bar()->setValue(kStartValue);
  }

  QScrollBar* bar() { return area_->verticalScrollBar(); }
  // DragContent coordinates of a point of the viewport.
  QPoint InContent(int x, int y) {
    return content_->mapFrom(area_->viewport(), QPoint(x, y));
  }

  // First: the widgets below need the application.
  QApplication* app_ = widgets_testing::TestApp();
  QWidget window_;
  CustomScrollArea* area_ = nullptr;
  DragContent* content_ = nullptr;
  DragContent* overlay_ = nullptr;
};

TEST_F(CustomScrollAreaTest, DragScrollsOnlyAfterTenPixels) {
  // The cursor is followed in global coordinates: the content moves under
  // it while it scrolls.
  QPoint cursor = area_->viewport()->mapToGlobal(QPoint(50, 50));
  auto at = [&] { return content_->mapFromGlobal(cursor); };
  MousePress(content_, at());
  // Nine pixels: no scroll, and the move reaches the content.
  cursor.ry() += 9;
  MouseMove(content_, at());
  EXPECT_EQ(bar()->value(), kStartValue);
  EXPECT_EQ(content_->moves, 1);
  // Ten pixels from the press: the content follows the cursor.
  cursor.ry() += 1;
  MouseMove(content_, at());
  EXPECT_EQ(bar()->value(), kStartValue - 10);
  EXPECT_EQ(content_->moves, 1);

  // From then on every move scrolls by its own difference.
  int expected = kStartValue - 10;
  for (int dy : {1, -3, 2, 25, -40}) {
    SCOPED_TRACE(dy);
    cursor.ry() += dy;
    MouseMove(content_, at());
    expected -= dy;
    EXPECT_EQ(bar()->value(), expected);
  }
  EXPECT_EQ(content_->moves, 1);
  MouseRelease(content_, at());

  // Released: moves without the button do nothing.
  cursor.ry() += 30;
  MouseMove(content_, at());
  EXPECT_EQ(bar()->value(), expected);
}

TEST_F(CustomScrollAreaTest, PressOnTheScrollBarStripDoesNotArm) {
  // Without a visible bar the content spans the strip a bar would take.
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  content_->resize(area_->viewport()->width(), 2000);
  const int strip = bar()->sizeHint().width();
  ASSERT_GT(strip, 2);
  struct Case {
    const char* what;
    int x;  // in the area
    bool scrolls;
  } kCases[] = {
      {"inside the strip", area_->width() - strip + 1, false},
      {"just left of the strip", area_->width() - strip - 3, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    bar()->setValue(kStartValue);
    QPoint cursor = area_->mapToGlobal(QPoint(c.x, 50));
    auto at = [&] { return content_->mapFromGlobal(cursor); };
    MousePress(content_, at());
    cursor.ry() += 20;
    MouseMove(content_, at());
    MouseRelease(content_, at());
    EXPECT_EQ(bar()->value(), c.scrolls ? kStartValue - 20 : kStartValue);
  }
}

TEST_F(CustomScrollAreaTest, OtherWidgetsFilteredScrollOnlyWhileEnabled) {
  // A widget laid over the area that has it filter its events.
  overlay_->setGeometry(area_->geometry());
  overlay_->raise();
  overlay_->show();
  overlay_->installEventFilter(area_);
  for (bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    area_->setEnabled(enabled);
    bar()->setValue(kStartValue);
    MousePress(overlay_, QPoint(20, 50));
    MouseMove(overlay_, QPoint(20, 80));
    MouseRelease(overlay_, QPoint(20, 80));
    EXPECT_EQ(bar()->value(), enabled ? kStartValue - 30 : kStartValue);
  }
}

}  // namespace
