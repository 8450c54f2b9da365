#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/media_data/voice_packet.h"
#include "meeting/conference/common/media_data/voice_receive_buffer.h"
#include "meeting/conference/common/media_data/voice_redundancy_encoder.h"

namespace conf {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Payload(size_t size, uint8_t seed) {
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<uint8_t>(seed * 31 + i * 7 + 1);
  return bytes;
}

Bytes Plain(uint32_t sequence, const Bytes& payload, int a = 3, int b = 1) {
  Bytes packet(kVoicePacketMaxSize);
  size_t size = 0;
  EXPECT_TRUE(BuildPlainVoicePacket(sequence, a, b, payload.data(),
                                    payload.size(), packet.data(), &size));
  packet.resize(size);
  return packet;
}

// The sender's packets of a run of payloads: plain[n], and redundant[n]
// (empty for the first packet, which has no predecessor).
struct Stream {
  std::vector<Bytes> payloads;
  std::vector<Bytes> plain;
  std::vector<Bytes> redundant;
};

Stream MakeStream(int count, std::mt19937* random, size_t max_size = 200) {
  Stream stream;
  VoiceRedundancyEncoder encoder;
  for (int n = 0; n < count; ++n) {
    Bytes payload(1 + (*random)() % max_size);
    for (uint8_t& byte : payload)
      byte = static_cast<uint8_t>((*random)());
    const int a = n % 16;
    stream.plain.push_back(Plain(n, payload, a, n % 4));
    encoder.set_sequence_number(n);
    Bytes red(kVoicePacketMaxSize);
    size_t size = 0;
    if (encoder.Encode(a, n % 4, payload.data(), payload.size(), red.data(),
                       &size)) {
      red.resize(size);
    } else {
      red.clear();
    }
    stream.redundant.push_back(red);
    stream.payloads.push_back(payload);
  }
  return stream;
}

TEST(VoiceRedundancyEncoderTest, PairsAndLengths) {
  VoiceRedundancyEncoder encoder;
  uint8_t out[kVoicePacketMaxSize];
  size_t size = 0;
  const Bytes first = Payload(10, 1);
  const Bytes second = Payload(6, 2);
  EXPECT_FALSE(encoder.Encode(5, 2, first.data(), first.size(), out, &size));
  encoder.set_sequence_number(41);
  ASSERT_TRUE(encoder.Encode(9, 1, second.data(), second.size(), out, &size));
  ASSERT_EQ(8u + 10u, size);
  EXPECT_EQ(41u, ReadVoiceWord(out));
  const uint32_t header = ReadVoiceWord(out + 4);
  EXPECT_EQ(6u, header & 0x3FF);
  EXPECT_EQ(10u, (header >> 10) & 0x3FF);
  EXPECT_TRUE(header & kVoiceRedundancyBit);
  EXPECT_EQ(1u, (header >> 21) & 3);
  EXPECT_EQ(0u, (header >> 23) & 1);
  EXPECT_EQ(9u, (header >> 24) & 0xF);
  EXPECT_EQ(5u, header >> 28);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(first[i] ^ second[i], out[8 + i]);
  // The last four bytes are the longer payload's, unchanged.
  EXPECT_EQ(0, std::memcmp(out + 8 + 6, first.data() + 6, 4));

  // Over a packet's size: refused, nothing stored.
  const Bytes huge(kVoicePacketMaxSize + 1, 0);
  EXPECT_FALSE(encoder.Encode(0, 0, huge.data(), huge.size(), out, &size));
  const Bytes third = Payload(4, 3);
  ASSERT_TRUE(encoder.Encode(0, 0, third.data(), third.size(), out, &size));
  EXPECT_EQ(6u, (ReadVoiceWord(out + 4) >> 10) & 0x3FF);
}

// Audio above 1023 bytes would wrap the 10-bit length fields: such a
// packet gets no redundancy packet, neither as the new nor as the previous
// one, and a receiver never rebuilds a packet of the wrong length.
TEST(VoiceRedundancyEncoderTest, LongAudioHasNoRedundancy) {
  struct Case {
    size_t first;
    size_t second;
    bool produced;
  } kCases[] = {
      {1023, 1023, true},  {1024, 10, false}, {10, 1024, false},
      {1272, 1272, false}, {10, 1023, true},
  };
  for (const Case& c : kCases) {
    VoiceRedundancyEncoder encoder;
    uint8_t out[kVoicePacketMaxSize];
    size_t size = 0;
    const Bytes first = Payload(c.first, 1), second = Payload(c.second, 2);
    encoder.Encode(0, 0, first.data(), first.size(), out, &size);
    EXPECT_EQ(c.produced,
              encoder.Encode(0, 0, second.data(), second.size(), out, &size))
        << c.first << " " << c.second;
    if (c.produced) {
      EXPECT_EQ(8 + std::max(c.first, c.second), size);
    }
  }
}

TEST(VoiceReceiveBufferTest, RejectsBadInput) {
  VoiceReceiveBuffer buffer;
  VoiceFrame frames[10];
  const Bytes packet = Plain(1, Payload(5, 1));
  EXPECT_EQ(-1, buffer.Insert(packet.data(), 7, frames, 10));
  EXPECT_EQ(-1,
            buffer.Insert(packet.data(), kVoicePacketMaxSize + 1, frames, 10));
  EXPECT_EQ(-1, buffer.Insert(packet.data(), packet.size(), nullptr, 10));
  EXPECT_EQ(-1, buffer.Insert(packet.data(), packet.size(), frames, 9));
  ASSERT_EQ(1, buffer.Insert(packet.data(), packet.size(), frames, 10));
  EXPECT_EQ(5, frames[0].length);
  EXPECT_EQ(3, frames[0].a);
  EXPECT_EQ(1, frames[0].b);
  // The same sequence number again: rejected, nothing handed out.
  EXPECT_EQ(-1, buffer.Insert(packet.data(), packet.size(), frames, 10));

  // A redundancy packet whose size does not match its header.
  std::mt19937 random(1);
  Stream stream = MakeStream(3, &random);
  Bytes red = stream.redundant[2];
  red.push_back(0);
  EXPECT_EQ(-1, buffer.Insert(red.data(), red.size(), frames, 10));
}

TEST(VoiceReceiveBufferTest, RebuildsLostPackets) {
  std::mt19937 random(2);
  const Stream stream = MakeStream(5, &random);
  struct Step {
    const char* what;
    bool redundant;
    int sequence;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // The sequence numbers handed out by the last step, in order, with their
    // b: a rebuilt predecessor takes b of its own redundancy packet when that
    // came, else b of the packet it was rebuilt from (the pair's redundancy
    // packet carries only the newer packet's).
    std::vector<std::pair<int, int>> last_frames;
  } kCases[] = {
      {"plain n lost: n-1 and redundancy of n rebuild n",
       {{"", false, 1}, {"", true, 2}},
       {{2, 2}}},
      {"plain n-1 lost: plain n and redundancy of n rebuild n-1 first",
       {{"", false, 0}, {"", true, 2}, {"", false, 2}},
       {{1, 2}, {2, 2}}},
      {"redundancy before the plain packet: n-1 first, then n",
       {{"", true, 2}, {"", false, 2}},
       {{1, 2}, {2, 2}}},
      {"nothing to rebuild", {{"", false, 3}}, {{3, 3}}},
      {"n-1 rebuilt from n keeps b of its own redundancy; n-2 takes n-1's",
       {{"", true, 2}, {"", true, 3}, {"", false, 3}},
       {{1, 2}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    VoiceReceiveBuffer buffer;
    VoiceFrame frames[10];
    int count = 0;
    for (const Step& step : c.steps) {
      const Bytes& packet = step.redundant ? stream.redundant[step.sequence]
                                           : stream.plain[step.sequence];
      count = buffer.Insert(packet.data(), packet.size(), frames, 10);
      ASSERT_GE(count, 0);
    }
    ASSERT_EQ(static_cast<int>(c.last_frames.size()), count);
    for (int i = 0; i < count; ++i) {
      const int sequence = c.last_frames[i].first;
      const Bytes& expected = stream.payloads[sequence];
      EXPECT_EQ(0, frames[i].kind);
      EXPECT_EQ(sequence % 16, frames[i].a);
      EXPECT_EQ(c.last_frames[i].second, frames[i].b);
      ASSERT_EQ(static_cast<int>(expected.size()), frames[i].length);
      EXPECT_EQ(0,
                std::memcmp(expected.data(), frames[i].data, expected.size()));
    }
  }
}

// Both rebuilds are byte-exact whichever of the pair's payloads is longer.
TEST(VoiceReceiveBufferTest, RebuildsPairsOfUnequalLength) {
  struct Case {
    size_t previous_size;
    size_t size;
  } kCases[] = {{10, 30}, {30, 10}, {20, 20}, {1, 1023}, {1023, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.previous_size << " then " << c.size);
    const Bytes payloads[] = {Payload(5, 1), Payload(c.previous_size, 2),
                              Payload(c.size, 3)};
    Bytes plain[3], redundant[3];
    VoiceRedundancyEncoder encoder;
    for (int n = 0; n < 3; ++n) {
      plain[n] = Plain(n, payloads[n], n, 1);
      encoder.set_sequence_number(n);
      redundant[n].resize(kVoicePacketMaxSize);
      size_t size = 0;
      if (encoder.Encode(n, 1, payloads[n].data(), payloads[n].size(),
                         redundant[n].data(), &size)) {
        redundant[n].resize(size);
      } else {
        redundant[n].clear();
      }
    }
    ASSERT_FALSE(redundant[2].empty());
    auto expect_frame = [&](const VoiceFrame& frame, int sequence) {
      const Bytes& expected = payloads[sequence];
      ASSERT_EQ(static_cast<int>(expected.size()), frame.length);
      EXPECT_EQ(0, std::memcmp(expected.data(), frame.data, expected.size()));
    };
    VoiceFrame frames[10];
    {
      // The plain packet 2 lost: rebuilt from 1 and the pair's redundancy.
      VoiceReceiveBuffer buffer;
      ASSERT_EQ(1, buffer.Insert(plain[1].data(), plain[1].size(), frames, 10));
      ASSERT_EQ(1, buffer.Insert(redundant[2].data(), redundant[2].size(),
                                 frames, 10));
      expect_frame(frames[0], 2);
    }
    {
      // The plain packet 1 lost: rebuilt from 2 and the pair's redundancy.
      VoiceReceiveBuffer buffer;
      buffer.Insert(redundant[2].data(), redundant[2].size(), frames, 10);
      ASSERT_EQ(2, buffer.Insert(plain[2].data(), plain[2].size(), frames, 10));
      expect_frame(frames[0], 1);
      expect_frame(frames[1], 2);
    }
  }
}

TEST(VoiceReceiveBufferTest, WholePacketOutput) {
  std::mt19937 random(3);
  const Stream stream = MakeStream(3, &random);
  VoiceReceiveBuffer buffer(false);
  VoiceFrame frames[10];
  ASSERT_EQ(1, buffer.Insert(stream.plain[1].data(), stream.plain[1].size(),
                             frames, 10));
  EXPECT_EQ(static_cast<int>(stream.plain[1].size()), frames[0].length);
  // The plain packet 2 also yields its redundancy packet, rebuilt from 1.
  ASSERT_EQ(2, buffer.Insert(stream.plain[2].data(), stream.plain[2].size(),
                             frames, 10));
  EXPECT_EQ(0, frames[0].kind);
  EXPECT_EQ(1, frames[1].kind);
  ASSERT_EQ(static_cast<int>(stream.redundant[2].size()), frames[1].length);
  EXPECT_EQ(0, std::memcmp(stream.redundant[2].data(), frames[1].data,
                           stream.redundant[2].size()));
}

// Seeded loss of single plain packets: every lost packet whose neighbours
// arrived comes back byte-exact, and the loss window reports the loss of
// plain packets within a percent.
TEST(VoiceReceiveBufferTest, SeededLossIsRecoveredAndMeasured) {
  std::mt19937 random(10);
  const int kPackets = 20000;
  const Stream stream = MakeStream(kPackets, &random);
  std::bernoulli_distribution lose(0.10);
  std::vector<bool> lost(kPackets, false);
  for (int n = 1; n + 1 < kPackets; ++n) {
    // Single losses: never two neighbours.
    if (!lost[n - 1] && lose(random))
      lost[n] = true;
  }
  VoiceReceiveBuffer buffer;
  VoiceFrame frames[10];
  int eligible = 0, rebuilt = 0;
  std::vector<bool> delivered(kPackets, false);
  double worst = 0;
  int windows = 0;
  for (int n = 0; n < kPackets; ++n) {
    auto take = [&](const Bytes& packet, bool redundant) {
      const int count = buffer.Insert(packet.data(), packet.size(), frames, 10);
      // A redundancy packet that the buffer already built from its plain
      // packet and the predecessor counts as a duplicate.
      if (!redundant) {
        ASSERT_GE(count, 0);
      }
      for (int i = 0; i < count; ++i) {
        // Identify the frame by its payload.
        for (int m = std::max(0, n - 3); m <= n; ++m) {
          const Bytes& expected = stream.payloads[m];
          if (static_cast<size_t>(frames[i].length) == expected.size() &&
              std::memcmp(frames[i].data, expected.data(), expected.size()) ==
                  0) {
            delivered[m] = true;
          }
        }
      }
    };
    if (buffer.window_started() &&
        n - buffer.window_base() >= VoiceReceiveBuffer::kLossWindowSize &&
        !lost[n]) {
      // The window is about to restart: compare it with the truth.
      double ratio = 0;
      ASSERT_TRUE(buffer.LossRatio(&ratio));
      int truth = 0;
      const int base = buffer.window_base();
      const int span = buffer.highest() - base;
      for (int m = base; m < base + span; ++m)
        truth += lost[m];
      worst = std::max(worst, std::fabs(ratio - double(truth) / span));
      ++windows;
    }
    if (!lost[n])
      take(stream.plain[n], false);
    if (!stream.redundant[n].empty())
      take(stream.redundant[n], true);
  }
  for (int n = 1; n + 1 < kPackets; ++n) {
    if (lost[n] && !lost[n - 1] && !lost[n + 1]) {
      ++eligible;
      rebuilt += delivered[n];
    }
  }
  ASSERT_GT(eligible, 1000);
  EXPECT_GE(rebuilt, eligible * 99 / 100);
  EXPECT_GT(windows, 100);
  EXPECT_LE(worst, 0.01);
}

TEST(VoiceReceiveBufferTest, LossWindow) {
  VoiceReceiveBuffer buffer;
  double ratio = 1;
  EXPECT_FALSE(buffer.LossRatio(&ratio));
  buffer.RecordArrival(500);
  EXPECT_FALSE(buffer.LossRatio(&ratio));  // no span yet
  for (int n = 501; n <= 600; ++n) {
    if (n != 550)
      buffer.RecordArrival(n);
  }
  ASSERT_TRUE(buffer.LossRatio(&ratio));
  EXPECT_DOUBLE_EQ(0.01, ratio);
  buffer.RecordArrival(499);  // before the base: ignored
  ASSERT_TRUE(buffer.LossRatio(&ratio));
  EXPECT_DOUBLE_EQ(0.01, ratio);

  // 128 or more beyond the base ends the window; the next arrival starts a
  // new one.
  buffer.RecordArrival(628);
  EXPECT_FALSE(buffer.window_started());
  buffer.RecordArrival(700);
  EXPECT_TRUE(buffer.window_started());
  EXPECT_EQ(700, buffer.window_base());
  buffer.RecordArrival(704);
  ASSERT_TRUE(buffer.LossRatio(&ratio));
  EXPECT_DOUBLE_EQ(3.0 / 4.0, ratio);

  buffer.Reset();
  EXPECT_FALSE(buffer.LossRatio(&ratio));
}

}  // namespace
}  // namespace conf
