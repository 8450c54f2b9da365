// The XTest injector without a display to play on: it says it cannot play,
// reports no desktop and plays nothing, however often it is asked.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <X11/keysym.h>

#include <string>

#include "input/input_injector.h"

namespace {

TEST(XTestInputInjectorTest, WithoutADisplayNothingIsPlayed) {
  const char* old = getenv("DISPLAY");
  const std::string saved = old ? old : "";
  // No server listens on this display.
  setenv("DISPLAY", ":65000", 1);
  std::unique_ptr<InputInjector> injector = CreateXTestInputInjector();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(injector->IsAvailable());
    const InputInjector::Size size = injector->DesktopSize();
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    injector->MoveTo(1, 1);
    injector->Button(1, true);
    EXPECT_FALSE(injector->Key(XK_a, true));
  }
  if (old)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
