/*
 * Sets a few option fields through their setters, turns them into a restriction mask with
 * StartupRestrictionsFor, and compares it with a mask built from the flag numbers a case lists.
 * Some flags follow one field, others need a whole group to be set.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_startup_restrictions.h"

#include <initializer_list>

#include "gtest/gtest.h"

namespace conf {
namespace {

// Flag 2 needs all four record fields, so fields 10 to 12 give nothing. Whiteboard, media player
// and file share give 5, 6 and 7 singly, and flag 4 joins them when all three are set.
TEST(ConfStartupRestrictionsTest, OptionFieldsSetTheirFlags) {
  using Field = void (ConfStartupOptions::*)(bool);
  struct Case {
    const char* name;
    std::initializer_list<Field> set;
    std::initializer_list<int> flags;
  } kCases[] = {
      {"nothing", {}, {}},
      {"screen share", {&ConfStartupOptions::set_disable_screen_share}, {1}},
      {"all four record fields",
       {&ConfStartupOptions::set_record_restriction_10,
        &ConfStartupOptions::set_disable_mix_record,
        &ConfStartupOptions::set_record_restriction_12,
        &ConfStartupOptions::set_disable_screen_record},
       {2}},
      {"fields 10 to 12 without 13",
       {&ConfStartupOptions::set_record_restriction_10,
        &ConfStartupOptions::set_disable_mix_record,
        &ConfStartupOptions::set_record_restriction_12},
       {}},
      {"video rounds", {&ConfStartupOptions::set_disable_video_rounds}, {3}},
      {"whiteboard, file share and media player",
       {&ConfStartupOptions::set_disable_whiteboard,
        &ConfStartupOptions::set_disable_file_share,
        &ConfStartupOptions::set_disable_media_player},
       {4, 5, 6, 7}},
      {"whiteboard alone", {&ConfStartupOptions::set_disable_whiteboard}, {5}},
      {"media player alone",
       {&ConfStartupOptions::set_disable_media_player},
       {6}},
      {"file share alone", {&ConfStartupOptions::set_disable_file_share}, {7}},
      {"screen share with the three",
       {&ConfStartupOptions::set_disable_screen_share,
        &ConfStartupOptions::set_disable_whiteboard,
        &ConfStartupOptions::set_disable_file_share,
        &ConfStartupOptions::set_disable_media_player},
       {1, 4, 5, 6, 7}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Fresh options for each case, so no field carries over from the one before.
    ConfStartupOptions options;
    for (Field field : c.set)
      (options.*field)(true);
    // A case without flags expects a mask of 0.
    uint32_t expected = 0;
    for (int flag : c.flags)
      expected |= StartupRestrictionBit(flag);
    // The whole mask is compared, so a flag too many fails just as a missing one does.
    EXPECT_EQ(StartupRestrictionsFor(options), expected);
  }
}

}  // namespace
}  // namespace conf
