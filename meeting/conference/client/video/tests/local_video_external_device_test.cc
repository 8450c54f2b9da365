// An external video device (a raw-frame input) registered with the video
// module is a local camera like the others: it is listed, opened, sent in
// one layer and reaches bob; when it is taken away its local video is
// unregistered and closed, and the owner hears of it.
#include <gtest/gtest.h>

#include <vector>

#include "base/bind.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

using LocalVideoExternalDeviceTest = VideoRoomTest;
using vv::pipeline_testing::FakeFrameDevice;
using vv::pipeline_testing::RecordingCaptureRunner;
using vv::pipeline_testing::RecordingVideoSink;

TEST_F(LocalVideoExternalDeviceTest, AnExternalDeviceIsSentAndTakenAway) {
  VideoModuleImpl* ann = AddModule("ann");
  VideoModuleImpl* bob = AddModule("bob");
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  ASSERT_TRUE(StartAndWait(bob, "bob"));
  std::vector<uint32_t> removed;
  ann->local()->SetDeviceRemovedCallback(base::BindRepeating(
      [](std::vector<uint32_t>* out, uint32_t id) { out->push_back(id); },
      &removed));

  RecordingCaptureRunner runner;
  FakeFrameDevice device(12, &runner);
  ASSERT_EQ(0, ann->AddExternalVideoDevice(&device));
  EXPECT_EQ(-1, ann->AddExternalVideoDevice(&device));
  const uint32_t id = device.GetDeviceInfo().identity.value;
  bool listed = false;
  for (const vv::VideoDeviceInfo& info : ann->local()->GetDevices())
    listed |= info.identity.value == id;
  ASSERT_TRUE(listed);

  LocalVideoParam param = CameraParam();
  param.capture_mode = 1;
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(id, param));
  // Not a camera: its encode size alone, no smaller layers.
  EXPECT_EQ(0b1, ann->local()->GetState(id).layer_mask);
  ConfVideoShower shower;
  shower.set_stream_id(kAnnShower + 1);
  shower.set_device(id);
  shower.set_account("ann");
  ann->OnVideoShowerAdded(shower);
  bob->OnVideoShowerAdded(shower);

  RecordingVideoSink sink(env_.wake());
  ASSERT_GE(bob->remote()->AddRenderer("ann", id, &sink, 320, 240), 0);
  ASSERT_TRUE(RunUntil([&] {
    device.Push(640, 480);
    return sink.frames() >= 3;
  }));
  EXPECT_EQ(sink.last_size(), (vv::VideoSize{640, 480}));
  EXPECT_EQ(0, bob->remote()->GetState("ann", id).current_layer);
  EXPECT_TRUE(ann->local()->GetState(id).registered);

  // Taken away: 966, the local video closes and the owner is told once.
  ASSERT_EQ(0, ann->RemoveExternalVideoDevice(&device));
  EXPECT_EQ(-1, ann->RemoveExternalVideoDevice(&device));
  ASSERT_TRUE(WaitVideoReceived(kUnregShower, "ann", 1));
  ASSERT_TRUE(RunUntil([&] { return !removed.empty(); }));
  EXPECT_EQ(removed, std::vector<uint32_t>{id});
  EXPECT_FALSE(ann->local()->GetState(id).exists);
  EXPECT_EQ(0, device.sink_count());
  // The camera's own video is untouched by another device's going.
  ASSERT_EQ(0, ann->local()->OpenLocalVideo(CameraId(), CameraParam()));
  EXPECT_TRUE(ann->local()->GetState(CameraId()).exists);
  bob->remote()->SetDelayedRelease(false);
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", id, &sink));
}

}  // namespace
}  // namespace conf
