#include "widgets/frameless_helper.h"

#include <QApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRubberBand>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

namespace {

constexpr QRect kFrame(100, 100, 400, 300);

// A frameless window that counts the mouse events reaching it.
class Window : public QWidget {
 public:
  Window() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setMinimumSize(200, 150);
    setGeometry(kFrame);
  }
  int mouse_events = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++mouse_events; }
  void mouseReleaseEvent(QMouseEvent*) override { ++mouse_events; }
  void mouseMoveEvent(QMouseEvent*) override { ++mouse_events; }
};

class FramelessHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_testing::TestApp();
    helper_ = std::make_unique<FramelessHelper>();
    window_ = std::make_unique<Window>();
    window_->show();
    ASSERT_EQ(window_->frameGeometry(), kFrame);
    helper_->ActivateOn(window_.get());
  }
  void TearDown() override {
    // The width and height are the whole process's.
    FramelessHelper defaults;
    defaults.SetBorderWidth(5);
    defaults.SetTitleHeight(30);
  }

  // Mouse events as the window gets them, at global points.
  void Send(QEvent::Type type,
            const QPoint& global,
            Qt::MouseButton button,
            Qt::MouseButtons buttons) {
    const QPoint local = global - window_->geometry().topLeft();
    QMouseEvent event(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &event);
  }
  void Press(const QPoint& global) {
    Send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
  }
  void MoveTo(const QPoint& global, bool held = true) {
    Send(QEvent::MouseMove, global, Qt::NoButton,
         held ? Qt::LeftButton : Qt::NoButton);
  }
  void Release(const QPoint& global) {
    Send(QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
  }
  void Drag(const QPoint& from, const QPoint& to) {
    Press(from);
    MoveTo(to);
    Release(to);
  }
  void Hover(const QPoint& global) {
    const QPoint local = global - window_->geometry().topLeft();
    QHoverEvent event(QEvent::HoverMove, local, local);
    QApplication::sendEvent(window_.get(), &event);
  }
  // The shape the window shows, or nothing when it shows its default (a
  // window's default is the arrow).
  std::optional<Qt::CursorShape> Shape() const {
    const Qt::CursorShape shape = window_->cursor().shape();
    if (shape == Qt::ArrowCursor)
      return std::nullopt;
    return shape;
  }

  std::unique_ptr<FramelessHelper> helper_;
  std::unique_ptr<Window> window_;
};

struct CursorCase {
  QPoint at;
  std::optional<Qt::CursorShape> shape;
} const kCursorCases[] = {
    {{103, 250}, Qt::SizeHorCursor},    // left band only
    {{100, 100}, Qt::SizeFDiagCursor},  // top-left corner
    {{500, 400}, Qt::SizeFDiagCursor},  // one beyond the last column and row
    {{495, 250}, Qt::SizeHorCursor},    // right band
    {{494, 250}, std::nullopt},         // just inside
    {{300, 102}, Qt::SizeVerCursor},    // top band
    {{300, 398}, Qt::SizeVerCursor},    // bottom band
    {{498, 101}, Qt::SizeBDiagCursor},  // top-right corner
    {{101, 399}, Qt::SizeBDiagCursor},  // bottom-left corner
    {{496, 396}, Qt::SizeFDiagCursor},  // bottom-right corner
    {{300, 250}, std::nullopt},         // inside
    {{99, 250}, std::nullopt},          // outside the frame
};

TEST_F(FramelessHelperTest, CursorShowsTheBorderBandUnderTheMouse) {
  EXPECT_TRUE(window_->hasMouseTracking());
  EXPECT_TRUE(window_->testAttribute(Qt::WA_Hover));
  for (bool hover : {false, true}) {
    for (const CursorCase& c : kCursorCases) {
      SCOPED_TRACE(testing::Message() << (hover ? "hover " : "move ")
                                      << c.at.x() << "," << c.at.y());
      // From a resize cursor each time, so that "none" is seen to reset it.
      MoveTo({100, 250}, false);
      ASSERT_EQ(Shape(), Qt::SizeHorCursor);
      if (hover)
        Hover(c.at);
      else
        MoveTo(c.at, false);
      EXPECT_EQ(Shape(), c.shape);
    }
  }
  // Leaving with no button held gives the default back.
  MoveTo({100, 250}, false);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(window_.get(), &leave);
  EXPECT_EQ(Shape(), std::nullopt);
  // None of it reached the window.
  EXPECT_EQ(window_->mouse_events, 0);
}

TEST_F(FramelessHelperTest, NoResizeCursorWhenNotResizableOrMaximized) {
  helper_->SetWidgetResizable(false);
  MoveTo({100, 250}, false);
  Hover({100, 250});
  EXPECT_EQ(Shape(), std::nullopt);

  helper_->SetWidgetResizable(true);
  MoveTo({100, 250}, false);
  ASSERT_EQ(Shape(), Qt::SizeHorCursor);
  window_->setWindowState(Qt::WindowMaximized);
  ASSERT_TRUE(window_->isMaximized());
  const QRect frame = window_->frameGeometry();
  MoveTo(frame.topLeft(), false);
  EXPECT_EQ(Shape(), std::nullopt);
  Hover(frame.topLeft() + QPoint(0, frame.height() / 2));
  EXPECT_EQ(Shape(), std::nullopt);
  // A drag from an edge still resizes the maximized window.
  const QPoint right_edge(frame.right() - 1, frame.center().y());
  Drag(right_edge, right_edge - QPoint(100, 0));
  EXPECT_EQ(window_->frameGeometry(),
            QRect(frame.topLeft(), QSize(frame.width() - 101, frame.height())));
}

TEST_F(FramelessHelperTest, BorderWidthIsSharedAndZeroIsIgnored) {
  FramelessHelper other;
  EXPECT_EQ(helper_->BorderWidth(), 5);
  EXPECT_EQ(helper_->TitleHeight(), 30);
  other.SetBorderWidth(10);
  other.SetTitleHeight(35);
  EXPECT_EQ(helper_->BorderWidth(), 10);
  EXPECT_EQ(helper_->TitleHeight(), 35);
  other.SetBorderWidth(0);
  EXPECT_EQ(helper_->BorderWidth(), 10);
  MoveTo({108, 250}, false);
  EXPECT_EQ(Shape(), Qt::SizeHorCursor);
  MoveTo({111, 250}, false);
  EXPECT_EQ(Shape(), std::nullopt);
  other.SetTitleHeight(0);
  EXPECT_EQ(helper_->TitleHeight(), 0);
}

TEST_F(FramelessHelperTest, DraggingAnEdgeOrCornerResizesWithinTheMinimum) {
  // Frame (100, 100) 400 x 300: right 499, bottom 399; minimum 200 x 150.
  struct Case {
    const char* what;
    QPoint press;
    QPoint to;
    QRect expected;
  } kCases[] = {
      {"right edge", {498, 250}, {548, 250}, {100, 100, 449, 300}},
      {"left edge", {102, 250}, {52, 250}, {52, 100, 448, 300}},
      {"top edge", {300, 102}, {300, 80}, {100, 80, 400, 320}},
      {"bottom edge", {300, 398}, {300, 420}, {100, 100, 400, 321}},
      {"top-left", {101, 101}, {81, 61}, {81, 61, 419, 339}},
      {"top-right", {499, 100}, {519, 90}, {100, 90, 420, 310}},
      {"bottom-left", {100, 399}, {90, 419}, {90, 100, 410, 320}},
      {"bottom-right", {499, 399}, {599, 449}, {100, 100, 500, 350}},
      {"left edge to exactly the minimum",
       {102, 250},
       {300, 250},
       {300, 100, 200, 300}},
      {"left edge below the minimum stays", {102, 250}, {350, 250}, kFrame},
      {"right edge below the minimum stays", {498, 250}, {250, 250}, kFrame},
      {"top edge below the minimum stays", {300, 102}, {300, 300}, kFrame},
      {"bottom edge below the minimum stays", {300, 398}, {300, 200}, kFrame},
      {"corner: width kept, height changed",
       {499, 399},
       {250, 449},
       {100, 100, 400, 350}},
      {"past the opposite edge changes nothing",
       {102, 250},
       {600, 250},
       kFrame},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    window_->setGeometry(kFrame);
    Drag(c.press, c.to);
    EXPECT_EQ(window_->frameGeometry(), c.expected);
  }
  // Not resizable: the same drag does nothing (off the title strip).
  helper_->SetWidgetResizable(false);
  window_->setGeometry(kFrame);
  Drag({498, 250}, {548, 250});
  EXPECT_EQ(window_->frameGeometry(), kFrame);
  EXPECT_EQ(window_->mouse_events, 0);
}

TEST_F(FramelessHelperTest, ADragKeepsItsEdgeUntilRelease) {
  // One press, several moves: each move places the edge at the mouse.
  Press({498, 250});
  MoveTo({548, 250});
  MoveTo({598, 300});
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 499, 300));
  Release({598, 300});
  // Without the button, moves only change the cursor.
  MoveTo({700, 250}, false);
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 499, 300));
  // Only the left button drags.
  Send(QEvent::MouseButtonPress, {598, 250}, Qt::RightButton, Qt::RightButton);
  Send(QEvent::MouseMove, {650, 250}, Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 499, 300));
}

TEST_F(FramelessHelperTest, DraggingTheTitleStripMovesTheWindow) {
  struct Case {
    const char* what;
    unsigned title_height;
    bool movable;
    QPoint press;
    QPoint to;
    QPoint expected;
  } kCases[] = {
      {"local y 10", 30, true, {300, 110}, {350, 160}, {150, 150}},
      {"local y 29", 30, true, {300, 129}, {280, 139}, {80, 110}},
      {"local y 30 is below the strip",
       30,
       true,
       {300, 130},
       {350, 160},
       {100, 100}},
      {"not movable", 30, false, {300, 110}, {350, 160}, {100, 100}},
      {"title height 0: anywhere", 0, true, {300, 300}, {310, 320}, {110, 120}},
      {"taller strip", 100, true, {300, 190}, {250, 140}, {50, 50}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    window_->setGeometry(kFrame);
    helper_->SetTitleHeight(c.title_height);
    helper_->SetWidgetMovable(c.movable);
    Drag(c.press, c.to);
    EXPECT_EQ(window_->frameGeometry(), QRect(c.expected, kFrame.size()));
  }
  // An edge inside the strip resizes rather than moves.
  helper_->SetTitleHeight(30);
  helper_->SetWidgetMovable(true);
  window_->setGeometry(kFrame);
  Drag({101, 115}, {91, 115});
  EXPECT_EQ(window_->frameGeometry(), QRect(91, 100, 409, 300));
}

TEST_F(FramelessHelperTest, RubberBandChangesTheGeometryOnlyOnRelease) {
  EXPECT_TRUE(window_->findChildren<QRubberBand*>().isEmpty());
  auto band = [] {
    QRubberBand* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* b = qobject_cast<QRubberBand*>(w))
        found = b;
    }
    return found;
  };
  ASSERT_EQ(band(), nullptr);

  helper_->SetRubberBandOnResize(true);
  ASSERT_NE(band(), nullptr);
  Press({498, 250});
  EXPECT_TRUE(band()->isVisible());
  EXPECT_EQ(band()->geometry(), kFrame);
  MoveTo({548, 250});
  MoveTo({598, 260});
  EXPECT_EQ(window_->frameGeometry(), kFrame);
  EXPECT_EQ(band()->geometry(), QRect(100, 100, 499, 300));
  Release({598, 260});
  EXPECT_FALSE(band()->isVisible());
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 499, 300));

  // Moving: a press anywhere off the edges shows the band; a release
  // without a drag gives the window its own geometry back.
  helper_->SetRubberBandOnResize(false);
  helper_->SetRubberBandOnMove(true);
  window_->setGeometry(kFrame);
  Press({300, 250});
  EXPECT_TRUE(band()->isVisible());
  EXPECT_EQ(band()->geometry(), kFrame);
  Release({300, 250});
  EXPECT_FALSE(band()->isVisible());
  EXPECT_EQ(window_->frameGeometry(), kFrame);

  Press({300, 110});
  MoveTo({320, 140});
  EXPECT_EQ(window_->frameGeometry(), kFrame);
  EXPECT_EQ(band()->geometry(), QRect(120, 130, 400, 300));
  Release({320, 140});
  EXPECT_EQ(window_->frameGeometry(), QRect(120, 130, 400, 300));

  // With a band only for moving, resizing changes the window at once.
  Drag({518, 250}, {548, 250});
  EXPECT_EQ(window_->frameGeometry(), QRect(120, 130, 429, 300));

  helper_->SetRubberBandOnMove(false);
  EXPECT_EQ(band(), nullptr);
}

TEST_F(FramelessHelperTest, ADisabledWindowSwallowsItsMouseEvents) {
  helper_->SetWidgetEnabled(window_.get(), false);
  Drag({498, 250}, {548, 250});
  Drag({300, 110}, {350, 160});
  MoveTo({100, 250}, false);
  EXPECT_EQ(window_->frameGeometry(), kFrame);
  EXPECT_EQ(Shape(), std::nullopt);
  EXPECT_EQ(window_->mouse_events, 0);

  helper_->SetWidgetEnabled(window_.get(), true);
  Drag({498, 250}, {548, 250});
  EXPECT_EQ(window_->frameGeometry(), QRect(100, 100, 449, 300));
  EXPECT_EQ(window_->mouse_events, 0);
}

TEST_F(FramelessHelperTest, RemovedOrDestroyedWindowsAreLetGo) {
  const Qt::WindowFlags flags = window_->windowFlags();
  helper_->ActivateOn(window_.get());  // handled already: no second record
  helper_->RemoveFrom(window_.get());
  EXPECT_FALSE(window_->hasMouseTracking());
  EXPECT_FALSE(window_->testAttribute(Qt::WA_Hover));
  EXPECT_EQ(window_->windowFlags(), flags);
  Drag({498, 250}, {548, 250});
  EXPECT_EQ(window_->frameGeometry(), kFrame);
  EXPECT_EQ(window_->mouse_events, 3);
  helper_->RemoveFrom(window_.get());  // not handled: nothing happens

  // A window destroyed while handled, then the helper: nothing touches the
  // dead window (AddressSanitizer would tell).
  helper_->SetRubberBandOnResize(true);
  auto* doomed = new Window();
  helper_->ActivateOn(doomed);
  // The helper is handed the dead window's address, as a caller that kept
  // it would; the test itself never reads through it. The address goes
  // through a volatile integer so that the compiler sees no use of the
  // deleted pointer here.
  volatile const std::uintptr_t dead_address =
      reinterpret_cast<std::uintptr_t>(doomed);
  delete doomed;
  auto* dead = reinterpret_cast<Window*>(dead_address);
  helper_->SetRubberBandOnMove(true);
  helper_->SetWidgetEnabled(dead, false);
  helper_->RemoveFrom(dead);
  helper_.reset();
}

TEST_F(FramelessHelperTest, TheHelperAsTheWindowsChildGoesWithIt) {
  auto* frame = new Window();
  auto* helper = new FramelessHelper(frame);
  QPointer<FramelessHelper> watch = helper;
  helper->SetTitleHeight(35);
  helper->ActivateOn(frame);
  delete frame;
  EXPECT_TRUE(watch.isNull());
}

}  // namespace
