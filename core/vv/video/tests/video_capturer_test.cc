// The camera capturer over the kit's fake camera, through the real library.
#include "core/vv/video/video_capturer.h"

#include <memory>
#include <vector>

#include "core/vv/device_id_allocator.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"

namespace vv {
namespace {

class VideoCapturerPipelineTest : public ::testing::Test {
 protected:
  std::unique_ptr<VideoCaptureInterface> Camera() {
    return env_.video_engine()->CreateCapturer(env_.CameraName());
  }

  pipeline_testing::VideoPipelineEnvironment env_;
};

TEST_F(VideoCapturerPipelineTest, FramesComeWithTheAskedFormatTurnAndMark) {
  const struct Case {
    const char* label;
    VideoFormat format;
    VideoRotation rotation;
    VideoMirror mirror;
    const char* watermark;
    VideoSize size;
    bool marked;
  } kCases[] = {
      {"plain",
       {640, 480, 30.0f, 9},
       kVideoRotation_0,
       {},
       "",
       {640, 480},
       false},
      {"15 fps",
       {640, 480, 15.0f, 9},
       kVideoRotation_0,
       {},
       "",
       {640, 480},
       false},
      {"turned",
       {640, 480, 30.0f, 9},
       kVideoRotation_90,
       {},
       "",
       {480, 640},
       false},
      {"turned and mirrored",
       {640, 480, 29.97f, 9},
       kVideoRotation_270,
       {true, true},
       "",
       {480, 640},
       false},
      {"watermarked",
       {640, 480, 30.0f, 9},
       kVideoRotation_0,
       {false, true},
       "Brivantel",
       {640, 480},
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<VideoCaptureInterface> capturer = Camera();
    ASSERT_NE(capturer, nullptr);
    EXPECT_EQ(capturer->AsVideoSource(), capturer.get());
    EXPECT_EQ(capturer->AsMediaStream(), nullptr);
    pipeline_testing::CaptureStateRecorder observer;
    capturer->AddObserver(&observer);
    capturer->AddObserver(&observer);  // stays in the list once
    EXPECT_EQ(capturer->SetRotation(c.rotation), 0);
    EXPECT_EQ(capturer->SetMirror(c.mirror), 0);
    EXPECT_EQ(capturer->GetRotation(), c.rotation);
    EXPECT_EQ(capturer->GetMirror(), c.mirror);
    if (*c.watermark) {
      TextStyle style;
      style.font_size = 40;
      EXPECT_EQ(capturer->SetWatermark(c.watermark, style, OverlayPosition()),
                0);
    }
    pipeline_testing::RecordingVideoSink sink(env_.wake());
    capturer->AddOrUpdateVideoSink(&sink, VideoSinkWants());
    EXPECT_EQ(capturer->Start(c.format, 1, 5000), kVideoCaptureStarting);
    ASSERT_TRUE(env_.RunUntil([&] {
      return sink.frames() >= 3 && observer.states.size() >= 2 &&
             !observer.sizes.empty();
    }));
    EXPECT_EQ(sink.last_size(), c.size);
    // The fake camera's pictures are one flat grey; a watermark is not.
    if (c.marked)
      EXPECT_GT(sink.last_luma_levels(), 2);
    else
      EXPECT_EQ(sink.last_luma_levels(), 1);
    // The library reports the opening, then the first picture.
    EXPECT_EQ(observer.states,
              (std::vector<int>{kVideoCaptureStarting, kVideoCaptureStarted}));
    EXPECT_EQ(observer.sizes.front(), (VideoSize{640, 480}));
    EXPECT_EQ(capturer->GetInputSize(), (VideoSize{640, 480}));
    capturer->Stop();
    capturer->RemoveVideoSink(&sink);
    capturer->RemoveObserver(&observer);
  }
}

TEST_F(VideoCapturerPipelineTest, AFailedCameraIsReopenedAndReportedOnce) {
  std::unique_ptr<VideoCaptureInterface> capturer = Camera();
  ASSERT_NE(capturer, nullptr);
  static_cast<VideoCapturer*>(capturer.get())
      ->set_restart_delay_for_testing(base::TimeDelta::FromMilliseconds(20));
  pipeline_testing::CaptureStateRecorder observer;
  // The camera recovers once its failure has been reported.
  observer.on_state = [this](int state) {
    if (state == kVideoCaptureFailed)
      env_.camera()->fail_poll_after = -1;
  };
  capturer->AddObserver(&observer);
  pipeline_testing::RecordingVideoSink sink(env_.wake());
  capturer->AddOrUpdateVideoSink(&sink, VideoSinkWants());
  env_.camera()->fail_poll_after = 5;
  EXPECT_EQ(capturer->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000),
            kVideoCaptureStarting);
  ASSERT_TRUE(env_.RunUntil([&] { return observer.states.size() >= 5; }));
  EXPECT_EQ(observer.states,
            (std::vector<int>{kVideoCaptureStarting, kVideoCaptureStarted,
                              kVideoCaptureFailed, kVideoCaptureStarting,
                              kVideoCaptureStarted}));
  const int before = sink.frames();
  ASSERT_TRUE(env_.RunUntil([&] { return sink.frames() >= before + 3; }));
  EXPECT_EQ(sink.last_size(), (VideoSize{640, 480}));
  capturer->Stop();
  capturer->RemoveVideoSink(&sink);
  capturer->RemoveObserver(&observer);
}

TEST_F(VideoCapturerPipelineTest, StartWhileRunningReportsTheStateOnly) {
  std::unique_ptr<VideoCaptureInterface> capturer = Camera();
  ASSERT_NE(capturer, nullptr);
  pipeline_testing::CaptureStateRecorder observer;
  capturer->AddObserver(&observer);
  const VideoFormat format{640, 480, 30.0f, 9};
  EXPECT_EQ(capturer->Start(format, 1, 5000), kVideoCaptureStarting);
  EXPECT_EQ(capturer->Start(format, 1, 5000), kVideoCaptureStarting);
  ASSERT_TRUE(env_.RunUntil([&] { return observer.states.size() >= 2; }));
  EXPECT_EQ(capturer->Start(format, 1, 5000), kVideoCaptureStarted);
  EXPECT_EQ(env_.camera()->open_count(), 1);
  capturer->Stop();
  // A stop is not reported; a start after it is, as the library reports it.
  EXPECT_EQ(capturer->Start(format, 1, 5000), kVideoCaptureStarting);
  pipeline_testing::RecordingVideoSink sink(env_.wake());
  capturer->AddOrUpdateVideoSink(&sink, VideoSinkWants());
  ASSERT_TRUE(env_.RunUntil(
      [&] { return sink.frames() >= 2 && observer.states.size() >= 4; }));
  EXPECT_EQ(observer.states,
            (std::vector<int>{kVideoCaptureStarting, kVideoCaptureStarted,
                              kVideoCaptureStarting, kVideoCaptureStarted}));
  capturer->Stop();
  capturer->RemoveVideoSink(&sink);
  capturer->RemoveObserver(&observer);
}

TEST_F(VideoCapturerPipelineTest, OnlyListedCamerasGetACapturer) {
  EXPECT_EQ(env_.video_engine()->CreateCapturer(
                DeviceName{"Fake Camera", "/dev/video9"}),
            nullptr);
  EXPECT_EQ(env_.video_engine()->CreateCapturer(DeviceName{}), nullptr);
  std::vector<VideoDeviceInfo> devices =
      env_.video_engine()->GetVideoDeviceModule()->GetDevices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].name, env_.CameraName());
  EXPECT_EQ(devices[0].identity.GetKind(), 0);
  // The camera's index is held in the process's id space: no other device
  // is handed it while the camera is listed.
  std::unique_ptr<DeviceIdAllocator::Handle> other =
      GetDeviceIdAllocator()->Allocate();
  ASSERT_TRUE(other);
  EXPECT_NE(other->id(), devices[0].identity.GetIndex());
  // Sorted by size and rate: 640x480 at 15 and 30, then 1280x720.
  ASSERT_EQ(devices[0].formats.size(), 3u);
  EXPECT_EQ(devices[0].formats[0].frame_rate, 15.0f);
  EXPECT_EQ(devices[0].formats[1].frame_rate, 30.0f);
  EXPECT_EQ(devices[0].formats[2].width, 1280);
}

}  // namespace
}  // namespace vv
