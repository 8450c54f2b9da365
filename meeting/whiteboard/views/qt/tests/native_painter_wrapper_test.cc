/*
 * Runs the Qt native painter against real widgets and checks what reaches the renderer. A call on
 * the painter goes through Qt to PaintedWidget::paintEvent, which fetches the renderer back from
 * the same painter, so CountingRenderer records one rectangle per paint. The fixture shows the
 * widget and throws away the records of its first paints, so its tests start from empty lists. The
 * tests outside the fixture check the renderer and event target pointers without showing a window.
 */
#include "meeting/whiteboard/views/qt/native_painter_wrapper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/tests/support/registered_qt_backend.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_pump_kind.h"
#include "meeting/whiteboard/views/ui_base/wb_window.h"

namespace wb {
namespace {

using uibase::WbCanvas;

// Counts its calls and keeps the rectangles and canvas kinds it got.
class CountingRenderer : public uibase::WbRenderer {
 public:
  void Render(WbCanvas& canvas, const gfx::Rect& rect) override {
    rects.push_back(rect);
    kinds.push_back(canvas.GetKind());
  }
  // Both lists grow in the same call, so one index names the same paint in each.
  std::vector<gfx::Rect> rects;
  std::vector<int> kinds;
};

// Paints as a whiteboard window does: a canvas on its own painter handed
// to the renderer it fetches from its native painter on every paint.
class PaintedWidget : public QWidget {
 public:
  // The QWidget base is complete before painter_ is initialised, so `this` can already be passed
  // as a widget.
  PaintedWidget() : painter_(CreateNativePainter(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tests that paint the whole widget expect exactly this size, (0, 0, 200, 100).
    resize(200, 100);
  }
  uibase::WbNativePainter* native() const { return painter_.get(); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    // Declared before the canvas, which borrows it, so that the canvas is destroyed first.
    QPainter painter(this);
    WbCanvas canvas(std::make_unique<uibase::WbNativeHandle>(
        uibase::WbNativeHandle{&painter, uibase::kPumpKindQt}));
    const QRect r = event->rect();
    // Without a renderer the paint event still ends normally; it just draws nothing.
    if (uibase::WbRenderer* renderer = painter_->GetRenderer())
      renderer->Render(canvas, gfx::Rect(r.x(), r.y(), r.width(), r.height()));
  }

 private:
  std::unique_ptr<uibase::WbNativePainter> painter_;
};

// Polls `done` while turning the event loop, and gives up with false after 15 seconds. The
// condition is tested before events are processed, so one that already holds returns true without
// turning the loop at all.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > 15000)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class NativePainterWrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    widget_ = std::make_unique<PaintedWidget>();
    // Set before show(), or the first paint would find no renderer and the wait below would time
    // out.
    widget_->native()->SetRenderer(&renderer_);
    widget_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget_.get()));
    // The first paint of the shown widget.
    ASSERT_TRUE(WaitFor([&] { return !renderer_.rects.empty(); }));
    // Lets further paints caused by showing the window arrive now, so that they are dropped here
    // and not counted by a test.
    QCoreApplication::processEvents();
    renderer_.rects.clear();
    renderer_.kinds.clear();
  }

  // The widget is declared last and so destroyed first, while the renderer its painter points to
  // and the backend still exist.
  qttest::RegisteredQtBackend backend_{false};
  CountingRenderer renderer_;
  std::unique_ptr<PaintedWidget> widget_;
};

TEST_F(NativePainterWrapperTest, RepaintsPaintBeforeReturning) {
  widget_->native()->RepaintRect(gfx::Rect(10, 20, 30, 40));
  // No events were processed since the call, so a record here proves that the paint ran inside
  // RepaintRect.
  ASSERT_EQ(renderer_.rects.size(), 1u);
  EXPECT_EQ(renderer_.rects[0], gfx::Rect(10, 20, 30, 40));
  EXPECT_EQ(renderer_.kinds[0], uibase::kPumpKindQt);

  widget_->native()->Repaint();
  ASSERT_EQ(renderer_.rects.size(), 2u);
  EXPECT_EQ(renderer_.rects[1], gfx::Rect(0, 0, 200, 100));
}

TEST_F(NativePainterWrapperTest, UpdatesPaintWhenTheLoopTurnsAndMerge) {
  widget_->native()->UpdateRect(gfx::Rect(10, 10, 20, 20));
  widget_->native()->UpdateRect(gfx::Rect(50, 40, 10, 10));
  EXPECT_TRUE(renderer_.rects.empty());
  ASSERT_TRUE(WaitFor([&] { return !renderer_.rects.empty(); }));
  // One more turn of the loop, so that a second, unmerged paint would show up in the count.
  QCoreApplication::processEvents();
  ASSERT_EQ(renderer_.rects.size(), 1u);
  // The paint event reports the bounding box of both updates: columns 10 to 60 and rows 10 to 50,
  // hence 50 x 40.
  EXPECT_EQ(renderer_.rects[0], gfx::Rect(10, 10, 50, 40));

  widget_->native()->Update();
  // This rectangle lies inside the full update already queued, so it must neither shrink that
  // paint nor add another.
  widget_->native()->UpdateRect(gfx::Rect(5, 5, 5, 5));
  EXPECT_EQ(renderer_.rects.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return renderer_.rects.size() > 1; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(renderer_.rects.size(), 2u);
  EXPECT_EQ(renderer_.rects[1], gfx::Rect(0, 0, 200, 100));
}

TEST_F(NativePainterWrapperTest, EmptyRectanglesPaintNothing) {
  // Negative sides reach the painter as 0: the rectangle keeps them so.
  const gfx::Rect empties[] = {gfx::Rect(5, 5, 0, 10), gfx::Rect(5, 5, 10, 0),
                               gfx::Rect(5, 5, -4, 10), gfx::Rect(5, 5, 10, -4),
                               gfx::Rect()};
  for (const gfx::Rect& empty : empties) {
    SCOPED_TRACE(empty.ToString());
    widget_->native()->RepaintRect(empty);
    EXPECT_TRUE(renderer_.rects.empty());
    // Queued without turning the loop, so whatever an empty rectangle left behind would be merged
    // into the real update below and widen its rectangle.
    widget_->native()->UpdateRect(empty);
  }
  // A real update afterwards paints exactly its own area: nothing of the
  // widget was queued by the empty ones.
  widget_->native()->UpdateRect(gfx::Rect(100, 50, 10, 10));
  ASSERT_TRUE(WaitFor([&] { return !renderer_.rects.empty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(renderer_.rects.size(), 1u);
  EXPECT_EQ(renderer_.rects[0], gfx::Rect(100, 50, 10, 10));
}

TEST_F(NativePainterWrapperTest, AHiddenOrDestroyedWidgetPaintsNothing) {
  // The renderer is still set, so it is the hidden state alone that must keep both calls from
  // painting.
  widget_->hide();
  widget_->native()->RepaintRect(gfx::Rect(0, 0, 10, 10));
  widget_->native()->Repaint();
  EXPECT_TRUE(renderer_.rects.empty());

  auto widget = std::make_unique<QWidget>();
  NativePainterWrapper painter(widget.get());
  EXPECT_EQ(painter.widget(), widget.get());
  // The widget dies before its painter. The painter must notice this by itself, since nobody tells
  // it.
  widget.reset();
  EXPECT_EQ(painter.widget(), nullptr);
  // These calls pass by returning: there is no widget left to paint or to look at.
  painter.RepaintRect(gfx::Rect(0, 0, 10, 10));
  painter.Repaint();
  painter.UpdateRect(gfx::Rect(0, 0, 10, 10));
  painter.Update();
}

// Stands for an event target; never called here.
class NoTarget : public uibase::WbEventTarget {
 public:
  void OnLeftButtonPress(const uibase::WbMouseEvent&) override {}
  void OnLeftButtonRelease(const uibase::WbMouseEvent&) override {}
  void OnRightButtonPress(const uibase::WbMouseEvent&) override {}
  void OnRightButtonRelease(const uibase::WbMouseEvent&) override {}
  void OnMouseMove(const uibase::WbMouseEvent&) override {}
  void OnKeyPress(const uibase::WbKeyEvent&) override {}
  void OnKeyRelease(const uibase::WbKeyEvent&) override {}
  void OnInputMethod(const uibase::WbInputMethodEvent&) override {}
  void OnZoomGesture(float) override {}
  void OnResetZoom() override {}
};

TEST(NativePainterWrapperPointersTest, NullUntilSet) {
  qttest::EnsureApplication();
  QWidget widget;
  const std::unique_ptr<uibase::WbNativePainter> painter =
      CreateNativePainter(&widget);
  EXPECT_EQ(painter->GetRenderer(), nullptr);
  EXPECT_EQ(painter->GetEventTarget(), nullptr);
  EXPECT_EQ(painter->GetKind(), uibase::kPumpKindQt);

  // The painter gets plain pointers to objects on this stack, which are destroyed before it.
  // Setting both back to null below leaves it with no stale pointer.
  CountingRenderer renderer;
  NoTarget target;
  painter->SetRenderer(&renderer);
  painter->SetEventTarget(&target);
  EXPECT_EQ(painter->GetRenderer(), &renderer);
  EXPECT_EQ(painter->GetEventTarget(), &target);
  painter->SetRenderer(nullptr);
  painter->SetEventTarget(nullptr);
  EXPECT_EQ(painter->GetRenderer(), nullptr);
  EXPECT_EQ(painter->GetEventTarget(), nullptr);
}

// A Qt widget joined to a plain page-window base, as the thumbnail strip
// is: the base gives the painter its render hook and no event target.
class PlainPageWidget : public QWidget, public uibase::WbWindow {
 public:
  PlainPageWidget()
      : uibase::WbWindow(
            nullptr,
            CreateNativePainter(this),
            uibase::WbWindowConfig{gfx::Insets(3, 5, 7, 5), 18, 15, 2, 8.0f},
            gfx::Insets(18, 5, 0, 5)) {}
  // Done here and not left to the base: during the base's destructor, virtual calls no longer
  // reach the overrides of this class.
  ~PlainPageWidget() override { SetDocument(nullptr); }

  int32_t GetWindowType() const override { return 1; }
  void OnScrollViewWheel(const uibase::WbWheelEvent&, bool*) override {}
  void OnScrollViewKeyPress(const uibase::WbKeyEvent&, bool*) override {}
  void OnScrollBarPressed() override {}
  void OnScrollBarReleased() override {}
  void OnItemsMoving(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsMoveFinished(int32_t) override {}
  void OnItemsDeleting(int32_t, IWBItem* const*, size_t) override {}
  void OnItemsDeleteFinished(int32_t) override {}

 protected:
  void OnDocumentChanging(uibase::WbDoc*, uibase::WbDoc*) override {}
  void OnDocumentChanged(uibase::WbDoc*, uibase::WbDoc*) override {}
  void OnPageReset(int32_t) override {}
  void PaintPageOverlay(int32_t, WbCanvas&, const gfx::Rect&) override {}
  void OnItemRemoved(int32_t, IWBItem*) override {}
  void OnResized() override {}
  void OnScrolled() override {}
  void PrepareLayout() override {}
  void UpdateZoom() override {}
  void UpdatePageOffset(int32_t) override {}
  int32_t GetPageTop(int32_t) const override { return 0; }
  void UpdateContentSize() override {}
  void ScrollToViewPosition() override {}
  void UpdateSlideShow() override {}
  void OnVisiblePagesChanged() override {}
};

TEST(NativePainterWrapperPointersTest, APlainPageWindowKeepsNoEventTarget) {
  qttest::EnsureApplication();
  PlainPageWidget widget;
  // The cast is not checked at run time; it relies on CreateNativePainter returning a
  // NativePainterWrapper, as the constructor above passes to the base.
  auto* painter = static_cast<NativePainterWrapper*>(widget.painter());
  EXPECT_EQ(painter->widget(), &widget);
  // Nothing in this class calls SetRenderer, so the pointer must have been set by the base window.
  EXPECT_EQ(painter->GetRenderer(), widget.GetRenderer());
  EXPECT_NE(painter->GetRenderer(), nullptr);
  EXPECT_EQ(painter->GetEventTarget(), nullptr);
  EXPECT_EQ(painter->GetKind(), uibase::kPumpKindQt);
}

}  // namespace
}  // namespace wb
