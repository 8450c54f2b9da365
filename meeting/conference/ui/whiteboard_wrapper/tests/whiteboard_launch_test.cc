// Starting the whiteboard UI in a build without one: the start answers
// false and sets nothing up; the data center exists only when made, and its
// destruction forgets it.
#include <gtest/gtest.h>

#include "meeting/conference/ui/whiteboard_wrapper/init_whiteboard_wrapper.h"
#include "meeting/conference/ui/whiteboard_wrapper/wb_data_center.h"

namespace {

class Launcher final : public wb_launcher::Observer {};

TEST(WhiteboardLaunchTest, StartingWithoutAWhiteboardUiFailsAndSetsNothingUp) {
  ASSERT_EQ(WbDataCenter::GetInstance(false), nullptr);
  Launcher launcher;
  EXPECT_FALSE(InitWhiteboardWrapper("/program", nullptr,
                                     wb_launcher::WhiteboardSetting(), "en",
                                     "dark", &launcher));
  EXPECT_EQ(WbDataCenter::GetInstance(false), nullptr);
}

TEST(WhiteboardLaunchTest, TheDataCenterExistsOnlyWhenMade) {
  ASSERT_EQ(WbDataCenter::GetInstance(false), nullptr);
  WbDataCenter::DestroyInstance();  // None: nothing happens.
  WbDataCenter* made = WbDataCenter::GetInstance(true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(WbDataCenter::GetInstance(true), made);
  EXPECT_EQ(WbDataCenter::GetInstance(false), made);
  EXPECT_FALSE(made->IsInitialized());
  WbDataCenter::DestroyInstance();
  EXPECT_EQ(WbDataCenter::GetInstance(false), nullptr);
}

}  // namespace
