#include "meeting/whiteboard/views/ui_base/tests/support/qt_test_environment.h"

#include <QGuiApplication>
#include <cstdlib>

#include "core/jrtc/render/tests/support/lsan_suppressions.h"

namespace wb {
namespace uibase {
namespace testing {

void EnsureGuiApplication() {
  // Qt's offscreen platform keeps objects for the process's life.
  jrtc::testing::KeepLeakSuppressions();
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
