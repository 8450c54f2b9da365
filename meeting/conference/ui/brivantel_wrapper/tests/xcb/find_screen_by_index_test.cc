// Screens by number on a real X server with two screens, on Qt's xcb
// platform, as the program runs on a desktop.
#include <stdlib.h>

#include <QGuiApplication>
#include <QScreen>

#include <memory>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"

namespace conf {
namespace {

TEST(FindScreenByIndexTest, XScreensAreFoundInQtsOrder) {
  jrtc::testing::XvfbDisplay display({{800, 600}, {640, 480}});
  ASSERT_TRUE(display.ok());
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  int argc = 1;
  char name[] = "find_screen_by_index_test";
  char* argv[] = {name, nullptr};
  // Kept for the life of the process, as the plug-ins it loads are.
  auto* app = new QGuiApplication(argc, argv);
  (void)app;
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_EQ(screens.size(), 2);
  // X names its screens after their outputs, never "DISPLAY<n>".
  for (QScreen* screen : screens)
    EXPECT_FALSE(screen->name().contains("DISPLAY"))
        << screen->name().toStdString();
  EXPECT_EQ(FindScreenByIndex(0), screens[0]);
  EXPECT_EQ(FindScreenByIndex(1), screens[1]);
  EXPECT_EQ(FindScreenByIndex(0)->geometry().size(), QSize(800, 600));
  EXPECT_EQ(FindScreenByIndex(1)->geometry().size(), QSize(640, 480));
  EXPECT_EQ(FindScreenByIndex(2), nullptr);
  EXPECT_EQ(FindScreenByIndex(-1), nullptr);
}

}  // namespace
}  // namespace conf
