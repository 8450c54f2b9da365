/*
 * Checks the byte layout of frame and voice bundles by building them from small packets, comparing
 * the bodies with hand-written bytes and splitting them again. Each packet is filled with one
 * repeated byte, so a mixed-up order or boundary shows in the comparison. Further cases cover the
 * limits of the queues, packets that are dropped, and damaged bodies, which have to give no
 * packets at all. Voice tests that depend on time use a clock that moves only when told to.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "meeting/conference/common/media_data/frame_bundler.h"
#include "meeting/conference/common/media_data/voice_bundler.h"

namespace conf {
namespace {

using Bytes = std::vector<uint8_t>;

// The defaults make a packet of a grouped kind that does not end its frame; voice tests leave them
// alone.
MediaPacket Packet(size_t size,
                   uint8_t fill,
                   int32_t kind = 2,
                   uint16_t number = 0,
                   bool end = false,
                   uint8_t tag = 0) {
  const Bytes bytes(size, fill);
  return CopyMediaPacket(bytes.data(), size, tag, end, kind, number);
}

// The block must not be null: a Take() that gave nothing has to be caught before this call.
Bytes BytesOf(const scoped_refptr<base::RefCountedMemory>& memory) {
  return Bytes(memory->front(), memory->front() + memory->size());
}

TEST(FrameBundleTest, GroupedFrameRoundTrip) {
  FrameBundler bundler;
  EXPECT_EQ(0, bundler.Add(Packet(3, 0xA1, 2, 7)));
  // Nothing can be taken while the frame still lacks its last packet; the packet stays queued.
  EXPECT_FALSE(bundler.Take());
  EXPECT_EQ(1, bundler.Add(Packet(5, 0xB2, 2, 8, true, 33)));
  EXPECT_EQ(33, bundler.last_tag());
  EXPECT_EQ(8, bundler.last_number());
  EXPECT_EQ(2, bundler.frame_kind().value());
  // A complete frame takes nothing more.
  EXPECT_EQ(-1, bundler.Add(Packet(1, 0, 2, 9, true)));
  auto body = bundler.Take();
  ASSERT_TRUE(body);
  // Big-endian fields: the count 2, then for each packet a 16-bit length, a 16-bit number and the
  // payload. 00 03 00 07 is length 3, number 7.
  const Bytes expected = {0x00, 0x02, 0x00, 0x03, 0x00, 0x07, 0xA1, 0xA1, 0xA1,
                          0x00, 0x05, 0x00, 0x08, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2};
  EXPECT_EQ(expected, BytesOf(body));
  EXPECT_EQ(0, bundler.total());

  // The number 99 must not show up in the result: grouped packets carry their own numbers, 7 and
  // 8, in the body. The tag is not in the body, so 33 comes from this call.
  auto packets = SplitFrameBundle(expected.size(), 2, 99, 33, expected.data());
  ASSERT_EQ(2u, packets.size());
  EXPECT_EQ(3u, packets[0].data.size());
  EXPECT_EQ(7, packets[0].number);
  EXPECT_FALSE(packets[0].frame_end);
  EXPECT_EQ(8, packets[1].number);
  EXPECT_TRUE(packets[1].frame_end);
  EXPECT_EQ(33, packets[1].tag);
  EXPECT_EQ(2, packets[1].kind);
  EXPECT_EQ(0xB2, packets[1].data[4]);
}

TEST(FrameBundleTest, SingleKindForwardsTheBufferWithoutCopy) {
  FrameBundler bundler;
  MediaPacket packet = Packet(40, 0x5C, 7, 3, true, 4);
  // Read before the move; the same address coming out of Take() proves that the bytes were not
  // copied.
  const uint8_t* bytes = packet.data.cdata();
  EXPECT_EQ(1, bundler.Add(std::move(packet)));
  auto body = bundler.Take();
  ASSERT_TRUE(body);
  EXPECT_EQ(bytes, body->front());
  EXPECT_EQ(40u, body->size());
  // A single-kind body is the bare payload without a header, so number 3 and tag 4 have to be
  // passed in.
  auto packets = SplitFrameBundle(body->size(), 7, 3, 4, body->front());
  ASSERT_EQ(1u, packets.size());
  EXPECT_TRUE(packets[0].frame_end);
  EXPECT_EQ(3, packets[0].number);
}

TEST(FrameBundleTest, KindChangeDropsTheUnfinishedFrame) {
  FrameBundler bundler;
  EXPECT_EQ(0, bundler.Add(Packet(10, 1, 1)));
  EXPECT_EQ(0, bundler.Add(Packet(10, 1, 1)));
  // Kind 3 arrives while two packets of kind 1 wait for their end. Both are dropped, and the new
  // packet alone forms a complete frame, so the body counts 1.
  EXPECT_EQ(1, bundler.Add(Packet(4, 2, 3, 5, true)));
  EXPECT_EQ(1u, bundler.queued());
  EXPECT_EQ(3, bundler.frame_kind().value());
  EXPECT_EQ(Bytes({0, 1, 0, 4, 0, 5, 2, 2, 2, 2}), BytesOf(bundler.Take()));
}

// A frame whose last packet never comes does not grow without end.
TEST(FrameBundleTest, UnfinishedFrameIsBounded) {
  FrameBundler bundler;
  // Goes ten packets past the limit. Each Add still answers 0, so the caller sees an unfinished
  // frame and not a refusal.
  for (size_t i = 0; i < FrameBundler::kMaxFramePackets + 10; ++i)
    ASSERT_EQ(0, bundler.Add(Packet(1, 0, 4)));
  EXPECT_LE(bundler.queued(), FrameBundler::kMaxFramePackets);
  // Too big for its 16-bit size field.
  EXPECT_EQ(-1, bundler.Add(Packet(70000, 0, 4)));
}

TEST(FrameBundleTest, MalformedBundlesGiveNothing) {
  // One bad field rejects the whole bundle, even if earlier packets are intact: the first body
  // holds two good packets but announces 3. The kind 17 body would be well formed as a grouped
  // frame and fails for its kind alone.
  struct Case {
    const char* name;
    int32_t kind;
    Bytes body;
  } kCases[] = {
      {"count 3, two packets", 2, {0, 3, 0, 1, 0, 1, 9, 0, 1, 0, 2, 8}},
      {"count 0", 1, {0, 0}},
      {"one byte", 1, {0}},
      {"length beyond the body", 4, {0, 1, 0, 9, 0, 1, 1, 2}},
      {"number cut off", 3, {0, 1, 0, 1, 0}},
      {"kind 17", 17, {0, 1, 0, 1, 0, 1, 5}},
      {"kind -1", -1, {1, 2, 3}},
  };
  for (const Case& c : kCases) {
    EXPECT_TRUE(
        SplitFrameBundle(c.body.size(), c.kind, 1, 1, c.body.data()).empty())
        << c.name;
  }
}

TEST(VoiceBundleTest, RoundTrip) {
  base::SimpleTestTickClock clock;
  // 60 ms of 20 ms packets is three packets, so the third Add reports a full bundle. The clock is
  // declared first so that it outlives the bundler.
  auto bundler = VoiceBundler::Create(20, 60, &clock);
  ASSERT_TRUE(bundler);
  EXPECT_FALSE(bundler->Add(Packet(10, 1)));
  EXPECT_FALSE(bundler->Add(Packet(12, 2)));
  EXPECT_TRUE(bundler->Add(Packet(11, 3)));
  auto body = bundler->Take();
  ASSERT_TRUE(body);
  // One count byte, three 2-byte lengths and 10 + 12 + 11 payload bytes make 40. The length fields
  // therefore start at 1, 1 + 2 + 10 = 13 and 13 + 2 + 12 = 27.
  ASSERT_EQ(40u, body->size());
  const Bytes bytes = BytesOf(body);
  EXPECT_EQ(3, bytes[0]);
  EXPECT_EQ(Bytes({0x00, 0x0A}), Bytes(bytes.begin() + 1, bytes.begin() + 3));
  EXPECT_EQ(Bytes({0x00, 0x0C}), Bytes(bytes.begin() + 13, bytes.begin() + 15));
  EXPECT_EQ(Bytes({0x00, 0x0B}), Bytes(bytes.begin() + 27, bytes.begin() + 29));
  EXPECT_FALSE(bundler->Take());

  // 60 is the length of the whole bundle in milliseconds; shared among three packets it gives each
  // the tag 20.
  auto packets = SplitVoiceBundle(bytes.data(), bytes.size(), 60);
  ASSERT_EQ(3u, packets.size());
  const size_t sizes[] = {10, 12, 11};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sizes[i], packets[i].data.size());
    EXPECT_EQ(20, packets[i].tag);
    EXPECT_TRUE(packets[i].frame_end);
    EXPECT_EQ(0, packets[i].kind);
    // The voice layout has no number field, so the splitter fills in this fixed value.
    EXPECT_EQ(0xFFFF, packets[i].number);
    EXPECT_EQ(i + 1, packets[i].data[0]);
  }
}

TEST(VoiceBundleTest, StalePacketsAreDropped) {
  base::SimpleTestTickClock clock;
  auto bundler = VoiceBundler::Create(20, 60, &clock);
  bundler->Add(Packet(10, 1));
  bundler->Add(Packet(10, 2));
  clock.Advance(base::TimeDelta::FromMilliseconds(600));
  // This would have been the third packet and filled the bundle, but the two before it are 600 ms
  // old and leave first.
  EXPECT_FALSE(bundler->Add(Packet(7, 3)));
  EXPECT_EQ(1u, bundler->queued());
  EXPECT_EQ(Bytes({1, 0, 7, 3, 3, 3, 3, 3, 3, 3}), BytesOf(bundler->Take()));
  // Just under the limit keeps them.
  bundler->Add(Packet(1, 1));
  clock.Advance(base::TimeDelta::FromMilliseconds(499));
  bundler->Add(Packet(1, 1));
  EXPECT_EQ(2u, bundler->queued());
}

TEST(VoiceBundleTest, TheOldestPacketsCanLeaveAlone) {
  base::SimpleTestTickClock clock;
  // Room for 120 / 20 = 6 packets, so the five added here never fill the bundle.
  auto bundler = VoiceBundler::Create(20, 120, &clock);
  for (uint8_t i = 1; i <= 4; ++i)
    bundler->Add(Packet(2, i));
  EXPECT_EQ(Bytes({3, 0, 2, 1, 1, 0, 2, 2, 2, 0, 2, 3, 3}),
            BytesOf(bundler->TakeOldest(3)));
  EXPECT_EQ(1u, bundler->queued());
  // Asking for none gives null, not a bundle with count 0, which the splitter would refuse.
  EXPECT_FALSE(bundler->TakeOldest(0));
  bundler->Add(Packet(1, 5));
  // More than are queued: all of them.
  EXPECT_EQ(Bytes({2, 0, 2, 4, 4, 0, 1, 5}), BytesOf(bundler->TakeOldest(9)));
  EXPECT_EQ(0u, bundler->queued());
  EXPECT_FALSE(bundler->TakeOldest(1));
  EXPECT_FALSE(bundler->Take());
}

TEST(VoiceBundleTest, RefusedSettingsAndBounds) {
  EXPECT_FALSE(VoiceBundler::Create(0, 60));
  EXPECT_FALSE(VoiceBundler::Create(-20, 60));
  EXPECT_FALSE(VoiceBundler::Create(20, -1));
  // 100000 / 20 would be 5000 packets, more than the one-byte count can hold, so the bundler has
  // to report full at 255.
  auto bundler = VoiceBundler::Create(20, 100000);
  ASSERT_TRUE(bundler);
  for (size_t i = 0; i + 1 < VoiceBundler::kMaxPackets; ++i)
    ASSERT_FALSE(bundler->Add(Packet(1, 0)));
  EXPECT_TRUE(bundler->Add(Packet(1, 0)));  // the count byte is full
  // Still reports full, but the queue does not grow past the limit.
  EXPECT_TRUE(bundler->Add(Packet(1, 0)));
  EXPECT_EQ(VoiceBundler::kMaxPackets, bundler->queued());
  auto body = bundler->Take();
  EXPECT_EQ(255, body->front()[0]);
  // Each packet takes two length bytes and one payload byte: 1 + 255 * 3 = 766.
  EXPECT_EQ(1 + 255 * 3u, body->size());
}

TEST(VoiceBundleTest, MalformedBundlesGiveNothing) {
  struct Case {
    const char* name;
    Bytes body;
  } kCases[] = {
      {"empty", {}},
      {"count 0", {0, 0, 1, 5}},
      {"length cut off", {1, 0}},
      {"length beyond the body", {1, 0, 3, 1, 2}},
      {"second packet missing", {2, 0, 1, 9}},
  };
  for (const Case& c : kCases) {
    EXPECT_TRUE(SplitVoiceBundle(c.body.data(), c.body.size(), 60).empty())
        << c.name;
  }
  // A null body is refused whatever size is claimed for it.
  EXPECT_TRUE(SplitVoiceBundle(nullptr, 4, 60).empty());
}

}  // namespace
}  // namespace conf
