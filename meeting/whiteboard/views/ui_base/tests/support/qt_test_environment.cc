#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"

#include <QGuiApplication>
#include <cstdlib>

// Qt's offscreen platform and fontconfig keep objects for the life of the
// process; that is not this code's memory. Linked into every test program of
// the folder, once.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:QScreen::QScreen\n"
         "leak:QPlatformScreen::QPlatformScreen\n";
}

namespace wb {
namespace uibase {
namespace testing {

void EnsureGuiApplication() {
  if (QGuiApplication::instance())
    return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "wb_ui_base_tests";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
}

}  // namespace testing
}  // namespace uibase
}  // namespace wb
