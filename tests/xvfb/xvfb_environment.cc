#include "tests/xvfb/xvfb_environment.h"

#include <stdlib.h>

#include <iostream>

namespace conf {

XvfbEnvironment::XvfbEnvironment(const XvfbOptions& options)
    : session_(options) {}

XvfbEnvironment::~XvfbEnvironment() = default;

void XvfbEnvironment::SetUp() {
  std::string error;
  ASSERT_TRUE(session_.StartServer(&error)) << error;
  // The Qt application made after this runs on the new display.
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  // The suites that need the window manager assert that it is ready.
  if (session_.options().window_manager &&
      !session_.StartWindowManager(&error)) {
    std::cerr << error << "\n";
  }
  if (session_.options().window_manager && session_.options().compositing &&
      !session_.StartCompositor(&error)) {
    std::cerr << error << "\n";
  }
}

void XvfbEnvironment::TearDown() {
  session_.Stop();
}

XvfbEnvironment* InstallXvfbEnvironment(const XvfbOptions& options) {
  auto* environment = new XvfbEnvironment(options);
  testing::AddGlobalTestEnvironment(environment);
  return environment;
}

}  // namespace conf
