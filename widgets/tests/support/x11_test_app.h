// The one application object of the folder's X tests: Qt on the xcb
// platform, on a private Xvfb with two X screens of different sizes
// (kX11Screens), which lives as long as the process.
#ifndef WIDGETS_TESTS_SUPPORT_X11_TEST_APP_H_
#define WIDGETS_TESTS_SUPPORT_X11_TEST_APP_H_

#include <QSize>

#include <string>

class QApplication;

namespace widgets_testing {

inline constexpr QSize kX11Screens[] = {{800, 600}, {640, 480}};

// Null when the X server could not be started.
QApplication* X11TestApp();
// The display name (":N") of that server.
std::string X11TestDisplay();

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_SUPPORT_X11_TEST_APP_H_
