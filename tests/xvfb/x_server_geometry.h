// Where the X server has a Qt window: its own X window (inside the window
// manager's frame) in root coordinates. Qt takes a placement or a move of
// its own at once, before the server and the window manager have carried
// it out, and under load it can keep (0,0) for a newly shown frameless
// window that the server has elsewhere; a test that reads the framebuffer
// under a window asks the server.
#ifndef TESTS_XVFB_X_SERVER_GEOMETRY_H_
#define TESTS_XVFB_X_SERVER_GEOMETRY_H_

#include <QRect>

class QWindow;

namespace conf {

// Empty when the window has no X window yet or the server cannot tell.
QRect XServerGeometry(const QWindow* window);

}  // namespace conf

#endif  // TESTS_XVFB_X_SERVER_GEOMETRY_H_
