#include <cstring>
#include <vector>

#include "core/jrtc/rtp_video/h264_payload.h"
#include "core/jrtc/rtp_video/vp8_payload.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

std::vector<uint8_t> Nal(uint8_t header, size_t size, uint8_t fill) {
  std::vector<uint8_t> nal(size, fill);
  nal[0] = header;
  return nal;
}

std::vector<uint8_t> AnnexB(const std::vector<std::vector<uint8_t>>& nals) {
  std::vector<uint8_t> out;
  for (const auto& nal : nals) {
    out.insert(out.end(), {0, 0, 0, 1});
    out.insert(out.end(), nal.begin(), nal.end());
  }
  return out;
}

std::vector<uint8_t> Reassemble(
    const std::vector<std::vector<uint8_t>>& payloads,
    bool* key,
    bool* start) {
  std::vector<uint8_t> out;
  *key = false;
  for (size_t i = 0; i < payloads.size(); ++i) {
    auto parsed = DepacketizeH264(payloads[i].data(), payloads[i].size());
    EXPECT_TRUE(parsed) << i;
    if (!parsed)
      return {};
    if (i == 0)
      *start = parsed->frame_start;
    *key |= parsed->key_frame;
    out.insert(out.end(), parsed->bitstream.begin(), parsed->bitstream.end());
  }
  return out;
}

TEST(H264PayloadTest, PacketModesByNalSize) {
  const auto sps = Nal(0x67, 12, 0x42);
  const auto pps = Nal(0x68, 5, 0xce);
  const auto idr_small = Nal(0x65, 300, 0x88);
  const auto idr_large = Nal(0x65, 5000, 0x99);
  const auto slice = Nal(0x41, 900, 0x9a);
  struct Case {
    std::vector<std::vector<uint8_t>> nals;
    size_t max_payload;
    size_t packets;
    uint8_t first_type;  // of the first payload
    bool key;
  } kCases[] = {
      // SPS, PPS and a small IDR share one STAP-A.
      {{sps, pps, idr_small}, 1200, 1, 24, true},
      // A large IDR is fragmented in even FU-A pieces after the aggregate.
      {{sps, pps, idr_large}, 1200, 1 + 5, 24, true},
      // A single slice that fits goes alone.
      {{slice}, 1200, 1, 1, false},
      // A slice just over the limit becomes two fragments.
      {{slice}, 800, 2, 28, false},
  };
  for (const Case& c : kCases) {
    const auto stream = AnnexB(c.nals);
    const auto payloads =
        PacketizeH264(stream.data(), stream.size(), c.max_payload);
    ASSERT_EQ(payloads.size(), c.packets);
    EXPECT_EQ(payloads[0][0] & 0x1f, c.first_type);
    for (const auto& payload : payloads)
      EXPECT_LE(payload.size(), c.max_payload);
    bool key = false;
    bool start = false;
    EXPECT_EQ(Reassemble(payloads, &key, &start), stream);
    EXPECT_EQ(key, c.key);
  }
}

TEST(H264PayloadTest, FrameStartFromTheFirstSlice) {
  // first_mb_in_slice 0 has the top bit set; a later slice does not.
  const uint8_t kFirstSlice[] = {0x41, 0x9a, 0x01};
  const uint8_t kLaterSlice[] = {0x41, 0x2a, 0x01};
  EXPECT_TRUE(DepacketizeH264(kFirstSlice, sizeof(kFirstSlice))->frame_start);
  EXPECT_FALSE(DepacketizeH264(kLaterSlice, sizeof(kLaterSlice))->frame_start);
}

TEST(H264PayloadTest, MalformedPayloadsAreRefused) {
  struct Case {
    std::vector<uint8_t> payload;
  } kCases[] = {
      {{}},                         // empty
      {{0x80 | 0x01, 0x00}},        // forbidden bit
      {{24}},                       // aggregate without units
      {{24, 0x00}},                 // truncated length
      {{24, 0x00, 0x05, 0x65, 1}},  // unit longer than the payload
      {{24, 0x00, 0x00}},           // empty unit
      {{28, 0x85}},                 // fragment without body
      {{28, 0xc5, 0x01}},           // start and end in one fragment
      {{28, 0x80 | 24, 0x01}},      // fragment of an aggregate
      {{25, 0x00, 0x01}},           // STAP-B (interleaved)
      {{29, 0x85, 0x01}},           // FU-B
      {{0x00, 0x01}},               // NAL type 0
  };
  for (const Case& c : kCases)
    EXPECT_FALSE(DepacketizeH264(c.payload.data(), c.payload.size()))
        << ::testing::PrintToString(c.payload);
}

TEST(Vp8PayloadTest, RoundTripAndKeyFrameFlag) {
  std::vector<uint8_t> frame(3000);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = static_cast<uint8_t>(i * 7);
  frame[0] = 0x50;  // key frame tag (bit 0 clear)
  const auto payloads = PacketizeVp8(frame.data(), frame.size(), 0x1234, 1000);
  ASSERT_EQ(payloads.size(), 4u);
  std::vector<uint8_t> joined;
  for (size_t i = 0; i < payloads.size(); ++i) {
    EXPECT_LE(payloads[i].size(), 1000u);
    auto parsed = DepacketizeVp8(payloads[i].data(), payloads[i].size());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->frame_start, i == 0);
    EXPECT_EQ(parsed->key_frame, i == 0);
    // 15-bit picture id.
    EXPECT_EQ(((payloads[i][2] & 0x7f) << 8) | payloads[i][3], 0x1234);
    joined.insert(joined.end(), parsed->bitstream.begin(),
                  parsed->bitstream.end());
  }
  EXPECT_EQ(joined, frame);
  frame[0] = 0x51;  // delta
  auto delta = PacketizeVp8(frame.data(), 10, 1, 1000);
  EXPECT_FALSE(DepacketizeVp8(delta[0].data(), delta[0].size())->key_frame);
}

TEST(Vp8PayloadTest, DescriptorsRunningPastThePayloadAreRefused) {
  struct Case {
    std::vector<uint8_t> payload;
    bool ok;
  } kCases[] = {
      {{}, false},
      {{0x10}, false},                    // no bytes after the descriptor
      {{0x90}, false},                    // X without its byte
      {{0x90, 0x80}, false},              // I without picture id
      {{0x90, 0x80, 0x80, 0x01}, false},  // long id, nothing after
      {{0x90, 0xf0, 0x05, 0x01, 0x02, 0x00}, true},  // I L T K, short id
      {{0x10, 0x00}, true},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(DepacketizeVp8(c.payload.data(), c.payload.size()).has_value(),
              c.ok)
        << ::testing::PrintToString(c.payload);
}

}  // namespace
}  // namespace jrtc
