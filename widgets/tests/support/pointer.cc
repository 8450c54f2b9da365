/*
 * Turns a widget and a point in it into the top-level window's QWindow and a point in that window,
 * then hands both to QTest, which feeds the event in at the window. CursorTo() differs: it passes
 * the widget itself.
 */
#include "widgets/tests/support/pointer.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace widgets_testing {

namespace {

constexpr int kExposeWaitMs = 5000;

// windowHandle() is null until the native window exists, so show the window (ShowAndExpose() does)
// before sending it events.
QWindow* WindowOf(QWidget* widget) {
  return widget->window()->windowHandle();
}

// For a child placed at (10, 20) in its window, pos (3, 4) becomes (13, 24); for the window itself
// pos stays as it is.
QPoint InWindow(QWidget* widget, const QPoint& pos) {
  return widget->mapTo(widget->window(), pos);
}

}  // namespace

void MousePress(QWidget* widget, const QPoint& pos, Qt::MouseButton button) {
  QTest::mousePress(WindowOf(widget), button, Qt::NoModifier,
                    InWindow(widget, pos));
}

void MouseRelease(QWidget* widget, const QPoint& pos, Qt::MouseButton button) {
  QTest::mouseRelease(WindowOf(widget), button, Qt::NoModifier,
                      InWindow(widget, pos));
}

void MouseClick(QWidget* widget, const QPoint& pos, Qt::MouseButton button) {
  QTest::mouseClick(WindowOf(widget), button, Qt::NoModifier,
                    InWindow(widget, pos));
}

void MouseDoubleClick(QWidget* widget, const QPoint& pos) {
  QTest::mouseDClick(WindowOf(widget), Qt::LeftButton, Qt::NoModifier,
                     InWindow(widget, pos));
}

void MouseMove(QWidget* widget, const QPoint& pos) {
  QTest::mouseMove(WindowOf(widget), InWindow(widget, pos));
}

void CursorTo(QWidget* widget, const QPoint& pos) {
  // Qt's widget variant of mouseMove() moves the system cursor and lets the
  // platform deliver the move.
  QTest::mouseMove(widget, pos);
}

bool ShowAndExpose(QWidget* widget) {
  widget->window()->show();
  return QTest::qWaitForWindowExposed(widget->window(), kExposeWaitMs);
}

}  // namespace widgets_testing
