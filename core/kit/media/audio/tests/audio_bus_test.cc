/*
 * Checks AudioBus conversion between interleaved 16-bit samples and planar floats, with its
 * clipping and rounding, and then the copy, scale and zero operations.
 */
#include "media/audio/audio_bus.h"

#include <vector>

#include "gtest/gtest.h"

namespace media {
namespace {

TEST(AudioBusTest, InterleavedConversionsHitTheExtremesExactly) {
  struct Case {
    // Negative samples scale by 32768 and positive ones by 32767, so both extremes land on exactly
    // -1 and 1: -16384 / 32768 is -0.5, while 1 becomes 1 / 32767.
    int16_t in;
    float bus;
  } kCases[] = {{-32768, -1.0f},
                {32767, 1.0f},
                {0, 0.0f},
                {-16384, -0.5f},
                {1, 1.0f / 32767}};
  auto bus = AudioBus::Create(1, 5);
  std::vector<int16_t> in;
  for (const Case& c : kCases)
    in.push_back(c.in);
  bus->FromInterleaved(in.data(), 5);
  for (size_t i = 0; i < in.size(); ++i)
    EXPECT_FLOAT_EQ(kCases[i].bus, bus->channel(0)[i]) << i;
  std::vector<int16_t> out(5);
  bus->ToInterleaved(5, out.data());
  EXPECT_EQ(in, out);
}

TEST(AudioBusTest, ClipsAndTruncatesTowardZero) {
  auto bus = AudioBus::Create(2, 3);
  const float left[3] = {-2.0f, 1.5f, -0.00002f};
  // Values chosen to tell truncation from rounding: 0.99999 * 32767 is about 32766.67 and must
  // give 32766, and 0.00002 * 32767 is about 0.66 and must give 0.
  const float right[3] = {0.99999f, -0.5f, 0.00002f};
  for (int f = 0; f < 3; ++f) {
    bus->channel(0)[f] = left[f];
    bus->channel(1)[f] = right[f];
  }
  int16_t out[6];
  bus->ToInterleaved(3, out);
  EXPECT_EQ(-32768, out[0]);
  EXPECT_EQ(32766, out[1]);
  EXPECT_EQ(32767, out[2]);
  EXPECT_EQ(-16384, out[3]);
  EXPECT_EQ(0, out[4]);
  EXPECT_EQ(0, out[5]);
}

TEST(AudioBusTest, ShortInputLeavesSilenceAndCopiesWork) {
  auto bus = AudioBus::Create(2, 4);
  const int16_t in[4] = {1000, -1000, 2000, -2000};
  // Two of the four frames are supplied; frames 2 and 3 must read as zero.
  bus->FromInterleaved(in, 2);
  EXPECT_NE(0.0f, bus->channel(1)[1]);
  EXPECT_EQ(0.0f, bus->channel(0)[2]);
  EXPECT_EQ(0.0f, bus->channel(1)[3]);
  auto copy = AudioBus::Create(2, 4);
  bus->CopyTo(copy.get());
  EXPECT_EQ(bus->channel(1)[1], copy->channel(1)[1]);
  auto part = AudioBus::Create(2, 2);
  bus->CopyPartialFramesTo(1, 1, 1, part.get());
  EXPECT_EQ(bus->channel(0)[1], part->channel(0)[1]);
  // Changes the copy alone; the last check shows that the source bus still holds its samples.
  copy->Scale(0.5f);
  EXPECT_FLOAT_EQ(bus->channel(0)[0] / 2, copy->channel(0)[0]);
  copy->Zero();
  EXPECT_TRUE(copy->AreFramesZero());
  EXPECT_FALSE(bus->AreFramesZero());
}

}  // namespace
}  // namespace media
