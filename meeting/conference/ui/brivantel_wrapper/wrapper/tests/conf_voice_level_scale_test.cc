// The engine's peak levels on the windows' scale of 0 to 9.
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_voice_level_scale.h"

#include <gtest/gtest.h>

namespace conf {
namespace {

TEST(VoiceLevelScaleTest, PeaksTakeTheirStep) {
  struct Case {
    uint32_t peak;
    uint32_t shown;
  } kCases[] = {
      {0, 0},     {1, 1},     {4095, 1},        {4096, 2},
      {4125, 2},  // -18 dBFS
      {16384, 5}, {28671, 7}, {31999, 8},       {32000, 9},
      {32767, 9}, {65535, 9}, {0xFFFFFFFFu, 9},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.shown, ShownVoiceLevel(c.peak)) << c.peak;
}

}  // namespace
}  // namespace conf
