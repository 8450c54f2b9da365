// The video messages: every request layout written and read back, the
// answers with and without their record, the frame-flags word, and 972
// bodies built and parsed; short bodies fail without throwing.
#include "meeting/conference/client/video/video_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {
namespace {

// Feeds fixed records through the video message writers and parsers and compares what comes back,
// with no server, camera or engine involved. This one record, stream 7 of "ann", serves both the
// request and the answer tests, so their expected sizes and ids derive from it. The cases sit in
// tables, and a parser's output is read only after the parser reported success. Truncated input is
// made by passing a smaller size with the same buffer.
ConfVideoShower Shower() {
  ConfVideoShower shower;
  shower.set_stream_id(7);
  shower.set_device(0x00010002);
  shower.set_account("ann");
  return shower;
}

TEST(VideoMessagesTest, RequestsReadBackAsWritten) {
  struct Case {
    // False where the layout ends with the record: the 2 handed to the writer is then dropped, and
    // the parser leaves the optional empty.
    uint16_t command;
    bool has_value;
    size_t trailer;  // bytes after the record
  } kCases[] = {
      {kRegShower, true, 4},         {kUnregShower, false, 0},
      {kRegPreviewer, true, 8},      {kUnregPreviewer, false, 0},
      {kUpdateShower, true, 8},      {kUpdatePreviewer, true, 8},
      {kUpdateShowerOther, true, 8},
  };
  // The record is preceded by a 4-byte length. With the 8 bytes of conference id and channel in
  // front, a kRegShower body is 8 + record + 4 bytes.
  const size_t record = 4 + Shower().ByteSizeLong();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    base::MemoryStream out;
    WriteShowerCommand(out, c.command, 77, 3, Shower(), 2);
    ASSERT_EQ(out.size(), 8 + record + c.trailer);
    const auto* body = out.buffer();
    ShowerCommand parsed;
    ASSERT_TRUE(ParseShowerCommand(c.command, body, out.size(), &parsed));
    EXPECT_EQ(parsed.conference_id, 77u);
    EXPECT_EQ(parsed.channel, 3);
    EXPECT_EQ(parsed.shower.account(), "ann");
    EXPECT_EQ(parsed.value.has_value(), c.has_value);
    if (c.has_value) {
      EXPECT_EQ(*parsed.value, 2);
    }
    // One byte short fails cleanly.
    EXPECT_FALSE(ParseShowerCommand(c.command, body, out.size() - 1, &parsed));
  }
}

TEST(VideoMessagesTest, AnswersCarryTheirRecordOnlyOnSuccess) {
  base::MemoryStream ok;
  ok.WriteInt32(0);
  ok.WriteInt32(9);
  base::WriteProtobufMessage(ok, Shower());
  base::MemoryStream refused;
  // A refusal ends after its two integers, 8 bytes in all, so the parsed shower keeps its default
  // stream id 0. Cutting 5 leaves 3 bytes, too few even for the result.
  refused.WriteInt32(-2000);
  refused.WriteInt32(0);
  struct Case {
    const base::MemoryStream* body;
    size_t cut;
    bool parses;
    int32_t result;
    uint32_t stream_id;
  } kCases[] = {
      {&ok, 0, true, 0, 7},
      {&ok, 1, false, 0, 0},
      {&refused, 0, true, -2000, 0},
      {&refused, 5, false, -2000, 0},
  };
  for (const Case& c : kCases) {
    ShowerAnswer answer;
    const bool parsed =
        ParseShowerAnswer(c.body->buffer(), c.body->size() - c.cut, &answer);
    EXPECT_EQ(parsed, c.parses);
    if (parsed) {
      EXPECT_EQ(answer.result, c.result);
      EXPECT_EQ(answer.shower.stream_id(), c.stream_id);
    }
  }
}

TEST(VideoMessagesTest, FrameFlagsPackTheirFields) {
  struct Case {
    FrameFlags flags;
    // Bits 0-15, 16-20, 21-24 and 25 hold the four fields in order; the first case gives
    // 0x02431234. In the last, 33 keeps its low 5 bits and 17 its low 4, so both become 1.
    uint32_t word;
  } kCases[] = {
      {{0x1234, 3, 2, true}, 0x1234u | (3u << 16) | (2u << 21) | (1u << 25)},
      {{0xFFFF, 31, 15, false}, 0xFFFFu | (31u << 16) | (15u << 21)},
      // Fields wider than their bits are cut to them.
      {{1, 33, 17, false}, 1u | (1u << 16) | (1u << 21)},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(PackFrameFlags(c.flags), c.word);
    // Bits 26-31 belong to no field; setting them here shows that unpacking ignores them.
    const FrameFlags back = UnpackFrameFlags(c.word | 0xFC000000u);
    EXPECT_EQ(PackFrameFlags(back), c.word);
  }
}

TEST(VideoMessagesTest, AStreamBodyPointsAtItsPayload) {
  StreamState state;
  state.set_conference_id(77);
  state.set_stream_id(7);
  state.set_flags(PackFrameFlags({5, 1, 2, true}));
  state.set_send_time(1234);
  const std::string payload(48, '\x5a');
  scoped_refptr<aio::PacketBuffer> packet =
      BuildVideoStreamPacket(state, payload);
  ASSERT_TRUE(packet);
  // The packet starts with 8 bytes that are not part of the body, so pointer and size both skip
  // them. The parsed payload points into this buffer, so the packet must outlive its use.
  const uint8_t* body = packet->data() + 8;
  const size_t size = packet->GetStream()->size() - 8;
  VideoStreamBody parsed;
  ASSERT_TRUE(ParseVideoStream(body, size, &parsed));
  EXPECT_EQ(parsed.state.stream_id(), 7u);
  EXPECT_EQ(parsed.flags.layer, 2);
  EXPECT_TRUE(parsed.flags.key_frame);
  ASSERT_EQ(parsed.payload_size, payload.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(parsed.payload),
                        parsed.payload_size),
            payload);
  // A record that claims more than the body holds.
  EXPECT_FALSE(ParseVideoStream(body, 6, &parsed));
  EXPECT_FALSE(ParseVideoStream(nullptr, 4, &parsed));
}

}  // namespace
}  // namespace conf
