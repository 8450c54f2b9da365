// The camera capturer over the kit's V4L2 capture with a fake device layer.
#include "core/jrtc/capture/video_capturer.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/waitable_event.h"
#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/capture/video_capture_source.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"
#include "media/video/video_capture_device_factory.h"

namespace jrtc {
namespace {

class FrameRecorder : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    std::lock_guard<std::mutex> lock(mutex);
    frames.push_back(frame);
    if (frames.size() == wanted)
      enough.Signal();
  }
  std::mutex mutex;
  std::vector<VideoFrame> frames;
  size_t wanted = 4;
  base::WaitableEvent enough;
};

class StateRecorder : public VideoCapturer::Observer {
 public:
  void OnVideoCaptureStateChanged(VideoCapturer*, int state) override {
    std::lock_guard<std::mutex> lock(mutex);
    states.push_back(state);
    if (state == VideoCapturer::kFailed)
      failed.Signal();
  }
  void OnVideoInputSizeChanged(VideoCapturer*, int width, int height) override {
    std::lock_guard<std::mutex> lock(mutex);
    sizes.push_back(width * 10000 + height);
  }
  std::mutex mutex;
  std::vector<int> states;
  std::vector<int> sizes;
  base::WaitableEvent failed;
};

DeviceName Camera(const char* id) {
  DeviceName name;
  std::strcpy(name.name, "Fake Camera");
  std::strcpy(name.id, id);
  return name;
}

class VideoCapturerTest : public ::testing::Test {
 protected:
  std::shared_ptr<media::FakeV4L2Device> device_ =
      std::make_shared<media::FakeV4L2Device>();
  std::unique_ptr<media::VideoCaptureDeviceFactory> factory_ =
      media::VideoCaptureDeviceFactory::CreateWithDevice(device_);
};

TEST_F(VideoCapturerTest, CameraFramesReachTheSinksAsAsked) {
  struct Case {
    const char* name;
    int rotation;
    bool mirror;
    int max_pixels;
    int width, height;
  } kCases[] = {
      {"as captured", 0, false, 0, 640, 480},
      {"turned", 90, false, 0, 480, 640},
      {"mirrored", 0, true, 0, 640, 480},
      {"scaled by the adapter", 0, false, 320 * 240, 320, 240},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    VideoCapturer capturer(factory_.get(), Camera("/dev/video0"));
    StateRecorder observer;
    capturer.AddObserver(&observer);
    capturer.AddObserver(&observer);  // once only
    VideoCaptureSource* source = VideoCaptureSource::Create(&capturer);
    FrameRecorder sink;
    source->AddOrUpdateSink(&sink, VideoSinkWants());
    EXPECT_TRUE(source->HasSinks());
    ASSERT_EQ(capturer.SetRotation(c.rotation), 0);
    capturer.SetMirror(false, c.mirror);
    if (c.max_pixels)
      capturer.SetResolutionRequest(-1, c.max_pixels, 0);
    VideoFormat format;
    format.width = 640;
    format.height = 480;
    format.frame_rate = 30;
    EXPECT_EQ(capturer.Start(source, format), VideoCapturer::kStarting);
    ASSERT_TRUE(sink.enough.TimedWait(base::TimeDelta::FromSeconds(10)));
    capturer.Stop();
    EXPECT_EQ(capturer.state(), VideoCapturer::kStopped);
    source->RemoveSink(&sink);
    VideoCaptureSource::Delete(source);

    int width = 0, height = 0;
    capturer.GetInputSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    std::lock_guard<std::mutex> lock(sink.mutex);
    int64_t previous = 0;
    for (size_t i = 0; i < sink.frames.size(); ++i) {
      const VideoFrame& frame = sink.frames[i];
      EXPECT_EQ(frame.width(), c.width);
      EXPECT_EQ(frame.height(), c.height);
      EXPECT_GT(frame.timestamp_us(), previous);
      previous = frame.timestamp_us();
      // The fake camera's luma carries the picture number: none is lost.
      const auto* i420 = frame.video_frame_buffer()->GetI420();
      const auto* first = sink.frames[0].video_frame_buffer()->GetI420();
      EXPECT_NEAR(i420->DataY()[0], first->DataY()[0] + static_cast<int>(i), 1);
    }
    std::lock_guard<std::mutex> state_lock(observer.mutex);
    ASSERT_GE(observer.states.size(), 2u);
    EXPECT_EQ(observer.states[0], VideoCapturer::kStarting);
    EXPECT_EQ(observer.states[1], VideoCapturer::kStarted);
    EXPECT_EQ(observer.sizes, std::vector<int>{640 * 10000 + 480});
  }
}

TEST_F(VideoCapturerTest, MissingAndFailingCameras) {
  StateRecorder observer;
  {
    VideoCapturer capturer(factory_.get(), Camera("/dev/video5"));
    capturer.AddObserver(&observer);
    EXPECT_EQ(capturer.Start(nullptr, VideoFormat()), VideoCapturer::kFailed);
    EXPECT_EQ(capturer.SetRotation(45), -1);
  }
  device_->fail_poll_after = 2;
  VideoCapturer capturer(factory_.get(), Camera("/dev/video0"));
  StateRecorder failing;
  capturer.AddObserver(&failing);
  VideoCaptureSource source(&capturer);
  EXPECT_EQ(capturer.Start(&source, VideoFormat()), VideoCapturer::kStarting);
  ASSERT_TRUE(failing.failed.TimedWait(base::TimeDelta::FromSeconds(10)));
  capturer.Stop();
  std::lock_guard<std::mutex> lock(observer.mutex);
  EXPECT_EQ(observer.states, std::vector<int>{VideoCapturer::kFailed});
}

}  // namespace
}  // namespace jrtc
