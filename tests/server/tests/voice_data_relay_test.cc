// The voice relay's drop knob spreads the dropped share evenly over the
// audio units, lets parity units through and counts the dropped units
// whose neighbours went on, and a quality report is read whole.
#include "tests/server/voice_data_relay.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_attendee_base.pb.h"

namespace testserver {
namespace {

TEST(VoiceDataRelayTest, DropsTheShareEvenly) {
  struct Case {
    double share;
    int units;
    int64_t dropped;
    int longest_loss_run;
  } kCases[] = {
      {0, 100, 0, 0},  {0.1, 100, 10, 1}, {0.25, 100, 25, 1}, {0.5, 10, 5, 1},
      {1, 10, 10, 10}, {-3, 10, 0, 0},    {7, 10, 10, 10},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.share);
    VoiceDataRelay relay;
    relay.set_drop_share(c.share);
    int run = 0;
    int longest = 0;
    for (int i = 0; i < c.units; ++i) {
      run = relay.Pass() ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    EXPECT_EQ(c.dropped, relay.stats().dropped);
    EXPECT_EQ(c.units - c.dropped, relay.stats().relayed);
    EXPECT_EQ(c.longest_loss_run, longest);
  }
}

// A unit as the client writes it: sequence number and header word in host
// order, then two payload bytes.
std::string Unit(uint32_t sequence, bool parity) {
  const uint32_t header = parity ? (1u << 20) : 0;
  std::string unit(10, '\x5a');
  std::memcpy(unit.data(), &sequence, 4);
  std::memcpy(unit.data() + 4, &header, 4);
  return unit;
}

bool PassUnit(VoiceDataRelay* relay, uint32_t stream, const std::string& unit) {
  return relay->PassUnit(stream, reinterpret_cast<const uint8_t*>(unit.data()),
                         unit.size());
}

TEST(VoiceDataRelayTest, ParityUnitsPassAndDropsWithNeighboursAreCounted) {
  struct Case {
    const char* name;
    double share;
    int audio_units;
    int64_t dropped;
    int64_t with_neighbours;
  } kCases[] = {
      {"nothing dropped", 0, 50, 0, 0},
      // Every tenth: units 9, 19, ..., 49; the last has no successor.
      {"every tenth", 0.1, 50, 5, 4},
      // Every second: each dropped unit has both neighbours but the last.
      {"every second", 0.5, 10, 5, 4},
      // Runs of loss: no dropped unit has two relayed neighbours.
      {"everything", 1, 10, 10, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    VoiceDataRelay relay;
    relay.set_drop_share(c.share);
    for (int i = 0; i < c.audio_units; ++i) {
      const auto sequence = static_cast<uint32_t>(i);
      PassUnit(&relay, 7, Unit(sequence, false));
      if (i > 0) {
        EXPECT_TRUE(PassUnit(&relay, 7, Unit(sequence - 1, true)));
      }
    }
    EXPECT_EQ(c.dropped, relay.stats().dropped);
    EXPECT_EQ(c.audio_units - c.dropped, relay.stats().relayed);
    EXPECT_EQ(c.audio_units - 1, relay.stats().parity_relayed);
    EXPECT_EQ(c.with_neighbours, relay.stats().dropped_with_neighbours);
  }
}

TEST(VoiceDataRelayTest, NeighboursAreFollowedPerStreamAndInSequence) {
  VoiceDataRelay relay;
  relay.set_drop_share(0.5);
  // Two streams interleaved: each loses every second of its units.
  for (uint32_t i = 0; i < 4; ++i) {
    PassUnit(&relay, 1, Unit(i, false));
    PassUnit(&relay, 2, Unit(i, false));
  }
  // The share is spread over the relay's units, not per stream: stream 1
  // loses none and stream 2 all four, and a unit of stream 1 is no
  // neighbour of stream 2's.
  EXPECT_EQ(4, relay.stats().dropped);
  EXPECT_EQ(0, relay.stats().dropped_with_neighbours);
  ASSERT_EQ(2u, relay.stats().streams.size());
  EXPECT_EQ(4, relay.stats().streams.at(1).relayed);
  EXPECT_EQ(0, relay.stats().streams.at(1).dropped);
  EXPECT_EQ(0, relay.stats().streams.at(2).relayed);
  EXPECT_EQ(4, relay.stats().streams.at(2).dropped);
  EXPECT_TRUE(relay.stats().streams.at(1).dropped_sequences.empty());
  EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}),
            relay.stats().streams.at(2).dropped_sequences);

  // A gap in the sequence (units lost before the server) is no neighbour.
  VoiceDataRelay gaps;
  gaps.set_drop_share(0.5);
  for (uint32_t sequence : {0u, 1u, 5u, 6u, 7u})
    PassUnit(&gaps, 3, Unit(sequence, false));
  // Dropped: 1 (followed by 5) and 6 (between 5 and 7).
  EXPECT_EQ(2, gaps.stats().dropped);
  EXPECT_EQ((std::vector<uint32_t>{1, 6}),
            gaps.stats().streams.at(3).dropped_sequences);
  EXPECT_EQ(1, gaps.stats().dropped_with_neighbours);
  EXPECT_EQ(3, gaps.stats().streams.at(3).relayed);
  EXPECT_EQ(2, gaps.stats().streams.at(3).dropped);
  EXPECT_EQ(1, gaps.stats().streams.at(3).dropped_with_neighbours);

  // A unit too short for its header counts as audio.
  VoiceDataRelay short_units;
  const uint8_t three[3] = {1, 2, 3};
  EXPECT_TRUE(short_units.PassUnit(4, three, sizeof(three)));
  EXPECT_EQ(1, short_units.stats().relayed);
  // Without a sequence number it is no stream's.
  EXPECT_TRUE(short_units.stats().streams.empty());
}

TEST(VoiceDataRelayTest, RecordsQualityReports) {
  conf::ConfAttendeeBase identity;
  identity.set_account("bob");
  BodyWriter body;
  body.Record(identity).Bool(true);
  BodyReader reader(
      reinterpret_cast<const uint8_t*>(body.buffer().data()) + kHeaderRoom,
      body.body_size());
  VoiceDataRelay relay;
  relay.OnQualityReport(reader);
  ASSERT_EQ(1u, relay.stats().reports.size());
  EXPECT_EQ("bob", relay.stats().reports[0].account);
  EXPECT_TRUE(relay.stats().reports[0].good);
}

}  // namespace
}  // namespace testserver
