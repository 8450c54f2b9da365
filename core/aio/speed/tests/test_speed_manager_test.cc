#include "core/aio/speed/test_speed_manager.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

std::vector<uint8_t> Request(size_t length) {
  std::vector<uint8_t> record(length, 0);
  if (length >= static_cast<size_t>(kEchoHeadSize)) {
    EXPECT_EQ(kEchoHeadSize, MakeTestSpeedRequset(record.data()));
  }
  // Fields the responder must not touch.
  for (size_t i = kEchoHeadSize; i < length && i < 28; ++i)
    record[i] = static_cast<uint8_t>(0x30 + i);
  return record;
}

TEST(EchoRecordTest, MarkersAreRecognisedFromEightBytes) {
  struct Case {
    std::vector<uint8_t> bytes;
    bool request;
    bool reply;
  } cases[] = {
      {{0xA0, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC}, false, false},
      {{0xA0, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD}, true, false},
      {{0xA1, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD}, false, true},
      {{0xA1, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD, 0x01}, false, true},
      {{0xA2, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFD}, false, false},
      {{0xA0, 0x6C, 0x65, 0x1A, 0x1B, 0x68, 0xFC, 0xFE}, false, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.request, IsSpeedTestEchoRequest(c.bytes.data(), c.bytes.size()))
        << c.bytes.size();
    EXPECT_EQ(c.reply, IsSpeedTestEchoReply(c.bytes.data(), c.bytes.size()))
        << c.bytes.size();
  }
  EXPECT_FALSE(IsSpeedTestEchoRequest(nullptr, 8));
}

TEST(EchoRecordTest, RequestMarkerWritten) {
  uint8_t buffer[8] = {};
  EXPECT_EQ(kEchoHeadSize, MakeTestSpeedRequset(buffer));
  EXPECT_TRUE(IsSpeedTestEchoRequest(buffer, sizeof(buffer)));
  EXPECT_EQ(0xA0, buffer[0]);
  EXPECT_EQ(0xFD, buffer[7]);
}

TEST(EchoRecordTest, ReplyChangesOnlyWhatTheRuleSays) {
  for (size_t length : {8u, 20u, 31u, 32u, 64u, 512u}) {
    const std::vector<uint8_t> request = Request(length);
    const std::vector<uint8_t> reply =
        MakeSpeedTestEchoReply(request.data(), request.size());
    ASSERT_EQ(length, reply.size());
    EXPECT_TRUE(IsSpeedTestEchoReply(reply.data(), reply.size()));
    std::vector<uint8_t> expected = request;
    expected[0] = 0xA1;
    if (length >= 32) {
      expected[28] = 0x00;
      expected[29] = 0x03;
      expected[30] = 0x13;
      expected[31] = 0xEC;
    }
    EXPECT_EQ(expected, reply) << length;
  }
}

TEST(EchoRecordTest, NonRequestsGetNoReply) {
  std::vector<uint8_t> reply = MakeSpeedTestEchoReply(Request(32).data(), 32);
  EXPECT_TRUE(MakeSpeedTestEchoReply(reply.data(), reply.size()).empty());
  std::vector<uint8_t> short_record = {0xA0, 0x6C, 0x65};
  EXPECT_FALSE(
      MakeSpeedTestEchoReplyInPlace(short_record.data(), short_record.size()));
  EXPECT_EQ(0xA0, short_record[0]);
}

}  // namespace
