// The per-session rate limit of warnings about a peer's input: the first of
// a kind in full, the rest counted, the count written with the next one let
// through after the interval; kinds are limited apart from each other.
#include "core/aio/input_warnings.h"

#include <string>

#include "base/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

TEST(InputWarningsTest, FirstInFullThenCounted) {
  base::SimpleTestTickClock clock;
  clock.Advance(base::TimeDelta::FromSeconds(1));
  InputWarnings warnings(&clock);
  uint64_t held = 99;
  ASSERT_TRUE(warnings.Allow("checksum", &held));
  EXPECT_EQ(0u, held);
  for (int i = 0; i < 1000; ++i)
    EXPECT_FALSE(warnings.Allow("checksum", &held));
  // Another kind has a limit of its own.
  EXPECT_TRUE(warnings.Allow("gzip", &held));
  EXPECT_EQ(0u, held);

  clock.Advance(InputWarnings::kInterval - base::TimeDelta::FromSeconds(1));
  EXPECT_FALSE(warnings.Allow("checksum", &held));
  clock.Advance(base::TimeDelta::FromSeconds(1));
  ASSERT_TRUE(warnings.Allow("checksum", &held));
  EXPECT_EQ(1001u, held);
  EXPECT_EQ(" (1001 more like it not logged)",
            InputWarnings::HeldBackNote(held));
  EXPECT_EQ("", InputWarnings::HeldBackNote(0));
  EXPECT_EQ(1004u, warnings.seen());
  EXPECT_EQ(1001u, warnings.held_back());
}

TEST(InputWarningsTest, KindsBeyondTheTableShareOneLimit) {
  base::SimpleTestTickClock clock;
  InputWarnings warnings(&clock);
  static const char* const kKinds[] = {
      "k0", "k1", "k2",  "k3",  "k4",  "k5",  "k6",  "k7",  "k8",
      "k9", "kA", "kB",  "kC",  "kD",  "kE",  "kF",  "kG",  "kH",
      "kI", "kJ", "kK2", "kL3", "kM4", "kN5", "kO6", "kP7", "kQ8"};
  size_t written = 0;
  uint64_t held = 0;
  for (int round = 0; round < 3; ++round) {
    for (const char* kind : kKinds)
      written += warnings.Allow(kind, &held);
  }
  EXPECT_EQ(InputWarnings::kMaxKinds, written);
}

}  // namespace
}  // namespace aio
