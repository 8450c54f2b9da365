/*
 * Checks how enable and disable lists override a feature's built-in default. The state is
 * process-wide, so the test clears it before and after.
 */
#include "base/feature_list.h"

#include "gtest/gtest.h"

namespace base {
namespace {

const Feature kOffByDefault{"OffByDefault", FEATURE_DISABLED_BY_DEFAULT};
const Feature kOnByDefault{"OnByDefault", FEATURE_ENABLED_BY_DEFAULT};

TEST(FeatureListTest, OverridesBeatDefaults) {
  FeatureList::ClearInstanceForTesting();
  EXPECT_FALSE(FeatureList::IsEnabled(kOffByDefault));
  EXPECT_TRUE(FeatureList::IsEnabled(kOnByDefault));

  // Names are separated by commas, blanks around them are ignored, and an unknown name such as
  // Other does no harm.
  const struct Case {
    const char* enable;
    const char* disable;
    bool off_by_default;
    bool on_by_default;
  } kCases[] = {
      {"OffByDefault", "", true, true},
      {"", "OnByDefault", false, false},
      {" OffByDefault , Other", "", true, true},
      // Named in both: disabled.
      {"OffByDefault", "OffByDefault", false, true},
      {"", "", false, true},
  };
  // Each call replaces the previous lists, so the last row, with both empty, returns to the
  // defaults.
  for (const Case& c : kCases) {
    FeatureList::InitializeInstance(c.enable, c.disable);
    EXPECT_EQ(FeatureList::IsEnabled(kOffByDefault), c.off_by_default)
        << c.enable << "|" << c.disable;
    EXPECT_EQ(FeatureList::IsEnabled(kOnByDefault), c.on_by_default)
        << c.enable << "|" << c.disable;
  }
  FeatureList::ClearInstanceForTesting();
}

}  // namespace
}  // namespace base
