// Each client's sound devices on the private sound server: its microphone
// sounds its own tone and nobody else's, what is played into its
// loudspeaker is recorded from the loudspeaker's monitor, and the devices
// are gone with the object. Skipped when no private sound server runs.
#include "tests/integration/tests/support/pulse_room_devices.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace integration {
namespace {

constexpr double kQuietHz = 1500;

// The first 200 ms (the sine and the recording starting) are left out.
std::vector<int16_t> Settled(const std::optional<std::vector<int16_t>>& pcm) {
  constexpr size_t kSkip = 48000 / 5;
  if (!pcm || pcm->size() <= kSkip)
    return {};
  return std::vector<int16_t>(pcm->begin() + kSkip, pcm->end());
}

TEST(PulseRoomDevicesTest, EachClientHasItsOwnToneAndLoudspeaker) {
  std::string why;
  if (!PulseRoomDevices::ServerAvailable(&why))
    GTEST_SKIP() << why;
  const base::TimeDelta kSpan = base::TimeDelta::FromMilliseconds(700);
  {
    PulseRoomDevices devices;
    std::string error;
    ASSERT_TRUE(devices.AddClient("ann", 440, &error)) << error;
    ASSERT_TRUE(devices.AddClient("bob", 660, &error)) << error;

    struct Case {
      std::string source;
      double heard;
      double not_heard;
    } const kCases[] = {
        {PulseRoomDevices::InputOf("ann"), 440, 660},
        {PulseRoomDevices::InputOf("bob"), 660, 440},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.source);
      const std::vector<int16_t> heard =
          Settled(devices.Record(c.source, kSpan));
      ASSERT_FALSE(heard.empty());
      EXPECT_TRUE(ToneHeard(heard, c.heard, kQuietHz));
      EXPECT_FALSE(ToneHeard(heard, c.not_heard, kQuietHz));
    }

    // Nothing plays into a loudspeaker until something does.
    EXPECT_FALSE(
        ToneHeard(Settled(devices.RecordPlayout("bob", kSpan)), 880, kQuietHz));
    ASSERT_TRUE(
        devices.PlayInto(PulseRoomDevices::OutputOf("bob"), 880, &error))
        << error;
    const std::vector<int16_t> played =
        Settled(devices.RecordPlayout("bob", kSpan));
    EXPECT_TRUE(ToneHeard(played, 880, kQuietHz));
    EXPECT_FALSE(ToneHeard(played, 440, kQuietHz));
    EXPECT_FALSE(
        ToneHeard(Settled(devices.RecordPlayout("ann", kSpan)), 880, kQuietHz));
  }
  // Unloaded with the object: there is nothing to record from.
  PulseRoomDevices after;
  EXPECT_FALSE(after.Record(PulseRoomDevices::InputOf("ann"), kSpan));
}

}  // namespace
}  // namespace integration
