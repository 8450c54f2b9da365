// Qt's offscreen platform, fontconfig and libdbus (which Qt's xcb platform
// connects through) keep objects for the life of the process, and Qt's D-Bus
// connection thread may still be ending when the leak check runs (its stack
// ends in QThread's constructor, as Qt is built without frame pointers); that
// is not this code's memory. Linked into every test program of the folder,
// once.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:libdbus-1.so\n"
         "leak:QThread::QThread\n";
}

#include "widgets/tests/support/test_app.h"

#include <QApplication>

namespace widgets_testing {

QApplication* TestApp() {
  static int argc = 1;
  static char name[] = "widgets_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app =
      QApplication::instance()
          ? static_cast<QApplication*>(QApplication::instance())
          : new QApplication(argc, argv);
  return app;
}

}  // namespace widgets_testing
