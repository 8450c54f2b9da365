// Dragging a window of the program's dialog frame by its title bar with
// input played through XTest, as a user does the moment it shows. Header
// only, for the openbox tests.
#ifndef WIDGETS_TESTS_OPENBOX_TITLE_BAR_DRAG_H_
#define WIDGETS_TESTS_OPENBOX_TITLE_BAR_DRAG_H_

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "input/input_injector.h"
#include "tests/xvfb/x_server_geometry.h"

namespace widgets_testing {

// Drags `frame` by the left part of its title bar `bar`, away from the
// close button, in four steps: at each the frame stands where the pointer
// took it, in Qt's idea and on the X server.
inline void ExpectDraggedAtOnce(QWidget* frame,
                                QWidget* bar,
                                InputInjector* input,
                                int wait_ms) {
  const QPoint at = frame->geometry().topLeft();
  const QPoint from = bar->mapToGlobal(QPoint(bar->width() / 5, 16));
  const QPoint way(60, 40);
  input->MoveTo(from.x(), from.y());
  input->Button(1, true);
  for (int step = 1; step <= 4; ++step) {
    const QPoint part = way * step / 4;
    input->MoveTo(from.x() + part.x(), from.y() + part.y());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return frame->geometry().topLeft() == at + part &&
                 conf::XServerGeometry(frame->windowHandle()).topLeft() ==
                     at + part;
        },
        wait_ms))
        << "step " << step << ": from " << at.x() << "," << at.y() << " to "
        << frame->geometry().x() << "," << frame->geometry().y()
        << ", on the server "
        << conf::XServerGeometry(frame->windowHandle()).x() << ","
        << conf::XServerGeometry(frame->windowHandle()).y();
  }
  input->Button(1, false);
}

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_OPENBOX_TITLE_BAR_DRAG_H_
