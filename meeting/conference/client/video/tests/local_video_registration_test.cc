// A local video's registration without a data server: the channel events
// and answers are handed to the module directly and time comes from the
// test clock. Only an answer for the video's own shower registers it; an
// unanswered registration goes again after 5 s; a closed channel unregisters
// only the videos bound to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/video/tests/support/error_log_capture.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {
namespace {

using LocalVideoRegistrationTest = VideoRoomTest;

std::string AnswerBody(int32_t result, const ConfVideoShower& shower) {
  base::MemoryStream out;
  out.WriteInt32(result);
  out.WriteInt32(0);
  if (result == 0)
    base::WriteProtobufMessage(out, shower);
  return std::string(reinterpret_cast<const char*>(out.buffer()), out.size());
}

TEST_F(LocalVideoRegistrationTest, WithoutTheCipherVectorTheShowerIsRefused) {
  VideoModuleImpl* ann = AddModule("ann", &clock_);
  const uint32_t camera = CameraId();
  constexpr int32_t kChannel = 1;
  ASSERT_EQ(
      0, ann->local()->OpenLocalVideo(camera, CameraParam(), "VP8", kChannel));
  ann->OnChannelAuthCompleted(kChannel, false);
  ClearStreamCipherIv();
  std::vector<std::string> errors;
  {
    ErrorLogCapture capture;
    ann->OnVideoShowerAdded(AnnShower());
    errors = capture.lines();
  }
  EXPECT_FALSE(ann->local()->GetState(camera).sent);
  EXPECT_EQ(0, ann->local()->GetState(camera).register_attempts);
  ASSERT_EQ(1u, errors.size());
  EXPECT_NE(std::string::npos, errors[0].find("media.stream_cipher_iv"))
      << errors[0];
  // Set, the same shower is taken and registered.
  ASSERT_TRUE(SetStreamCipherIv(kTestIv));
  ann->OnVideoShowerAdded(AnnShower());
  EXPECT_TRUE(ann->local()->GetState(camera).sent);
  EXPECT_EQ(1, ann->local()->GetState(camera).register_attempts);
}

// A completed send with room left on the channel (fewer than 5 queued)
// has the channel's sent cameras ask their encoders again; a full channel
// ends the asking, and other channels' sends change nothing.
TEST_F(LocalVideoRegistrationTest,
       SendCompletionsReachTheCamerasOfTheirChannel) {
  VideoModuleImpl* ann = AddModule("ann", &clock_);
  const uint32_t camera = CameraId();
  constexpr int32_t kChannel = 3;
  ASSERT_EQ(
      0, ann->local()->OpenLocalVideo(camera, CameraParam(), "VP8", kChannel));
  ann->OnChannelAuthCompleted(kChannel, false);
  ann->OnChannelAuthCompleted(0, false);
  ann->OnVideoShowerAdded(AnnShower());
  const std::string ok = AnswerBody(0, AnnShower());
  ann->OnReceiveMessage(kChannel, kRegShowerRespond,
                        reinterpret_cast<const uint8_t*>(ok.data()),
                        static_cast<uint32_t>(ok.size()));
  ASSERT_TRUE(ann->local()->GetState(camera).registered);
  // The registration's key frame comes whole and ends the wanting.
  ASSERT_TRUE(RunUntil(
      [&] { return !ann->local()->GetState(camera).key_frame_wanted[0]; }));
  const struct Case {
    const char* what;
    int32_t channel;
    int32_t queued;
    bool wanted;
    int64_t more_requests;
  } kCases[] = {
      {"a full channel", kChannel, 5, false, 0},
      {"another channel", 0, 0, false, 0},
      {"room on its channel", kChannel, 4, true, 1},
      {"again within a frame interval", kChannel, 0, true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.more_requests > 0)
      clock_.Advance(base::TimeDelta::FromSeconds(1));
    const int64_t before = ann->local()->GetState(camera).key_frame_requests[0];
    ann->OnChannelSendCompleted(c.channel, c.queued);
    EXPECT_EQ(c.wanted, ann->local()->GetState(camera).key_frame_wanted[0]);
    EXPECT_EQ(before + c.more_requests,
              ann->local()->GetState(camera).key_frame_requests[0]);
  }
}

TEST_F(LocalVideoRegistrationTest, OnlyTheOwnShowersAnswerRegisters) {
  VideoModuleImpl* ann = AddModule("ann", &clock_);
  const uint32_t camera = CameraId();
  constexpr int32_t kChannel = 2;
  ASSERT_EQ(
      0, ann->local()->OpenLocalVideo(camera, CameraParam(), "VP8", kChannel));
  ann->OnVideoShowerAdded(AnnShower());
  // Not authenticated yet: nothing is sent.
  EXPECT_EQ(0, ann->local()->GetState(camera).register_attempts);
  // Another channel's authentication does not register it; its own does,
  // once.
  ann->OnChannelAuthCompleted(kChannel - 1, false);
  EXPECT_EQ(0, ann->local()->GetState(camera).register_attempts);
  ann->OnChannelAuthCompleted(kChannel, false);
  ann->OnChannelAuthCompleted(kChannel, false);
  EXPECT_EQ(1, ann->local()->GetState(camera).register_attempts);

  ConfVideoShower other = AnnShower();
  other.set_stream_id(kAnnShower + 1);
  struct Case {
    const char* what;
    uint16_t command;
    int32_t result;
    ConfVideoShower shower;
    bool registered;
  } kCases[] = {
      {"refused", kRegShowerRespond, -2000, AnnShower(), false},
      {"another shower", kRegShowerRespond, 0, other, false},
      {"own shower", kRegShowerRespond, 0, AnnShower(), true},
      {"unregistered", kUnregShowerRespond, 0, AnnShower(), false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const std::string body = AnswerBody(c.result, c.shower);
    ann->OnReceiveMessage(kChannel, c.command,
                          reinterpret_cast<const uint8_t*>(body.data()),
                          static_cast<uint32_t>(body.size()));
    EXPECT_EQ(c.registered, ann->local()->GetState(camera).registered);
  }

  // Unanswered: again 5 s after the last attempt, not before.
  ann->OnChannelClosed(kChannel);
  ann->OnChannelAuthCompleted(kChannel, false);
  const int64_t attempts = ann->local()->GetState(camera).register_attempts;
  clock_.Advance(base::TimeDelta::FromMilliseconds(4999));
  ann->OnTimer();
  EXPECT_EQ(attempts, ann->local()->GetState(camera).register_attempts);
  clock_.Advance(base::TimeDelta::FromMilliseconds(1));
  ann->OnTimer();
  EXPECT_EQ(attempts + 1, ann->local()->GetState(camera).register_attempts);

  // Registered, then another channel closes: still registered; its own
  // closes: not.
  const std::string ok = AnswerBody(0, AnnShower());
  ann->OnReceiveMessage(kChannel, kRegShowerRespond,
                        reinterpret_cast<const uint8_t*>(ok.data()),
                        static_cast<uint32_t>(ok.size()));
  ASSERT_TRUE(ann->local()->GetState(camera).registered);
  ann->OnChannelClosed(kChannel + 1);
  EXPECT_TRUE(ann->local()->GetState(camera).registered);
  ann->OnChannelClosed(kChannel);
  EXPECT_FALSE(ann->local()->GetState(camera).registered);
  EXPECT_FALSE(ann->IsChannelAuthenticated(kChannel));
  // A list of showers that holds the own record keeps it sent; one with
  // only another shower id for the device stops it.
  ann->OnVideoShowerList({AnnShower()});
  EXPECT_TRUE(ann->local()->GetState(camera).sent);
  ann->OnVideoShowerList({other});
  EXPECT_FALSE(ann->local()->GetState(camera).sent);
  // Named again, then taken away: no longer sent.
  ann->OnVideoShowerAdded(AnnShower());
  EXPECT_TRUE(ann->local()->GetState(camera).sent);
  ann->OnVideoShowerRemoved("ann", camera);
  EXPECT_FALSE(ann->local()->GetState(camera).sent);
}

}  // namespace
}  // namespace conf
