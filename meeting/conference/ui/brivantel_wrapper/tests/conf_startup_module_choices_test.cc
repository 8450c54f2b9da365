/*
 * Runs CorrectStartupModuleChoices on the same three lists for each set of disabled modules and
 * compares the results by position. Layouts and data modules may change as the case expects, while
 * the video layouts are input only and must come back as they were.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_module_choices.h"

#include "gtest/gtest.h"

namespace conf {
namespace {

TEST(StartupModuleChoicesTest, DisabledModulesMoveTheFramesStartupChoices) {
  // With all three modules off, 1 and 2 give way to the video layout at the same position: the 1
  // at index 4 becomes 14. The values 3, 0, 4 and 5 stay.
  const FrameValues layouts = {1, 2, 3, 0, 1, 2, 4, 5};
  const FrameValues video_layouts = {10, 11, 12, 13, 14, 15, 16, 17};
  // With the whiteboard off each 1 becomes 2; with media play off too, 1 and 2 both become 3. A 0
  // stays 0 in every case.
  const FrameValues modules = {1, 2, 3, 1, 2, 3, 0, 1};
  struct Case {
    const char* name;
    DisabledDataModules disabled;
    FrameValues layouts;
    FrameValues modules;
  } kCases[] = {
      {"nothing off", {false, false, false}, layouts, modules},
      {"all three off: data layouts give way to the video layout",
       {true, true, true},
       {10, 11, 3, 0, 14, 15, 4, 5},
       modules},
      {"whiteboard off",
       {true, false, false},
       layouts,
       {2, 2, 3, 2, 2, 3, 0, 2}},
      {"whiteboard and media play off",
       {true, true, false},
       layouts,
       {3, 3, 3, 3, 3, 3, 0, 3}},
      {"media play and file share off",
       {false, true, true},
       layouts,
       {1, 1, 1, 1, 1, 1, 0, 1}},
      {"whiteboard and file share off",
       {true, false, true},
       layouts,
       {2, 2, 2, 2, 2, 2, 0, 2}},
      {"media play alone off stays", {false, true, false}, layouts, modules},
      {"file share alone off stays", {false, false, true}, layouts, modules},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfSettingData::General general;
    general.frame_layout.value = layouts;
    general.video_layout.value = video_layouts;
    general.data_module.value = modules;
    CorrectStartupModuleChoices(c.disabled, &general);
    EXPECT_EQ(general.frame_layout.value, c.layouts);
    EXPECT_EQ(general.data_module.value, c.modules);
    EXPECT_EQ(general.video_layout.value, video_layouts);
  }
}

}  // namespace
}  // namespace conf
