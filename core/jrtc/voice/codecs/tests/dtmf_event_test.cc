/*
 * Checks the four-byte telephone event payload in both directions against fixed bytes, then the
 * keypad frequency pairs and the level of the generated tone.
 */
#include "core/jrtc/voice/codecs/dtmf_event.h"

#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(DtmfEventTest, PayloadRoundTrips) {
  // The second byte holds the end flag in its top bit and the volume in its low six, and the
  // duration follows with its high byte first. So end with volume 63 is 0x80 + 0x3f = 0xbf, and a
  // duration of 800 is 0x03, 0x20.
  struct Case {
    DtmfEvent event;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {{5, false, 10, 800}, {5, 10, 0x03, 0x20}},
      {{11, true, 63, 0xffff}, {11, 0xbf, 0xff, 0xff}},
      {{0, false, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : kCases) {
    std::vector<uint8_t> payload;
    ASSERT_TRUE(WriteDtmfEvent(c.event, &payload));
    EXPECT_EQ(c.bytes, payload);
    DtmfEvent out;
    ASSERT_TRUE(ParseDtmfEvent(payload.data(), payload.size(), &out));
    EXPECT_EQ(c.event.event, out.event);
    EXPECT_EQ(c.event.end, out.end);
    EXPECT_EQ(c.event.volume, out.volume);
    EXPECT_EQ(c.event.duration, out.duration);
  }
  std::vector<uint8_t> payload;
  // Volume has six bits, so 64 is the first value that does not fit.
  EXPECT_FALSE(WriteDtmfEvent({1, false, 64, 0}, &payload));
  DtmfEvent out;
  const uint8_t five[5] = {};
  // The size has to match exactly: the same zero bytes parse at length 4 but not at 0 or 5.
  EXPECT_FALSE(ParseDtmfEvent(five, 0, &out));
  EXPECT_FALSE(ParseDtmfEvent(five, 5, &out));
  EXPECT_TRUE(ParseDtmfEvent(five, 4, &out));
}

TEST(DtmfEventTest, KeypadFrequenciesAndTone) {
  struct Case {
    uint8_t event;
    int low, high;
  } kCases[] = {{1, 697, 1209},  {0, 941, 1336},  {10, 941, 1209},
                {11, 941, 1477}, {15, 941, 1633}, {9, 852, 1477}};
  for (const Case& c : kCases) {
    int low = 0, high = 0;
    ASSERT_TRUE(DtmfFrequencies(c.event, &low, &high));
    EXPECT_EQ(c.low, low);
    EXPECT_EQ(c.high, high);
  }
  int low, high;
  EXPECT_FALSE(DtmfFrequencies(16, &low, &high));

  DtmfToneGenerator generator(8000);
  EXPECT_FALSE(generator.Start(16, 10));
  ASSERT_TRUE(generator.Start(5, 6));
  std::vector<int16_t> pcm;
  generator.Generate(8000, &pcm);
  // Two equal tones at half amplitude each sum to -6 dB + 3 dB below one.
  EXPECT_NEAR(-9.0, test::LevelDbfs(pcm, 1), 0.5);
}

}  // namespace
}  // namespace jrtc
