// What the video module does when it starts: a camera the engine lists
// already opens without being taken into the room again and reaches the
// other client, and paced rendering is on until switched off.
#include <gtest/gtest.h>

#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

using VideoModuleStartTest = VideoRoomTest;
using vv::pipeline_testing::RecordingVideoSink;

TEST_F(VideoModuleStartTest, ListedCameraReachesTheOtherClientUnadded) {
  VideoModuleImpl* ann = AddModule("ann");
  VideoModuleImpl* bob = AddModule("bob");
  const uint32_t camera = CameraId();
  EXPECT_FALSE(ann->local()->GetState(camera).exists);
  // What the hub runs when it makes the module: the one listed camera
  // opens, and a second run opens nothing twice.
  EXPECT_EQ(1, ann->OpenListedDevices());
  EXPECT_TRUE(ann->local()->GetState(camera).exists);
  EXPECT_EQ(0, ann->OpenListedDevices());
  int32_t state = 0;
  ASSERT_EQ(0, ann->GetLocalVideoState(&state, camera));
  EXPECT_EQ(1, state);

  ASSERT_TRUE(StartAndWait(ann, "ann"));
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  ann->OnVideoShowerAdded(AnnShower());
  bob->OnVideoShowerAdded(AnnShower());
  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", camera, &sink, 640, 480), 0);
  ASSERT_TRUE(RunUntil([&] {
    return ann->local()->GetState(camera).registered &&
           bob->remote()->GetState("ann", camera).subscribed &&
           sink.frames() >= 3;
  }));
  EXPECT_GT(ann->local()->GetState(camera).frames_sent, 0);
  EXPECT_EQ(1u, VideoReceived(kRegShower, "ann"));
  EXPECT_EQ(0, bob->remote()->bad_stream_drops());
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

TEST_F(VideoModuleStartTest, PacedRenderIsOnUntilSwitchedOff) {
  VideoModuleImpl* module = AddModule("ann");
  EXPECT_TRUE(module->IsVideoJitterEnabled());
  EXPECT_TRUE(module->remote()->paced_render());
  struct Case {
    bool enable;
  } const kCases[] = {{false}, {false}, {true}, {true}, {false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.enable);
    EXPECT_EQ(0, module->EnableVideoJitter(c.enable));
    EXPECT_EQ(c.enable, module->IsVideoJitterEnabled());
    EXPECT_EQ(c.enable, module->remote()->paced_render());
  }
}

}  // namespace
}  // namespace conf
