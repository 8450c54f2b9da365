/*
 * Feeds payloads to the packetizer and parses the packets back, checking that numbers, timestamps
 * and markers stay right across wraparound and skipped audio, and that a refused payload leaves
 * the counters where they were.
 */
#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"

#include "core/jrtc/rtp/rtp_header.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(AudioRtpPacketizerTest, NumbersPacketsAndMarksTalkSpurts) {
  // Both counters start one step short of wrapping: 65535 + 1 gives 0, and 0xfffffc40 is 2^32 -
  // 960, so the second packet's timestamp is 0.
  AudioRtpPacketizer packetizer(0xabcdef01u, 65535, 0xfffffc40u);
  const uint8_t payload[3] = {7, 8, 9};
  struct Step {
    bool skip_before;
    uint16_t sequence_number;
    uint32_t timestamp;
    bool marker;
  } kSteps[] = {
      {false, 65535, 0xfffffc40u, true},
      {false, 0, 0xffffffffu + 1u - 0x3c0u + 960u, false},
      {true, 1, 960u * 2, true},
      {false, 2, 960u * 3, false},
  };
  for (const Step& step : kSteps) {
    // Skipping moves the timestamp from 960 to 1920 and sets the next marker, but uses up no
    // sequence number.
    if (step.skip_before)
      packetizer.Skip(960);
    std::vector<uint8_t> packet;
    ASSERT_TRUE(packetizer.Packetize(111, payload, 3, 960, &packet));
    RtpHeader header;
    ASSERT_EQ(RtpParseResult::kOk,
              ParseRtpHeader(packet.data(), packet.size(), &header));
    EXPECT_EQ(step.sequence_number, header.sequence_number);
    EXPECT_EQ(step.timestamp, header.timestamp);
    EXPECT_EQ(step.marker, header.marker);
    EXPECT_EQ(111, header.payload_type);
    EXPECT_EQ(0xabcdef01u, header.ssrc);
    ASSERT_EQ(15u, packet.size());
    EXPECT_EQ(9, packet[14]);
  }
}

TEST(AudioRtpPacketizerTest, RefusesOversizedPayloads) {
  AudioRtpPacketizer packetizer(1, 10, 0);
  std::vector<uint8_t> payload(kMaxAudioRtpPayloadSize + 1);
  std::vector<uint8_t> packet;
  EXPECT_FALSE(
      packetizer.Packetize(0, payload.data(), payload.size(), 160, &packet));
  // Payload types have seven bits, so 128 is the first one out of range.
  EXPECT_FALSE(packetizer.Packetize(128, payload.data(), 1, 160, &packet));
  EXPECT_EQ(10, packetizer.next_sequence_number());
  EXPECT_EQ(0u, packetizer.next_timestamp());
}

}  // namespace
}  // namespace jrtc
