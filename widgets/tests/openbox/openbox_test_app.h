// The one application object of the openbox tests, made once the X server
// of the process runs; it lives as long as the process, as Qt's xcb
// platform expects. Header only.
#ifndef WIDGETS_TESTS_OPENBOX_OPENBOX_TEST_APP_H_
#define WIDGETS_TESTS_OPENBOX_OPENBOX_TEST_APP_H_

#include <QApplication>

namespace widgets_testing {

inline void MakeOpenboxTestApp() {
  static int argc = 1;
  static char name[] = "widgets_openbox_tests";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance() == nullptr)
    new QApplication(argc, argv);
}

}  // namespace widgets_testing

#endif  // WIDGETS_TESTS_OPENBOX_OPENBOX_TEST_APP_H_
