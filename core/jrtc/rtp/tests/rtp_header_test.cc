#include "core/jrtc/rtp/rtp_header.h"

#include <cstring>
#include <vector>

#include "gtest/gtest.h"

namespace jrtc {
namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values)
    out.push_back(static_cast<uint8_t>(v));
  return out;
}

TEST(RtpHeaderParse, Cases) {
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    RtpParseResult result;
    size_t header_size;
    size_t padding_size;
  } kCases[] = {
      {"empty", {}, RtpParseResult::kTooShort, 0, 0},
      {"eleven bytes", Bytes({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       RtpParseResult::kTooShort, 0, 0},
      {"version 1", Bytes({0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       RtpParseResult::kBadVersion, 0, 0},
      {"version 3", Bytes({0xc0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       RtpParseResult::kBadVersion, 0, 0},
      {"fixed only", Bytes({0x80, 0x6f, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}),
       RtpParseResult::kOk, 12, 0},
      {"fixed plus payload",
       Bytes({0x80, 0x6f, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 9, 9}),
       RtpParseResult::kOk, 12, 0},
      {"one csrc", Bytes({0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}),
       RtpParseResult::kOk, 16, 0},
      {"csrc truncated",
       Bytes({0x82, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}),
       RtpParseResult::kTruncatedCsrcs, 0, 0},
      {"fifteen csrcs claimed, none there",
       Bytes({0x8f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
       RtpParseResult::kTruncatedCsrcs, 0, 0},
      {"extension skipped", Bytes({0x90, 0,    0,    0, 0, 0, 0, 0, 0, 0,   0,
                                   0,    0xbe, 0xde, 0, 1, 1, 2, 3, 4, 0xaa}),
       RtpParseResult::kOk, 20, 0},
      {"extension header cut",
       Bytes({0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xbe, 0xde, 0}),
       RtpParseResult::kTruncatedExtension, 0, 0},
      {"extension body cut", Bytes({0x90, 0, 0,    0,    0, 0, 0, 0, 0, 0,
                                    0,    0, 0xbe, 0xde, 0, 2, 1, 2, 3, 4}),
       RtpParseResult::kTruncatedExtension, 0, 0},
      {"extension huge length",
       Bytes({0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xbe, 0xde, 0xff, 0xff}),
       RtpParseResult::kTruncatedExtension, 0, 0},
      {"padding of three",
       Bytes({0xa0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0, 3}),
       RtpParseResult::kOk, 12, 3},
      {"padding is whole rest",
       Bytes({0xa0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}),
       RtpParseResult::kOk, 12, 2},
      {"padding count zero",
       Bytes({0xa0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0}),
       RtpParseResult::kBadPadding, 0, 0},
      {"padding into header",
       Bytes({0xa0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 3}),
       RtpParseResult::kBadPadding, 0, 0},
      {"padding with no payload bytes",
       Bytes({0xa0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}),
       RtpParseResult::kBadPadding, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    RtpHeader header;
    EXPECT_EQ(c.result,
              ParseRtpHeader(c.packet.data(), c.packet.size(), &header))
        << RtpParseResultName(
               ParseRtpHeader(c.packet.data(), c.packet.size(), &header));
    if (c.result == RtpParseResult::kOk) {
      EXPECT_EQ(c.header_size, header.header_size);
      EXPECT_EQ(c.padding_size, header.padding_size);
    }
  }
}

TEST(RtpHeaderParse, ReadsEveryField) {
  const std::vector<uint8_t> packet = Bytes(
      {0x92, 0xe0, 0xab, 0xcd, 0x12, 0x34, 0x56, 0x78, 0xde, 0xad, 0xbe, 0xef,
       0,    0,    0,    1,    0xff, 0xff, 0xff, 0xfe, 0x10, 0x00, 0,    0});
  RtpHeader header;
  ASSERT_EQ(RtpParseResult::kOk,
            ParseRtpHeader(packet.data(), packet.size(), &header));
  EXPECT_TRUE(header.marker);
  EXPECT_EQ(0x60, header.payload_type);
  EXPECT_EQ(0xabcd, header.sequence_number);
  EXPECT_EQ(0x12345678u, header.timestamp);
  EXPECT_EQ(0xdeadbeefu, header.ssrc);
  ASSERT_EQ(2u, header.num_csrcs);
  EXPECT_EQ(1u, header.csrcs[0]);
  EXPECT_EQ(0xfffffffeu, header.csrcs[1]);
  EXPECT_TRUE(header.has_extension);
  EXPECT_EQ(0x1000, header.extension_profile);
  EXPECT_EQ(0u, header.extension_size);
  EXPECT_EQ(24u, header.header_size);
}

TEST(RtpHeaderParse, FailureLeavesHeaderAlone) {
  RtpHeader header;
  header.sequence_number = 77;
  const std::vector<uint8_t> packet =
      Bytes({0x81, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(RtpParseResult::kTruncatedCsrcs,
            ParseRtpHeader(packet.data(), packet.size(), &header));
  EXPECT_EQ(77, header.sequence_number);
}

TEST(RtpHeaderWrite, RoundTrips) {
  struct Case {
    bool marker;
    uint8_t payload_type;
    uint16_t sequence_number;
    uint32_t timestamp;
    uint32_t ssrc;
    size_t num_csrcs;
  } kCases[] = {
      {false, 0, 0, 0, 0, 0},
      {true, 111, 65535, 0xffffffffu, 0x01020304u, 0},
      {false, 127, 1, 48000, 7, 1},
      {true, 9, 40000, 160, 0x80000000u, 15},
  };
  for (const Case& c : kCases) {
    RtpHeader in;
    in.marker = c.marker;
    in.payload_type = c.payload_type;
    in.sequence_number = c.sequence_number;
    in.timestamp = c.timestamp;
    in.ssrc = c.ssrc;
    in.num_csrcs = c.num_csrcs;
    for (size_t i = 0; i < c.num_csrcs; ++i)
      in.csrcs[i] = static_cast<uint32_t>(0x11111111u * (i + 1));
    uint8_t buffer[80];
    const size_t written = WriteRtpHeader(in, buffer, sizeof(buffer));
    ASSERT_EQ(12 + 4 * c.num_csrcs, written);
    EXPECT_EQ(written, RtpHeaderSize(in));
    RtpHeader out;
    ASSERT_EQ(RtpParseResult::kOk, ParseRtpHeader(buffer, written, &out));
    EXPECT_EQ(in.marker, out.marker);
    EXPECT_EQ(in.payload_type, out.payload_type);
    EXPECT_EQ(in.sequence_number, out.sequence_number);
    EXPECT_EQ(in.timestamp, out.timestamp);
    EXPECT_EQ(in.ssrc, out.ssrc);
    ASSERT_EQ(in.num_csrcs, out.num_csrcs);
    for (size_t i = 0; i < c.num_csrcs; ++i)
      EXPECT_EQ(in.csrcs[i], out.csrcs[i]);
    EXPECT_FALSE(out.has_extension);
    EXPECT_EQ(written, out.header_size);
  }
}

TEST(RtpHeaderWrite, RefusesWhatDoesNotFit) {
  RtpHeader header;
  uint8_t buffer[80];
  EXPECT_EQ(0u, WriteRtpHeader(header, buffer, 11));
  header.num_csrcs = 2;
  EXPECT_EQ(0u, WriteRtpHeader(header, buffer, 19));
  EXPECT_EQ(20u, WriteRtpHeader(header, buffer, 20));
  header.num_csrcs = 16;
  EXPECT_EQ(0u, WriteRtpHeader(header, buffer, sizeof(buffer)));
  header.num_csrcs = 0;
  header.payload_type = 128;
  EXPECT_EQ(0u, WriteRtpHeader(header, buffer, sizeof(buffer)));
}

}  // namespace
}  // namespace jrtc
