/*
 * Feeds packets from a real encoder to VideoFrameAssembler and checks which frames come out, when
 * key frames are requested and which packets are refused. A harness records the assembler's
 * callbacks, while a manual clock lets the tests age a gap without waiting. The tests cover
 * reordering and duplicates, loss and recovery, bad or late packets, the buffer limits, and a
 * sender whose sequence numbers jump back. Order matters within each test, because the assembler
 * keeps its state from one packet to the next.
 */
#include "core/jrtc/rtp_video/video_frame_assembler.h"

#include <algorithm>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/rtp_video/tests/support/stream_sender.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

struct Delivered {
  uint32_t timestamp;
  bool key;
  bool after_loss;
  size_t size;
};

// Records what the assembler reports so that tests can compare it afterwards. The callbacks
// capture `this`, so a harness has to stay where it was built.
class AssemblerHarness {
 public:
  explicit AssemblerHarness(VideoFrameAssembler::Limits limits = {})
      : assembler_(
            &clock_,
            [this](const EncodedImage& image, bool after_loss) {
              frames.push_back({image.rtp_timestamp(), image.is_key_frame(),
                                after_loss, image.size()});
            },
            [this] { ++key_requests; },
            limits) {}

  bool Insert(const VideoRtpPacket& packet, int codec = kVideoCodecH264) {
    return assembler_.InsertPacket(packet.packet.data(), packet.packet.size(),
                                   codec);
  }

  // Declared ahead of the assembler, as are the fields its callbacks write: members are built in
  // this order and destroyed in reverse, so they exist for the assembler's whole life.
  base::SimpleTestTickClock clock_;
  std::vector<Delivered> frames;
  int key_requests = 0;
  VideoFrameAssembler assembler_;
};

// One sender encodes the whole run, so the frames form a single stream. No key frame is asked for;
// the tests expect only frame 0 to be one.
std::vector<std::vector<VideoRtpPacket>> EncodeFrames(int codec,
                                                      int count,
                                                      int width = 320,
                                                      int height = 240) {
  testing::StreamSender sender(codec, width, height, 600, 1000);
  std::vector<std::vector<VideoRtpPacket>> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(sender.SendFrame(i, false));
  return frames;
}

// Reads the timestamp from the packet itself, so the expected values don't depend on how the
// packetizer derives them.
uint32_t TimestampOf(const VideoRtpPacket& packet) {
  RtpHeader header;
  ParseRtpHeader(packet.packet.data(), packet.packet.size(), &header);
  return header.timestamp;
}

constexpr int kCodecs[] = {kVideoCodecH264, kVideoCodecVP8};

TEST(VideoFrameAssemblerTest, InOrderAndReorderedPacketsGiveEveryFrame) {
  for (int codec : kCodecs) {
    SCOPED_TRACE(codec);
    const auto frames = EncodeFrames(codec, 12);
    std::vector<VideoRtpPacket> flat;
    for (const auto& frame : frames)
      flat.insert(flat.end(), frame.begin(), frame.end());
    // With one packet per frame, reordering would only swap whole frames and never test joining
    // one from shuffled parts.
    ASSERT_GT(flat.size(), frames.size());  // the key frame spans packets

    struct Case {
      const char* name;
      int block;  // packets reversed in blocks of this size
      bool duplicate;
    } kCases[] = {{"in order", 1, false},
                  {"reversed in threes", 3, false},
                  {"reversed in sevens", 7, false},
                  {"every packet twice", 1, true}};
    for (const Case& c : kCases) {
      SCOPED_TRACE(c.name);
      AssemblerHarness harness;
      std::vector<VideoRtpPacket> order = flat;
      // Blocks of 3 turn 0 1 2 3 4 into 2 1 0 4 3; the min clips the last, shorter block. A block
      // of 1 leaves the order unchanged.
      for (size_t i = 0; i < order.size(); i += c.block)
        std::reverse(order.begin() + i,
                     order.begin() + std::min(order.size(), i + c.block));
      int rejected = 0;
      for (const auto& packet : order) {
        harness.Insert(packet, codec);
        // The second insert happens only in the duplicate case, straight after the first, and must
        // be refused whether or not the first copy completed its frame.
        if (c.duplicate && !harness.Insert(packet, codec))
          ++rejected;
      }
      ASSERT_EQ(harness.frames.size(), frames.size());
      for (size_t i = 0; i < frames.size(); ++i) {
        // Frames must leave in sending order, however their packets arrived.
        EXPECT_EQ(harness.frames[i].timestamp, TimestampOf(frames[i][0]));
        EXPECT_EQ(harness.frames[i].key, i == 0);
        EXPECT_FALSE(harness.frames[i].after_loss);
      }
      EXPECT_EQ(harness.key_requests, 0);
      if (c.duplicate) {
        EXPECT_EQ(rejected, static_cast<int>(order.size()));
      }
      EXPECT_EQ(harness.assembler_.buffered_packets(), 0u);
    }
  }
}

TEST(VideoFrameAssemblerTest, LossAsksForAKeyFrameAndDropsUntilOne) {
  for (int codec : kCodecs) {
    SCOPED_TRACE(codec);
    // The same sender serves the whole test, so the encoder keeps producing deltas and the
    // discarded packets of frame 4 leave a real hole in the stream.
    testing::StreamSender sender(codec, 320, 240, 600, 1000);
    AssemblerHarness harness;
    for (int i = 0; i < 4; ++i)
      for (const auto& packet : sender.SendFrame(i, false))
        harness.Insert(packet, codec);
    ASSERT_EQ(harness.frames.size(), 4u);
    // Frame 4 loses its only packet; frames 5 and 6 arrive whole.
    sender.SendFrame(4, false);
    for (int i = 5; i < 7; ++i)
      for (const auto& packet : sender.SendFrame(i, false))
        harness.Insert(packet, codec);
    EXPECT_EQ(harness.frames.size(), 4u);  // held while the gap may fill
    EXPECT_EQ(harness.key_requests, 0);
    harness.clock_.Advance(base::TimeDelta::FromMilliseconds(200));
    // Moving the clock runs nothing by itself; inserting frame 7 gives the assembler the chance to
    // find that the gap has grown too old.
    for (const auto& packet : sender.SendFrame(7, false))
      harness.Insert(packet, codec);
    EXPECT_EQ(harness.key_requests, 1);
    EXPECT_EQ(harness.frames.size(), 4u);  // deltas after a loss are useless
    // Still waiting: a repeat request only after the interval.
    for (const auto& packet : sender.SendFrame(8, false))
      harness.Insert(packet, codec);
    EXPECT_EQ(harness.key_requests, 1);
    // No time passed between frames 7 and 8, hence no second request there. This step puts 600 ms
    // between the first request and frame 9.
    harness.clock_.Advance(base::TimeDelta::FromMilliseconds(600));
    for (const auto& packet : sender.SendFrame(9, false))
      harness.Insert(packet, codec);
    EXPECT_EQ(harness.key_requests, 2);
    // The key frame brings the stream back.
    for (const auto& packet : sender.SendFrame(10, true))
      harness.Insert(packet, codec);
    for (const auto& packet : sender.SendFrame(11, false))
      harness.Insert(packet, codec);
    // Four frames from before the loss plus pictures 10 and 11, so index 4 is the requested key
    // frame and index 5 the delta after it.
    ASSERT_EQ(harness.frames.size(), 6u);
    EXPECT_TRUE(harness.frames[4].key);
    EXPECT_TRUE(harness.frames[4].after_loss);
    // Only the first frame after the gap carries the flag; the next one follows on without a
    // break.
    EXPECT_FALSE(harness.frames[5].after_loss);
    EXPECT_GE(harness.assembler_.stats().frames_dropped, 1);
    EXPECT_EQ(harness.assembler_.buffered_packets(), 0u);
  }
}

TEST(VideoFrameAssemblerTest, LateAndMalformedPacketsAreRejected) {
  const auto frames = EncodeFrames(kVideoCodecH264, 3);
  AssemblerHarness harness;
  for (const auto& frame : frames)
    for (const auto& packet : frame)
      EXPECT_TRUE(harness.Insert(packet));
  ASSERT_EQ(harness.frames.size(), 3u);
  // A packet of a delivered frame comes again: too late.
  EXPECT_FALSE(harness.Insert(frames[1][0]));
  // Three bytes can't hold the fixed 12-byte RTP header.
  const uint8_t kShort[] = {0x80, 0x60, 0x00};
  EXPECT_FALSE(
      harness.assembler_.InsertPacket(kShort, sizeof(kShort), kVideoCodecH264));
  // A valid header whose payload is an interleaved-mode unit.
  uint8_t stap_b[16] = {0x80, 0xe6, 0x00, 0x10};
  // The first byte, 0x80, declares no CSRC entries or extension, so the payload starts at byte 12.
  // Type 25 there is a STAP-B.
  stap_b[12] = 25;
  EXPECT_FALSE(
      harness.assembler_.InsertPacket(stap_b, sizeof(stap_b), kVideoCodecH264));
  EXPECT_FALSE(harness.Insert(frames[2][0], kVideoCodecGeneric));
  // One each for the late packet, the short one, the STAP-B and the other codec; accepted packets
  // must not add to the count.
  EXPECT_EQ(harness.assembler_.stats().packets_rejected, 4);
}

TEST(VideoFrameAssemblerTest, HeldPacketsStayWithinTheLimits) {
  VideoFrameAssembler::Limits limits;
  limits.max_packets = 40;
  limits.max_bytes = 20000;
  AssemblerHarness harness(limits);
  const auto frames = EncodeFrames(kVideoCodecH264, 30, 640, 480);
  // The last packet of the key frame never comes, so nothing can leave.
  size_t most_packets = 0;
  size_t most_bytes = 0;
  for (size_t f = 0; f < frames.size(); ++f) {
    // Halfway through, the clock jumps, so the limits are checked both while the gap is fresh and
    // after it has aged.
    if (f == 15)
      harness.clock_.Advance(base::TimeDelta::FromMilliseconds(200));
    for (size_t p = 0; p < frames[f].size(); ++p) {
      if (f == 0 && p + 1 == frames[f].size())
        continue;
      harness.Insert(frames[f][p]);
      // The peak is taken after every insert, since a final count would miss a buffer that went
      // over its limit and shrank again.
      most_packets =
          std::max(most_packets, harness.assembler_.buffered_packets());
      most_bytes = std::max(most_bytes, harness.assembler_.buffered_bytes());
    }
  }
  EXPECT_LE(most_packets, limits.max_packets);
  EXPECT_LE(most_bytes, limits.max_bytes);
  // The stream has no second key frame, so nothing after the incomplete first one can be decoded
  // or delivered.
  EXPECT_TRUE(harness.frames.empty());
  EXPECT_GE(harness.key_requests, 1);
}

TEST(VideoFrameAssemblerTest, SenderStartingOverIsFollowed) {
  const auto frames = EncodeFrames(kVideoCodecH264, 2);
  // The same key frame sent again with its sequence numbers moved back.
  struct Case {
    const char* name;
    uint16_t behind;
    bool new_ssrc;
    // Counts the first delivery too: 2 means the resent key frame came out again, 1 that it was
    // dropped.
    size_t frames_after;
  } kCases[] = {
      // Far behind: the sender started over.
      {"far behind", 10000, false, 2u},
      // The same stream a little behind: late packets, dropped.
      {"same stream", 10, false, 1u},
      // A send stream made anew whose first number lands just behind.
      {"new stream", 10, true, 2u},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    AssemblerHarness harness;
    for (const auto& packet : frames[0])
      harness.Insert(packet);
    ASSERT_EQ(harness.frames.size(), 1u);
    for (auto packet : frames[0]) {
      uint8_t* bytes = packet.packet.MutableData();
      // Bytes 2 and 3 hold the sequence number, high byte first. The cast wraps it modulo 65536:
      // 100 moved back by 10000 becomes 55636.
      const uint16_t seq =
          static_cast<uint16_t>(((bytes[2] << 8) | bytes[3]) - c.behind);
      bytes[2] = static_cast<uint8_t>(seq >> 8);
      bytes[3] = static_cast<uint8_t>(seq);
      // The SSRC fills bytes 8 to 11, so changing one byte is enough to make it another stream.
      if (c.new_ssrc)
        bytes[8] ^= 0x5a;
      harness.Insert(packet);
    }
    ASSERT_EQ(harness.frames.size(), c.frames_after);
    EXPECT_TRUE(harness.frames.back().key);
  }
}

}  // namespace
}  // namespace jrtc
