/*
 * Checks that the comfort noise payload survives writing and parsing, and that malformed payloads
 * are refused. It then follows a tone through level measurement, Update() and Generate(), and
 * checks what a generator gives before its first Update().
 */
#include "core/jrtc/voice/codecs/comfort_noise.h"

#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(ComfortNoiseTest, PayloadRoundTripsAndRejectsBadInput) {
  ComfortNoiseParameters in;
  in.level = 60;
  in.reflection_coefficients = {1, 2, 3};
  const auto payload = WriteComfortNoisePayload(in);
  // One level byte plus one byte for each of the three coefficients.
  ASSERT_EQ(4u, payload.size());
  ComfortNoiseParameters out;
  ASSERT_TRUE(ParseComfortNoisePayload(payload.data(), payload.size(), &out));
  EXPECT_EQ(60, out.level);
  EXPECT_EQ(in.reflection_coefficients, out.reflection_coefficients);

  // The level has to fit in seven bits, so 127 passes and 128 does not; an empty payload lacks
  // even the level. Sixteen bytes are accepted and seventeen are not, which pins the upper size
  // limit.
  struct Case {
    std::vector<uint8_t> payload;
    bool ok;
  } kCases[] = {
      {{}, false},
      {{128}, false},
      {{127}, true},
      {std::vector<uint8_t>(16, 1), true},
      {std::vector<uint8_t>(17, 1), false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.ok, ParseComfortNoisePayload(c.payload.data(), c.payload.size(),
                                             &out))
        << c.payload.size();
  }
}

TEST(ComfortNoiseTest, GeneratedNoiseHasTheMeasuredLevel) {
  for (double dbfs : {-30.0, -50.0}) {
    const auto tone = test::MakeTone(300, dbfs, 8000, 1, 8000);
    ComfortNoiseParameters parameters;
    parameters.level = ComfortNoiseLevel(tone.data(), tone.size());
    ComfortNoiseGenerator generator;
    generator.Update(parameters);
    std::vector<int16_t> noise;
    generator.Generate(8000, 1, &noise);
    // dBov counts from the RMS of a full-scale square; a sine's RMS is 3 dB
    // below that, so both measure alike in dBov.
    EXPECT_NEAR(test::LevelDbfs(tone, 1), test::LevelDbfs(noise, 1), 1.0);
  }
  ComfortNoiseGenerator silent;
  std::vector<int16_t> noise;
  // No Update() came first, so the 100 frames of 2 channels are 200 zero samples.
  silent.Generate(100, 2, &noise);
  EXPECT_EQ(std::vector<int16_t>(200, 0), noise);
  EXPECT_EQ(kComfortNoiseSilentLevel, ComfortNoiseLevel(noise.data(), 200));
}

}  // namespace
}  // namespace jrtc
