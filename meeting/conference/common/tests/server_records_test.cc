// Records from the servers read whole or not at all: the run states and the
// start-up options replace the stored record only when their body parses.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/access_server_run_state_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/tests/support/hex.h"

namespace conf {
namespace {

// The stream form of `body`: a big-endian size, then the bytes.
std::string ServerRecordForm(const std::string& body, uint32_t size) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8)
    out += static_cast<char>((size >> shift) & 0xFF);
  return out + body;
}

std::string ServerRecordForm(const std::string& body) {
  return ServerRecordForm(body, static_cast<uint32_t>(body.size()));
}

TEST(ServerRecordsTest, WholeRecordsReplaceTheStoredOne) {
  QAccessServerRunState state;
  state.Mutable()->mutable_server_state()->set_state(3);
  const QAccessServerRunState shared = state;

  ConfAccessServerRunState received;
  received.mutable_server_state()->set_state(8);
  received.add_data_servers()->mutable_server_attribute()->set_id(4);
  const std::string bytes =
      ServerRecordForm(received.SerializeAsString()) + "tail";
  base::ByteStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size());
  EXPECT_TRUE(state.ReadChecked(stream));
  EXPECT_EQ(stream.Tell(), bytes.size() - 4);
  EXPECT_EQ(state.Get().server_state().state(), 8u);
  EXPECT_NE(nullptr, state.LookupDataServer(4, 0));
  // The holder that shared the old record keeps it.
  EXPECT_EQ(shared.Get().server_state().state(), 3u);
  EXPECT_TRUE(state.IsUnique());
}

TEST(ServerRecordsTest, RecordsThatDoNotParseLeaveThePreviousState) {
  // Each body fails the parse after a part that would parse on its own.
  struct Case {
    const char* name;
    std::string body;
  } kCases[] = {
      // A data server whose packed value list has 6 bytes.
      {"BadPackedLength",
       std::string("\x0A\x05\x0D\x08\x00\x00\x00\x1A\x08\x1A\x06\x01\x00"
                   "\x00\x00\x02\x00",
                   17)},
      // An address that is not UTF-8.
      {"BadUtf8", std::string("\x0A\x03\x22\x01\xFF", 5)},
      // A sub-record longer than the body.
      {"Truncated", std::string("\x0A\x05\x0D\x08\x00", 5)},
      // Wire type 7 does not exist.
      {"BadWireType", std::string("\x0F\x00", 2)},
  };
  for (const Case& c : kCases) {
    QAccessServerRunState state;
    state.Mutable()->mutable_server_state()->set_state(3);
    state.Mutable()->add_data_servers()->mutable_server_attribute()->set_id(9);
    const std::string bytes = ServerRecordForm(c.body) + "next";
    base::ByteStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                            bytes.size());
    EXPECT_FALSE(state.ReadChecked(stream)) << c.name;
    // Nothing of the bad record was applied, and the next record can be read.
    EXPECT_EQ(state.Get().server_state().state(), 3u) << c.name;
    ASSERT_EQ(state.Get().data_servers_size(), 1) << c.name;
    EXPECT_EQ(stream.Tell(), bytes.size() - 4) << c.name;
  }

  QConfStartupOptions options;
  options.Mutable()->set_data_server_select_mode(2);
  const std::string bad = ServerRecordForm(std::string("\x08\x01\xD5\x03", 4));
  base::ByteStream stream(reinterpret_cast<const uint8_t*>(bad.data()),
                          bad.size());
  EXPECT_FALSE(options.ReadChecked(stream));
  EXPECT_EQ(options.Get().data_server_select_mode(), 2u);
  EXPECT_FALSE(options.Get().disable_whiteboard());
}

TEST(ServerRecordsTest, SizeBeyondTheDataThrowsBeforeAnyChange) {
  QConfStartupOptions options;
  options.Mutable()->set_disable_vote(true);
  const std::string bytes = ServerRecordForm(std::string("\x08\x01", 2), 40);
  base::ByteStream stream(reinterpret_cast<const uint8_t*>(bytes.data()),
                          bytes.size());
  bool thrown = false;
  try {
    options.ReadChecked(stream);
  } catch (base::ByteStream::Exception* e) {
    thrown = true;
    delete e;
  }
  EXPECT_TRUE(thrown);
  EXPECT_TRUE(options.Get().disable_vote());
  EXPECT_FALSE(options.Get().disable_whiteboard());
}

TEST(ServerRecordsTest, StartupOptionsRoundTripThroughTheStream) {
  QConfStartupOptions options;
  options.Mutable()->set_disable_whiteboard(true);
  options.Mutable()->set_video_bitrate_adjust_percent(-20);
  options.Mutable()->set_video_recv_rate_limit(100);
  base::MemoryStream stream;
  stream << options;
  EXPECT_EQ(HexOf(stream), "00 00 00 0B 08 01 C8 03 27 E5 03 64 00 00 00");
  stream.Seek(0);
  QConfStartupOptions read;
  EXPECT_TRUE(read.ReadChecked(stream));
  EXPECT_EQ(read.Get().video_bitrate_adjust_percent(), -20);
  EXPECT_EQ(read.Get().video_recv_rate_limit(), 100u);
  EXPECT_TRUE(read.Get().disable_whiteboard());
}

}  // namespace
}  // namespace conf
