// The voice relay's drop knob spreads the dropped share evenly over the
// units, and a quality report is read whole.
#include "tests/server/voice_data_relay.h"

#include <gtest/gtest.h>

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
