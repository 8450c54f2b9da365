#include "widgets/tests/support/x11_test_app.h"

#include <stdlib.h>

#include <QApplication>

#include <memory>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"

// The folder's leak suppressions (test_app.cc) come with this file.
extern "C" const char* __lsan_default_suppressions();

namespace widgets_testing {
namespace {

[[maybe_unused]] const char* (*const kSuppressions)() =
    &__lsan_default_suppressions;

struct X11Session {
  X11Session() {
    std::vector<jrtc::testing::XvfbDisplay::ScreenSize> screens;
    for (const QSize& size : kX11Screens)
      screens.push_back({size.width(), size.height()});
    xvfb = std::make_unique<jrtc::testing::XvfbDisplay>(screens);
    if (!xvfb->ok())
      return;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // Kept for the life of the process, as the plug-ins it loads are.
    app = new QApplication(argc, argv);
  }

  int argc = 1;
  char name[18] = "widgets_x11_tests";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<jrtc::testing::XvfbDisplay> xvfb;
  QApplication* app = nullptr;
};

X11Session& Session() {
  static X11Session session;
  return session;
}

}  // namespace

QApplication* X11TestApp() {
  return Session().app;
}

std::string X11TestDisplay() {
  return Session().xvfb->display();
}

}  // namespace widgets_testing
