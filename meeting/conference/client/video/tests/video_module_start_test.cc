// What the video module does when it starts: a camera the engine lists
// already opens without being taken into the room again and reaches the
// other client, and paced rendering is on until switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "meeting/conference/client/video/tests/support/video_room_test.h"

namespace conf {
namespace {

using VideoModuleStartTest = VideoRoomTest;
using vv::pipeline_testing::RecordingVideoSink;

// Checks how a module opens its cameras and which parameters they run with before and after the
// module starts work. The camera tests add modules through the room fixture, let OpenListedDevices
// open the one listed camera and read the result back from the module's own state. The order of
// calls matters: a camera opened before StartAndWait has its first format, and the start moves it
// to the parameters for work unless a configuration was set earlier. The last test needs neither a
// camera nor a started module and switches paced rendering back and forth.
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
  // The return value tells success and the state comes back through the pointer. It starts at 0,
  // so the 1 expected next must have been written by this call.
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
  // One registration, although the camera was opened before the module started and
  // OpenListedDevices ran twice.
  EXPECT_EQ(1u, VideoReceived(kRegShower, "ann"));
  EXPECT_EQ(0, bob->remote()->bad_stream_drops());
  ASSERT_EQ(0, bob->remote()->RemoveRenderer("ann", camera, &sink));
}

// The largest of the camera's formats (width, height, then frame rate).
vv::VideoFormat StartTestLargestFormat(const vv::VideoDeviceInfo& device) {
  // front() needs a non-empty list, so the caller asserts that before it calls.
  vv::VideoFormat largest = device.formats.front();
  for (const vv::VideoFormat& f : device.formats) {
    // std::tie compares from left to right: 1280x720 at 15 beats 640x480 at 30, and the rate
    // counts only between equal sizes. Being strict, the comparison keeps the earlier of two equal
    // formats, which may still differ in pixel type.
    if (std::tie(f.width, f.height, f.frame_rate) >
        std::tie(largest.width, largest.height, largest.frame_rate)) {
      largest = f;
    }
  }
  return largest;
}

TEST_F(VideoModuleStartTest, UnconfiguredCameraTakesStartParametersAtWork) {
  VideoModuleImpl* ann = AddModule("ann");
  const uint32_t camera = CameraId();
  vv::VideoDeviceInfo device;
  // If no entry matches, `device` keeps its empty format list and the assertion after the loop
  // ends the test before front() is reached.
  for (const vv::VideoDeviceInfo& each : ann->local()->GetDevices()) {
    if (each.identity.value == camera)
      device = each;
  }
  ASSERT_FALSE(device.formats.empty());
  const vv::VideoFormat largest = StartTestLargestFormat(device);

  // Before work the camera opens with its first format, at that rate.
  ASSERT_EQ(1, ann->OpenListedDevices());
  const vv::VideoFormat& first = device.formats.front();
  const LocalVideoParam before = ann->local()->GetState(camera).param;
  EXPECT_EQ(first.width, before.capture_width);
  EXPECT_EQ(first.height, before.capture_height);
  // The rate is capped at 30: a first format of 60 frames per second gives 30, one of 25 gives 25.
  EXPECT_EQ(std::min(30, static_cast<int32_t>(first.frame_rate)),
            before.encode_frame_rate);

  ASSERT_TRUE(StartAndWait(ann, "ann"));
  const LocalVideoParam started = ann->local()->GetState(camera).param;
  EXPECT_EQ(largest.width, started.capture_width);
  EXPECT_EQ(largest.height, started.capture_height);
  EXPECT_EQ(largest.pixel_type, started.capture_mode);
  // Bounds instead of exact sizes, since the capture size depends on the camera: neither side is
  // encoded above 640 nor above what is captured.
  EXPECT_LE(started.encode_width, 640);
  EXPECT_LE(started.encode_height, 640);
  EXPECT_LE(started.encode_width, started.capture_width);
  EXPECT_LE(started.encode_height, started.capture_height);
  EXPECT_EQ(20, started.encode_frame_rate);
  EXPECT_EQ(80, started.bitrate_percent);

  // Opened again while work runs, it starts with the same parameters.
  ASSERT_EQ(0, ann->CloseLocalDevice(camera));
  ASSERT_EQ(0, ann->OpenLocalDevice(camera));
  const LocalVideoParam reopened = ann->local()->GetState(camera).param;
  EXPECT_EQ(started.capture_width, reopened.capture_width);
  EXPECT_EQ(started.encode_width, reopened.encode_width);
  EXPECT_EQ(20, reopened.encode_frame_rate);
}

TEST_F(VideoModuleStartTest, ConfiguredCameraKeepsItsConfigurationAtWork) {
  VideoModuleImpl* ann = AddModule("ann");
  const uint32_t camera = CameraId();
  // Rate 15 and quality 50 differ from the 20 and 80 an unconfigured camera gets at work, so a
  // start that overwrote the configuration would show in the checks below.
  VideoDeviceConfig config;
  config.capture_width = 640;
  config.capture_height = 480;
  config.encode_width = 320;
  config.encode_height = 240;
  config.frame_rate = 15;
  config.quality = 50;
  ASSERT_EQ(0, ann->SetVideoDeviceConfig(camera, config));
  ASSERT_EQ(1, ann->OpenListedDevices());
  ASSERT_TRUE(StartAndWait(ann, "ann"));
  const LocalVideoParam param = ann->local()->GetState(camera).param;
  EXPECT_EQ(320, param.encode_width);
  EXPECT_EQ(240, param.encode_height);
  EXPECT_EQ(15, param.encode_frame_rate);
  EXPECT_EQ(50, param.bitrate_percent);
}

TEST_F(VideoModuleStartTest, PacedRenderIsOnUntilSwitchedOff) {
  VideoModuleImpl* module = AddModule("ann");
  EXPECT_TRUE(module->IsVideoJitterEnabled());
  EXPECT_TRUE(module->remote()->paced_render());
  // Values repeat on purpose: setting the state already in force must also return 0 and leave it
  // unchanged.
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
