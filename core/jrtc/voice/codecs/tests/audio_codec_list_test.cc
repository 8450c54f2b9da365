/*
 * Checks the codec list and the encoders and decoders created from it. The first tests pin the
 * list's order, its lookups and the combinations it must refuse. The later ones drive real codecs
 * through the common interfaces: a tone must come back with its level and pitch, and malformed
 * payloads must fail with empty output.
 */
#include "core/jrtc/voice/codecs/audio_codec_list.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/jrtc/voice/codecs/audio_codec_names.h"
#include "core/jrtc/voice/codecs/tests/support/tone.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

// The comparison includes order, so adding or moving a codec means updating this list.
TEST(AudioCodecListTest, ListsSpeechCodecsThenCnAndDtmf) {
  std::vector<std::string> names;
  for (const CodecInst& inst : SupportedAudioCodecs())
    names.push_back(CodecInstName(inst));
  const std::vector<std::string> expected = {
      "opus", "speex", "L16", "G722", "PCMU", "PCMA", "CN", "telephone-event"};
  EXPECT_EQ(expected, names);
}

TEST(AudioCodecListTest, IsacAndIlbcAreNotOffered) {
  for (const char* name : {IsacCodecName(), IlbcCodecName()}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindAudioCodec(name).has_value());
    CodecInst inst = EmptyCodecInst();
    SetCodecInstName(&inst, name);
    // The remaining fields are filled in so that the instance is not just an empty one with a
    // name.
    inst.plfreq = 16000;
    inst.channels = 1;
    inst.num_packet_times = 1;
    inst.packet_times[0] = 30;
    EXPECT_EQ(nullptr, CreateAudioEncoder(inst, 30));
    EXPECT_EQ(nullptr, CreateAudioDecoder(inst));
  }
}

TEST(AudioCodecListTest, LookupsAndRefusals) {
  // The list spells it "opus", so this shows that lookup ignores case. The assertion comes first
  // because the next line dereferences the result.
  ASSERT_TRUE(FindAudioCodec("OPUS").has_value());
  EXPECT_EQ(111, FindAudioCodec("OPUS")->pltype);
  EXPECT_EQ("PCMA", CodecInstName(*FindAudioCodecByPayloadType(8)));
  EXPECT_FALSE(FindAudioCodecByPayloadType(55).has_value());

  const CodecInst opus = *FindAudioCodec(OpusCodecName());
  EXPECT_EQ(nullptr, CreateAudioEncoder(opus, 30)) << "30 ms is not listed";
  EXPECT_NE(nullptr, CreateAudioEncoder(opus, 60));
  // Comfort noise and telephone events are listed for negotiation but are not speech, so no
  // decoder may be created for them.
  for (const char* name : {CnCodecName(), DtmfCodecName()}) {
    const CodecInst inst = *FindAudioCodec(name);
    EXPECT_FALSE(IsSpeechCodec(inst));
    EXPECT_EQ(nullptr, CreateAudioDecoder(inst));
  }
}

TEST(AudioCodecListTest, CodecInstNameIsCutAndRead) {
  CodecInst inst = EmptyCodecInst();
  // Forty characters are cut to 31, leaving the last of the 32 bytes for the terminator.
  SetCodecInstName(&inst, std::string(40, 'x'));
  EXPECT_EQ(std::string(31, 'x'), CodecInstName(inst));
  // A full field without a terminator must be read up to its size and no further, hence 32
  // characters.
  std::memset(inst.plname, 'y', sizeof(inst.plname));  // no NUL at all
  EXPECT_EQ(std::string(32, 'y'), CodecInstName(inst));
}

// Every speech codec carries a tone through encode and decode with its
// frequency and level.
TEST(AudioCodecListTest, ToneSurvivesEveryCodec) {
  struct Case {
    const char* name;
    // Tolerances follow the codec: L16 is lossless and gets 0.01 dB, while Speex, which models
    // speech, gets 2 dB.
    int packet_ms;
    double hz;
    double level_tolerance_db;
  } kCases[] = {
      {"opus", 20, 1000, 1.0}, {"opus", 10, 1000, 1.0}, {"opus", 60, 440, 1.0},
      {"speex", 20, 440, 2.0}, {"speex", 40, 440, 2.0}, {"L16", 10, 1000, 0.01},
      {"L16", 30, 1000, 0.01}, {"G722", 20, 1000, 0.5}, {"PCMU", 20, 1000, 0.3},
      {"PCMA", 40, 1000, 0.3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.packet_ms));
    const CodecInst inst = *FindAudioCodec(c.name);
    auto encoder = CreateAudioEncoder(inst, c.packet_ms);
    auto decoder = CreateAudioDecoder(inst);
    ASSERT_NE(nullptr, encoder);
    ASSERT_NE(nullptr, decoder);
    ASSERT_EQ(inst.plfreq, encoder->SampleRateHz());
    const size_t channels = encoder->NumChannels();
    const size_t frame = encoder->FrameSamplesPerChannel();
    std::vector<int16_t> decoded_all;
    std::vector<uint8_t> payload;
    std::vector<int16_t> decoded;
    // About 600 ms in total, for example 30 packets of 20 ms or 10 of 60 ms.
    const size_t packets = 600 / c.packet_ms;
    for (size_t p = 0; p < packets; ++p) {
      // The last argument is the start position, so the tone runs on across packets; restarting it
      // each time would add phase jumps and blur the measured frequency.
      const auto pcm = test::MakeTone(c.hz, -20, encoder->SampleRateHz(),
                                      channels, frame, p * frame);
      ASSERT_TRUE(encoder->Encode(pcm.data(), &payload));
      ASSERT_FALSE(payload.empty());
      ASSERT_TRUE(decoder->Decode(payload.data(), payload.size(), &decoded));
      // Checked per packet, so a codec that holds back or merges output fails here rather than in
      // the averages below.
      ASSERT_EQ(frame * decoder->NumChannels(), decoded.size());
      decoded_all.insert(decoded_all.end(), decoded.begin(), decoded.end());
    }
    // Skip the codecs' start-up.
    const std::vector<int16_t> settled(
        decoded_all.begin() +
            static_cast<std::ptrdiff_t>(decoded_all.size() / 3),
        decoded_all.end());
    EXPECT_NEAR(-20.0, test::LevelDbfs(settled, decoder->NumChannels()),
                c.level_tolerance_db);
    // One percent either way: 990 to 1010 Hz for a 1000 Hz tone.
    EXPECT_NEAR(c.hz,
                test::ToneFrequency(settled, decoder->NumChannels(),
                                    decoder->SampleRateHz()),
                c.hz * 0.01);
  }
}

// Covers empty payloads, an L16 payload of odd length and a G.722 payload above the 16384-byte
// limit, which are refused by the wrappers' own size checks.
TEST(AudioCodecListTest, DecodersRejectGarbage) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
  } kCases[] = {
      {"opus", {}},  {"L16", {1, 2, 3}},
      {"PCMU", {}},  {"G722", std::vector<uint8_t>(20000, 1)},
      {"speex", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto decoder = CreateAudioDecoder(*FindAudioCodec(c.name));
    ASSERT_NE(nullptr, decoder);
    // Starts non-empty so that the last check proves Decode cleared it on failure.
    std::vector<int16_t> pcm = {1, 2};
    EXPECT_FALSE(decoder->Decode(c.payload.data(), c.payload.size(), &pcm));
    EXPECT_TRUE(pcm.empty());
  }
}

}  // namespace
}  // namespace jrtc
