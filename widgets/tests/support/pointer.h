// Mouse input for the folder's tests through the window system's path: each
// event enters at the widget's window, so Qt itself finds the receiver,
// tracks the buttons held, grabs the mouse on a press, makes double clicks
// and sends enter, leave and hover events, as it does for a real mouse.
// Positions are in the widget's own coordinates; the widget's window must be
// shown.
#ifndef WIDGETS_TESTS_SUPPORT_POINTER_H_
#define WIDGETS_TESTS_SUPPORT_POINTER_H_

#include <Qt>

class QPoint;
class QWidget;

namespace widgets_testing {

void MousePress(QWidget* widget,
                const QPoint& pos,
                Qt::MouseButton button = Qt::LeftButton);
void MouseRelease(QWidget* widget,
                  const QPoint& pos,
                  Qt::MouseButton button = Qt::LeftButton);
void MouseClick(QWidget* widget,
                const QPoint& pos,
                Qt::MouseButton button = Qt::LeftButton);
// Press, release, press (which Qt makes a double click) and release.
void MouseDoubleClick(QWidget* widget, const QPoint& pos);
// Moves with whatever buttons are held.
void MouseMove(QWidget* widget, const QPoint& pos);
// Moves the system cursor (what QCursor::pos() reads); the platform then
// sends the move, with the buttons held, to the window under it.
void CursorTo(QWidget* widget, const QPoint& pos);

// Shows the widget's window and waits (bounded) until it is exposed.
bool ShowAndExpose(QWidget* widget);

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_POINTER_H_
