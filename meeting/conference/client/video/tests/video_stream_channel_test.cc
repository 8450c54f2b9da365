// What a remote video takes of 972: only packets on its own channel, only
// bodies that parse and decrypt; everything else is dropped and counted,
// never thrown out of the service thread.
#include <gtest/gtest.h>

#include <string>

#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/common/media_data/stream_key.h"

namespace conf {
namespace {

using VideoStreamChannelTest = VideoRoomTest;

// A 972 body of ann's stream, enciphered with its key.
std::string AnnStreamBody(uint32_t conference_id,
                          uint32_t shower,
                          const std::string& token,
                          int32_t layer) {
  StreamCipher cipher;
  EXPECT_TRUE(cipher.Init("ann", shower, token));
  std::string encrypted;
  EXPECT_TRUE(cipher.Encrypt(std::string(40, 'x'), &encrypted));
  StreamState state;
  state.set_conference_id(conference_id);
  state.set_stream_id(shower);
  FrameFlags flags;
  flags.layer = layer;
  flags.frame_tag = 3;
  state.set_flags(PackFrameFlags(flags));
  scoped_refptr<aio::PacketBuffer> packet =
      BuildVideoStreamPacket(state, encrypted);
  const base::ByteStream* stream = packet->GetStream();
  return std::string(reinterpret_cast<const char*>(packet->data()) + 8,
                     stream->size() - 8);
}

TEST_F(VideoStreamChannelTest, MediaOnAForeignChannelIsDropped) {
  VideoModuleImpl* bob = AddModule("bob");
  const uint32_t camera = CameraId();
  vv::pipeline_testing::RecordingVideoSink sink(env_.wake());
  constexpr int32_t kChannel = 2;
  ASSERT_GE(
      bob->remote()->AddRenderer("ann", camera, &sink, 640, 480, kChannel), 0);
  bob->OnVideoShowerAdded(AnnShower());
  const std::string body = AnnStreamBody(answers_["bob"].attribute.conf_id(),
                                         kAnnShower, Token("bob"), 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  const uint32_t size = static_cast<uint32_t>(body.size());

  struct Case {
    int32_t channel;
    std::string what;
    int64_t frames, foreign, bad;
  } kCases[] = {
      {kChannel, "own channel", 1, 0, 0},
      {(kChannel + 1) % kVideoChannelCount, "foreign channel", 1, 1, 0},
      {(kChannel + 3) % kVideoChannelCount, "another foreign", 1, 2, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    bob->OnReceiveMessage(c.channel, kVideoStream, bytes, size);
    EXPECT_EQ(c.frames, bob->remote()->GetState("ann", camera).frames);
    EXPECT_EQ(c.foreign, bob->remote()->foreign_channel_drops());
    EXPECT_EQ(c.bad, bob->remote()->bad_stream_drops());
  }

  // Short and malformed bodies of every video message: dropped, counted.
  // A cipher text that is not a whole number of blocks.
  const std::string cut = body.substr(0, body.size() - 1);
  struct Bad {
    uint16_t command;
    std::string body;
  } kBad[] = {
      {kVideoStream, body.substr(0, 3)},
      {kVideoStream, std::string("\x00\x00\x10\x00", 4)},
      {kVideoStream, cut},
      {kRegShowerRespond, std::string("\x00\x00\x00\x00", 4)},
      {kUnregShowerRespond, std::string(9, '\0')},
      {kRegPreviewerRespond, std::string("\x00\x00\x00\x00\x00\x00\x00\x00"
                                         "\x00\x00\x00\x09\x0a",
                                         13)},
      {kUnregPreviewerRespond, std::string()},
      {kUpdatePreviewer, std::string(2, '\x01')},
  };
  const int64_t malformed_before = bob->malformed_messages();
  for (const Bad& bad : kBad) {
    bob->OnReceiveMessage(kChannel, bad.command,
                          reinterpret_cast<const uint8_t*>(bad.body.data()),
                          static_cast<uint32_t>(bad.body.size()));
  }
  // Every one but the 974, which no server answers and the module ignores.
  EXPECT_EQ(malformed_before + 7, bob->malformed_messages());
  EXPECT_EQ(1, bob->remote()->GetState("ann", camera).frames);
  EXPECT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

}  // namespace
}  // namespace conf
