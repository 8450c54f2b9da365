// The screen-share messages: every body written and read back, the byte
// layouts the server relies on, the flags word, and every truncation of
// every body refused with the byte stream's exception.
#include "meeting/conference/client/screenshare/screenshare_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/jbase/byte_stream_exception.h"
#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/protobuf_stream.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace conf {
namespace {

ConfScreenSharer Sharer(uint32_t stream_id, const std::string& account) {
  ConfScreenSharer sharer;
  sharer.set_stream_id(stream_id);
  sharer.set_account(account);
  return sharer;
}

std::vector<uint8_t> Bytes(const base::MemoryStream& stream) {
  return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
}

// Runs `read` and answers whether it threw the byte stream's exception.
bool Refused(const std::function<void()>& read) {
  try {
    read();
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return true;
  }
  return false;
}

TEST(ScreenShareMessagesTest, FlagsCarryKindAndKeyOnly) {
  struct Case {
    uint32_t kind;
    bool key;
    uint32_t word;
  } kCases[] = {
      {kScreenSharePayloadFrame, true, (31u << 16) | (1u << 25)},
      {kScreenSharePayloadFrame, false, 31u << 16},
      {kScreenSharePayloadVideo, true, (5u << 16) | (1u << 25)},
      {kScreenSharePayloadNone, false, 0},
      {0x3F, false, 0x1Fu << 16},  // only five bits of kind
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(MakeScreenShareFlags(c.kind, c.key), c.word);
    EXPECT_EQ(ScreenSharePayloadKind(c.word), c.kind & 0x1Fu);
    EXPECT_EQ(IsScreenShareKey(c.word), c.key);
  }
  // Bits outside the fields do not disturb the readers.
  EXPECT_EQ(ScreenSharePayloadKind(0xFFFFu | (5u << 16) | (1u << 31)), 5u);
  EXPECT_FALSE(IsScreenShareKey(0xFDFFFFFFu));
}

TEST(ScreenShareMessagesTest, StreamCarriesAFrameThatReadsBack) {
  ss::DesktopFrame frame(ss::DesktopSize(64, 48), ss::DesktopSize(32, 32),
                         ss::DesktopFrame::kTypeJpeg,
                         ss::DesktopFrame::kPixelOrderBgra);
  const auto wire = ss::SerializeToMemory(frame);
  StreamState state;
  state.set_conference_id(77);
  state.set_stream_id(0xFFFFFFFFu);
  state.set_flags(MakeScreenShareFlags(kScreenSharePayloadFrame, true));
  state.set_send_time(123456);

  base::MemoryStream out;
  WriteScreenShareStream(out, state, wire->front(), wire->size());
  const std::vector<uint8_t> body = Bytes(out);
  ASSERT_EQ(body.size(), 4 + state.ByteSizeLong() + wire->size());

  const ScreenShareStreamBody read =
      ReadScreenShareStream(body.data(), body.size());
  EXPECT_EQ(read.state.conference_id(), 77u);
  EXPECT_EQ(read.state.stream_id(), 0xFFFFFFFFu);
  EXPECT_EQ(ScreenSharePayloadKind(read.state.flags()),
            kScreenSharePayloadFrame);
  EXPECT_TRUE(IsScreenShareKey(read.state.flags()));
  EXPECT_EQ(read.state.send_time(), 123456u);
  ASSERT_EQ(read.payload_size, wire->size());
  EXPECT_EQ(read.payload, body.data() + body.size() - wire->size());
  const auto back = ss::ParseDesktopFrame(read.payload, read.payload_size);
  EXPECT_EQ(back->size().width(), 64);
  EXPECT_EQ(back->size().height(), 48);

  // A record with nothing after it is a message of no payload.
  base::MemoryStream bare;
  state.set_flags(0);
  WriteScreenShareStream(bare, state, nullptr, 0);
  const ScreenShareStreamBody none =
      ReadScreenShareStream(bare.buffer(), bare.size());
  EXPECT_EQ(none.payload_size, 0u);
  EXPECT_EQ(ScreenSharePayloadKind(none.state.flags()), 0u);
}

TEST(ScreenShareMessagesTest, RemoteControlHasTheServerAndSharerLayouts) {
  const std::vector<uint8_t> command = {0, 1, 0, 0, 0, 0, 0, 101, 1, 2};
  base::MemoryStream up;
  WriteRemoteControlToServer(up, 77, 9, "bob", command.data(), command.size());
  base::MemoryStream down;
  WriteRemoteControlToSharer(down, 9, "bob", command.data(), command.size());

  // Two u32 values before the account going up, one coming down; the
  // account's one-byte length prefix, then the command unchanged.
  const std::vector<uint8_t> up_bytes = Bytes(up);
  const std::vector<uint8_t> down_bytes = Bytes(down);
  const std::vector<uint8_t> up_head = {0, 0, 0, 77,  0,   0,
                                        0, 9, 3, 'b', 'o', 'b'};
  ASSERT_EQ(up_bytes.size(), up_head.size() + command.size());
  EXPECT_TRUE(std::equal(up_head.begin(), up_head.end(), up_bytes.begin()));
  ASSERT_EQ(down_bytes.size(), up_bytes.size() - 4);
  EXPECT_TRUE(
      std::equal(down_bytes.begin(), down_bytes.end(), up_bytes.begin() + 4));

  const RemoteControlCommand to_server =
      ReadRemoteControlToServer(up_bytes.data(), up_bytes.size());
  const RemoteControlCommand to_sharer =
      ReadRemoteControlToSharer(down_bytes.data(), down_bytes.size());
  EXPECT_EQ(to_server.conference_id, 77u);
  for (const RemoteControlCommand* read : {&to_server, &to_sharer}) {
    EXPECT_EQ(read->stream_id, 9u);
    EXPECT_EQ(read->account, "bob");
    ASSERT_EQ(read->command_size, command.size());
    EXPECT_TRUE(std::equal(command.begin(), command.end(), read->command));
  }
}

TEST(ScreenShareMessagesTest, SharerRequestsAndAnswersReadBack) {
  const ConfScreenSharer sharer = Sharer(0xFFFFFFFFu, "ann");
  base::MemoryStream request;
  WriteSharerCommand(request, 77, sharer);
  const SharerRequest read_request =
      ReadSharerRequest(request.buffer(), request.size());
  EXPECT_EQ(read_request.conference_id, 77u);
  EXPECT_TRUE(SameSharer(read_request.sharer, sharer));
  // A stream id of all ones is written: the record is not empty.
  EXPECT_GT(request.size(), 8u + sharer.account().size());

  for (const int32_t result : {0, -2008}) {
    SCOPED_TRACE(result);
    base::MemoryStream answer;
    WriteSharerAnswer(answer, result, sharer);
    const SharerAnswer read = ReadSharerAnswer(answer.buffer(), answer.size());
    EXPECT_EQ(read.result, result);
    EXPECT_TRUE(SameSharer(read.sharer, sharer));
  }
}

TEST(ScreenShareMessagesTest, SameSharerComparesAccountAndStream) {
  struct Case {
    ConfScreenSharer other;
    bool same;
  } kCases[] = {
      {Sharer(5, "ann"), true},
      {Sharer(6, "ann"), false},
      {Sharer(5, "Ann"), false},
      {Sharer(5, std::string("ann\0", 4)), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.other.account());
    EXPECT_EQ(SameSharer(Sharer(5, "ann"), c.other), c.same);
  }
}

TEST(ScreenShareMessagesTest, EveryTruncationIsRefused) {
  StreamState state;
  state.set_stream_id(3);
  state.set_flags(MakeScreenShareFlags(kScreenSharePayloadVideo, false));
  base::MemoryStream stream_body;
  WriteScreenShareStream(stream_body, state, nullptr, 0);
  base::MemoryStream to_server;
  WriteRemoteControlToServer(to_server, 1, 2, "carol", nullptr, 0);
  base::MemoryStream to_sharer;
  WriteRemoteControlToSharer(to_sharer, 2, "carol", nullptr, 0);
  base::MemoryStream request;
  WriteSharerCommand(request, 1, Sharer(4, "dave"));
  base::MemoryStream answer;
  WriteSharerAnswer(answer, 0, Sharer(4, "dave"));

  using Reader = std::function<void(const uint8_t*, size_t)>;
  struct Case {
    const char* name;
    const base::MemoryStream* body;
    Reader read;
  } kCases[] = {
      {"1092", &stream_body,
       [](const uint8_t* b, size_t n) { ReadScreenShareStream(b, n); }},
      {"1093 up", &to_server,
       [](const uint8_t* b, size_t n) { ReadRemoteControlToServer(b, n); }},
      {"1093 down", &to_sharer,
       [](const uint8_t* b, size_t n) { ReadRemoteControlToSharer(b, n); }},
      {"request", &request,
       [](const uint8_t* b, size_t n) { ReadSharerRequest(b, n); }},
      {"answer", &answer,
       [](const uint8_t* b, size_t n) { ReadSharerAnswer(b, n); }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> body = Bytes(*c.body);
    EXPECT_FALSE(Refused([&] { c.read(body.data(), body.size()); }));
    for (size_t n = 0; n < body.size(); ++n) {
      SCOPED_TRACE(n);
      // A copy of exactly n bytes, so that a read past it is caught.
      const std::vector<uint8_t> cut(body.begin(), body.begin() + n);
      EXPECT_TRUE(Refused([&] { c.read(cut.data(), cut.size()); }));
    }
    EXPECT_TRUE(Refused([&] { c.read(nullptr, body.size()); }));
  }
}

TEST(ScreenShareMessagesTest, RecordsThatDoNotParseAreRefused) {
  // A record length of 2 over bytes that are no protobuf (a field tag with
  // the end of the data inside it), and a negative length.
  const std::vector<std::vector<uint8_t>> kBodies = {
      {0, 0, 0, 0, 0, 0, 0, 2, 0x0A, 0x7F},
      {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  for (const std::vector<uint8_t>& body : kBodies) {
    EXPECT_TRUE(Refused([&] { ReadSharerRequest(body.data(), body.size()); }));
    EXPECT_TRUE(Refused([&] { ReadSharerAnswer(body.data(), body.size()); }));
  }
}

}  // namespace
}  // namespace conf
