// The room's switch that every shown video be received in full, seen on the
// wire: the layers bob asks for ann's camera (968 when he subscribes, 974
// when the wanted layer changes) as the video data server receives them,
// with the switch on and off. On, every preview size and level mode asks
// for layer 0 and bob's sink shows the camera at its full size; off, the
// preview size and the level mode choose.
#include <gtest/gtest.h>

#include <vector>

#include "meeting/conference/client/video/tests/support/video_room_test.h"
#include "meeting/conference/client/video/tests/support/wire_video_decoder.h"
#include "meeting/conference/client/video/video_messages.h"

namespace conf {
namespace {

using vv::pipeline_testing::RecordingVideoSink;

// The start-up option's field number in the room description.
constexpr int32_t kFullStreamSwitch = 75;

class VideoFullStreamRoomTest : public VideoRoomTest,
                                public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    if (GetParam())
      room_.startup_switches.push_back(kFullStreamSwitch);
    VideoRoomTest::SetUp();
  }

  // The layers of bob's `command` messages, in order.
  static std::vector<int32_t> Layers(const WireMessageLog& log,
                                     uint16_t command) {
    std::vector<int32_t> layers;
    for (const WireMessageLog::Message& message : log.Of(command)) {
      ShowerCommand parsed;
      EXPECT_TRUE(ParseShowerCommand(command, message.body.data(),
                                     message.body.size(), &parsed));
      EXPECT_TRUE(parsed.value.has_value());
      layers.push_back(parsed.value.value_or(-1));
    }
    return layers;
  }
};

TEST_P(VideoFullStreamRoomTest, TheRequestedLayersFollowTheRoomsSwitch) {
  const bool forced = GetParam();
  WireMessageLog log("bob");
  ASSERT_TRUE(server_->SetDataServerTap(
      kVideoServerIndex,
      [&log](const std::string& account, uint16_t command, const uint8_t* body,
             size_t length) { log.Add(account, command, body, length); }));
  VideoModuleImpl* ann = nullptr;
  VideoModuleImpl* bob = nullptr;
  ASSERT_TRUE(StartAnnSendingToBob(&ann, &bob));
  const uint32_t camera = CameraId();

  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 320, 240), 0);
  ASSERT_TRUE(RunUntil([&] {
    return bob->remote()->GetState("ann", camera).subscribed &&
           sink.frames() >= 3;
  }));
  EXPECT_EQ(forced ? 0 : 2,
            bob->remote()->GetState("ann", camera).current_layer);
  EXPECT_EQ(sink.last_size(),
            (forced ? vv::VideoSize{640, 480} : vv::VideoSize{320, 240}));

  // A middle-sized preview, then the small, middle and full level modes.
  ASSERT_EQ(0, bob->remote()->SetRendererSize("ann", camera, &sink, 640, 360));
  for (int32_t mode : {1, 2, 3, 0})
    bob->remote()->SetLevelMode(mode);
  // Leaving follows every layer request on the same connection.
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
  ASSERT_TRUE(RunUntil([&] { return !log.Of(kUnregPreviewer).empty(); }));
  EXPECT_TRUE(server_->SetDataServerTap(kVideoServerIndex, nullptr));

  EXPECT_EQ(Layers(log, kRegPreviewer),
            (forced ? std::vector<int32_t>{0} : std::vector<int32_t>{2}));
  EXPECT_EQ(
      Layers(log, kUpdatePreviewer),
      (forced ? std::vector<int32_t>{} : std::vector<int32_t>{1, 2, 1, 0, 1}));
  ASSERT_EQ(0, ann->local()->CloseLocalVideo(camera));
}

INSTANTIATE_TEST_SUITE_P(SwitchOnAndOff,
                         VideoFullStreamRoomTest,
                         testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Forced" : "NotForced";
                         });

}  // namespace
}  // namespace conf
