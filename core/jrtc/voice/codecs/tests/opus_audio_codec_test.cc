/*
 * Checks which settings the Opus wrappers refuse, then sends tones through an encoder and decoder
 * pair at 48 kHz to see how a loss is concealed and how long a decoded packet is.
 */
#include "core/jrtc/voice/codecs/opus_audio_codec.h"

#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(OpusAudioCodecTest, RefusesSettingsLibopusCannotTake) {
  EXPECT_EQ(nullptr, OpusAudioEncoder::Create(3, 20, 32000));
  EXPECT_EQ(nullptr, OpusAudioEncoder::Create(1, 30, 32000));
  EXPECT_EQ(nullptr, OpusAudioDecoder::Create(0));
}

TEST(OpusAudioCodecTest, ConcealmentContinuesTheTone) {
  auto encoder = OpusAudioEncoder::Create(1, 20, 32000);
  auto decoder = OpusAudioDecoder::Create(1);
  ASSERT_TRUE(encoder && decoder);
  std::vector<uint8_t> payload;
  std::vector<int16_t> pcm;
  for (size_t p = 0; p < 20; ++p) {
    // Starting each 20 ms frame at p * 960 keeps the sine's phase unbroken across calls. Without
    // it the codec would see a jump at frame borders wherever a frame did not hold whole periods.
    const auto tone = test::MakeTone(1000, -20, 48000, 1, 960, p * 960);
    ASSERT_TRUE(encoder->Encode(tone.data(), &payload));
    ASSERT_TRUE(decoder->Decode(payload.data(), payload.size(), &pcm));
  }
  std::vector<int16_t> concealed;
  decoder->Conceal(960, &concealed);
  ASSERT_EQ(960u, concealed.size());
  // The first concealed frame carries on at nearly the same level.
  EXPECT_NEAR(-20.0, test::LevelDbfs(concealed, 1), 3.0);
  EXPECT_NEAR(1000.0, test::ToneFrequency(concealed, 1, 48000), 20.0);
}

TEST(OpusAudioCodecTest, DecodesAtTheLengthThePacketSays) {
  auto encoder = OpusAudioEncoder::Create(2, 60, 64000);
  auto decoder = OpusAudioDecoder::Create(2);
  ASSERT_TRUE(encoder && decoder);
  const auto tone = test::MakeTone(500, -10, 48000, 2, 2880);
  std::vector<uint8_t> payload;
  ASSERT_TRUE(encoder->Encode(tone.data(), &payload));
  std::vector<int16_t> pcm;
  ASSERT_TRUE(decoder->Decode(payload.data(), payload.size(), &pcm));
  // 60 ms at 48 kHz is 2880 frames. The decoder was created with a channel count alone, so it has
  // to learn the length from the packet.
  EXPECT_EQ(2880u * 2, pcm.size());
}

}  // namespace
}  // namespace jrtc
