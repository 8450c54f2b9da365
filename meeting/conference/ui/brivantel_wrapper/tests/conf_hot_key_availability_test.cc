/*
 * Runs a table of room options through MarkUnavailableHotKeys and compares the types that come out
 * marked unavailable with the expected ones. Each row starts from a fresh built-in set carrying
 * one stale mark, so a row checks both that marks are set and that old ones are cleared.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_availability.h"

#include <set>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

std::set<int> Unavailable(const HotKeySet& set) {
  std::set<int> types;
  for (int type = 0; type < kHotkeyCount; ++type) {
    if (set[type].unavailable)
      types.insert(type);
  }
  return types;
}

TEST(ConfHotKeyAvailabilityTest, TheRoomsOptionsLeaveOutTheirKeys) {
  struct Case {
    const char* name;
    void (*options)(ConfStartupOptions*);
    std::set<int> unavailable;
  } kCases[] = {
      {"everything offered", [](ConfStartupOptions*) {}, {4}},
      {"no data modules",
       [](ConfStartupOptions* o) {
         o->set_disable_whiteboard(true);
         o->set_disable_media_player(true);
         o->set_disable_file_share(true);
       },
       {4, 8, 9, 10}},
      {"no round tour",
       [](ConfStartupOptions* o) { o->set_disable_video_rounds(true); },
       {4, 6}},
      {"no screen recording",
       [](ConfStartupOptions* o) { o->set_disable_screen_record(true); },
       {4}},
      {"no recording at all",
       [](ConfStartupOptions* o) {
         // Type 5 goes only when both kinds of recording are disabled; the row above disables
         // screen recording alone and keeps it.
         o->set_disable_mix_record(true);
         o->set_disable_screen_record(true);
       },
       {4, 5}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ConfStartupOptions options;
    c.options(&options);
    HotKeySet set = BuiltInHotKeys();
    // A mark of an earlier room does not stay.
    set[HOTKEY_SWITCH_MAIN_VIDEO].unavailable = true;
    // The stale mark sits on type 13, which no row expects, so a call that only added marks would
    // fail every row.
    MarkUnavailableHotKeys(options, &set);
    EXPECT_EQ(Unavailable(set), c.unavailable);
    // The mark is no stored part of the set.
    EXPECT_EQ(set, BuiltInHotKeys());
  }
}

}  // namespace
}  // namespace conf
