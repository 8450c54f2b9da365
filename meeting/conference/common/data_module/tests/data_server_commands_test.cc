#include "meeting/conference/common/data_module/data_server_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/common/data_module/command_body.h"
#include "tests/server/tests/support/wire_client.h"
#include "tests/server/wire.h"

namespace conf {
namespace {

std::string Written(const std::function<void(base::ByteStream&)>& write) {
  base::MemoryStream stream;
  write(stream);
  return std::string(reinterpret_cast<const char*>(stream.buffer()),
                     stream.size());
}

const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

TEST(DataServerCommandsTest, LoginRequestMatchesTheServersReading) {
  ConfAttendeeBase identity;
  identity.set_account("alice");
  identity.set_conf_id(77);
  struct Case {
    const ConfAttendeeBase* identity;
    int32_t channel;
  } kCases[] = {{&identity, 0}, {&identity, 3}, {nullptr, 0}};
  for (const Case& c : kCases) {
    DataLoginRequest request;
    request.identity = c.identity;
    request.server_id = 12;
    request.channel_index = c.channel;
    request.proof = std::string(16, 'p');
    const std::string body = Written(
        [&](base::ByteStream& s) { WriteDataLoginRequest(s, request); });
    const std::string expected =
        testserver::DataLogin(c.identity ? *c.identity : ConfAttendeeBase(), 12,
                              c.channel, request.proof)
            .body();
    EXPECT_EQ(expected, body);

    ConfAttendeeBase read_identity;
    DataLoginRequest read;
    ASSERT_TRUE(
        ParseDataLoginRequest(Bytes(body), body.size(), &read_identity, &read));
    EXPECT_EQ(c.channel, read.channel_index);
    EXPECT_EQ(12u, read.server_id);
    EXPECT_EQ(request.proof, read.proof);
    EXPECT_EQ(c.identity ? "alice" : "", read_identity.account());
    if (!c.identity) {
      // An empty record: a length of 0.
      EXPECT_EQ(std::string(4, '\0'), body.substr(4, 4));
    }
  }
}

TEST(DataServerCommandsTest, LoginAnswer) {
  struct Case {
    std::string body;
    bool ok;
    int32_t result;
  } kCases[] = {
      {std::string("\0\0\0\0\0\0\0\1", 8), true, 0},
      {std::string("\xff\xff\xf8\x2b\0\0\0\0", 8), true, -2005},
      {std::string("\0\0\0\0\0\0\0", 7), false, 0},
      {std::string(), false, 0},
  };
  for (const Case& c : kCases) {
    DataLoginAnswer answer;
    EXPECT_EQ(c.ok,
              ParseDataLoginAnswer(Bytes(c.body), c.body.size(), &answer));
    if (c.ok) {
      EXPECT_EQ(c.result, answer.result);
    }
  }
}

TEST(DataServerCommandsTest, ModuleCommandsRoundTrip) {
  ConfVoiceSpeaker speaker;
  speaker.set_account("bob");
  speaker.set_stream_id(5);
  std::string body =
      Written([&](base::ByteStream& s) { WriteSpeakerCommand(s, 9, speaker); });
  uint32_t conference_id = 0;
  ConfVoiceSpeaker read_speaker;
  ASSERT_TRUE(ParseSpeakerCommand(Bytes(body), body.size(), &conference_id,
                                  &read_speaker));
  EXPECT_EQ(9u, conference_id);
  EXPECT_EQ("bob", read_speaker.account());
  EXPECT_FALSE(ParseSpeakerCommand(Bytes(body), body.size() - 1, &conference_id,
                                   &read_speaker));

  // A value of 0 is still a full body.
  body = Written(
      [&](base::ByteStream& s) { WriteVoiceValueCommand(s, 9, nullptr, 0); });
  EXPECT_EQ(12u, body.size());
  ConfAttendeeBase identity;
  int32_t value = -1;
  ASSERT_TRUE(ParseVoiceValueCommand(Bytes(body), body.size(), &conference_id,
                                     &identity, &value));
  EXPECT_EQ(0, value);

  ConfVideoShower shower;
  shower.set_account("carol");
  shower.set_stream_id(3);
  body = Written([&](base::ByteStream& s) {
    WriteStreamValueCommand(s, 9, 2, shower, 640);
  });
  int32_t channel = 0;
  ConfVideoShower read_shower;
  ASSERT_TRUE(ParseStreamValueCommand(Bytes(body), body.size(), &conference_id,
                                      &channel, &read_shower, &value));
  EXPECT_EQ(2, channel);
  EXPECT_EQ(640, value);
  EXPECT_EQ("carol", read_shower.account());

  ConfScreenSharer sharer;
  sharer.set_account("dave");
  sharer.set_stream_id(11);
  body =
      Written([&](base::ByteStream& s) { WriteSharerCommand(s, 9, sharer); });
  ConfScreenSharer read_sharer;
  ASSERT_TRUE(ParseSharerCommand(Bytes(body), body.size(), &conference_id,
                                 &read_sharer));
  EXPECT_EQ(11u, read_sharer.stream_id());

  // A record whose text is not valid UTF-8 does not parse.
  const std::string bad("\0\0\0\x09\0\0\0\x03\x12\x01\xff", 11);
  EXPECT_FALSE(
      ParseSharerCommand(Bytes(bad), bad.size(), &conference_id, &read_sharer));
}

TEST(DataServerCommandsTest, QualityReport) {
  ConfAttendeeBase ann;
  ann.set_account("ann");
  struct Case {
    const ConfAttendeeBase* identity;
    bool good;
  } kCases[] = {{nullptr, true}, {nullptr, false}, {&ann, true}, {&ann, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << (c.identity ? "ann" : "none") << " " << c.good);
    const std::string body = Written([&](base::ByteStream& s) {
      WriteQualityReportCommand(s, 9, c.identity, c.good);
    });
    base::ByteStream stream(Bytes(body), body.size());
    EXPECT_EQ(9u, stream.ReadUInt32());
    ConfAttendeeBase identity;
    ASSERT_TRUE(ReadCommandRecord(stream, &identity));
    EXPECT_EQ(c.identity ? "ann" : "", identity.account());
    EXPECT_EQ(c.good, stream.ReadBool());
    EXPECT_EQ(body.size(), stream.Tell());
  }
}

TEST(DataServerCommandsTest, RecordWord) {
  uint8_t word[4];
  WriteRecordWord(VoiceRecordWord(0x1111, 0x2222), word);
  uint16_t low = 0, high = 0;
  ReadRecordWord(word, 4, &low, &high);
  EXPECT_EQ(0x1111, low);
  EXPECT_EQ(0x2222, high);
  WriteRecordWord(VideoRecordWord(0x1111, 0x2222), word);
  ReadRecordWord(word, 4, &low, &high);
  EXPECT_EQ(0x2222, low);
  EXPECT_EQ(0x1111, high);

  const uint8_t short_input[3] = {1, 2, 3};
  ReadRecordWord(short_input, 3, &low, &high);
  EXPECT_EQ(0, low);
  EXPECT_EQ(0, high);
  const uint8_t* payload = short_input;
  size_t length = 9;
  ReadRecordPayload(short_input, 3, &payload, &length);
  EXPECT_EQ(nullptr, payload);
  EXPECT_EQ(0u, length);
  const uint8_t record[6] = {0, 0, 0, 1, 7, 8};
  ReadRecordPayload(record, 6, &payload, &length);
  EXPECT_EQ(record + 4, payload);
  EXPECT_EQ(2u, length);
}

TEST(DataServerCommandsTest, LoginCommands) {
  const uint16_t kExpected[] = {896, 960, 1024, 1088, 1152};
  for (int32_t kind = 0; kind < 5; ++kind)
    EXPECT_EQ(kExpected[kind], DataLoginCommandOf(kind));
  EXPECT_EQ(0, DataLoginCommandOf(5));
  EXPECT_EQ(0, DataLoginCommandOf(-1));
}

}  // namespace
}  // namespace conf
