// Which layer of a video reaches a subscriber: the one it asked for when
// the publisher sends it, else the nearest larger one sent, else the
// nearest smaller one; levels and masks from a peer may be anything.
#include "tests/server/video_data_relay.h"

#include <gtest/gtest.h>

namespace testserver {
namespace {

TEST(VideoDataRelayTest, EachSubscriberGetsOneLayer) {
  struct Case {
    int32_t mask;
    int32_t level;
    int32_t passes;  // the one layer of 0-2 that passes
  } kCases[] = {
      {0b111, 0, 0}, {0b111, 1, 1}, {0b111, 2, 2},        {0b101, 1, 0},
      {0b100, 0, 2}, {0b110, 0, 1}, {0b101, 50331648, 2}, {0b101, -7, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "mask " << c.mask << " level " << c.level);
    VideoDataRelay relay;
    Connection publisher;
    Connection subscriber;
    EXPECT_TRUE(relay.OnShower(&publisher, 964, 7, c.mask));
    EXPECT_TRUE(relay.OnShower(&subscriber, 968, 7, c.level));
    for (int32_t layer = 0; layer < VideoDataRelay::kLayerCount; ++layer)
      EXPECT_EQ(relay.Passes(&subscriber, 7, layer), layer == c.passes);
  }
}

TEST(VideoDataRelayTest, UpdatesMoveTheLayerAndAnswersCanBeHeld) {
  VideoDataRelay relay;
  Connection publisher;
  Connection subscriber;
  relay.OnShower(&publisher, 964, 7, 0b101);
  relay.HoldPreviewerAnswers(1);
  EXPECT_FALSE(relay.OnShower(&subscriber, 968, 7, 2));
  EXPECT_TRUE(relay.OnShower(&subscriber, 968, 7, 2));
  EXPECT_TRUE(relay.Passes(&subscriber, 7, 2));
  relay.OnUpdate(&subscriber, 974, 7, 0);
  EXPECT_EQ(relay.LevelOf(&subscriber, 7), 0);
  EXPECT_TRUE(relay.Passes(&subscriber, 7, 0));
  EXPECT_FALSE(relay.Passes(&subscriber, 7, 2));
  // The publisher stops sending layer 0: the subscriber gets layer 2.
  relay.OnUpdate(&publisher, 973, 7, 0b100);
  EXPECT_TRUE(relay.Passes(&subscriber, 7, 2));
  // Gone subscribers and unknown streams pass everything (the data server
  // decides who subscribed).
  relay.OnClosed(&subscriber);
  EXPECT_EQ(relay.LevelOf(&subscriber, 7), -1);
  EXPECT_TRUE(relay.Passes(&subscriber, 7, 0));
  EXPECT_TRUE(relay.Passes(&subscriber, 8, 1));
}

}  // namespace
}  // namespace testserver
