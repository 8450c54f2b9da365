// Capturers made over a runner that captures for them.
#include "core/jrtc/capture/video_capture_runner.h"

#include <vector>

#include "core/jrtc/capture/video_capture_source.h"
#include "core/jrtc/capture/video_capturer.h"
#include "core/jrtc/testing/synthetic_video.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

class FakeRunner : public VideoCaptureRunner {
 public:
  int Start(const VideoFormat* format) override {
    started_with = *format;
    ++starts;
    return start_result;
  }
  void Stop() override { ++stops; }
  int SetRotation(int value) override {
    rotation = value;
    return 0;
  }
  int GetRotation(int* value) override {
    *value = rotation;
    return 0;
  }
  int SetMirror(bool v, bool h) override {
    vertical = v;
    horizontal = h;
    return 0;
  }
  int GetMirror(bool* v, bool* h) override {
    *v = vertical;
    *h = horizontal;
    return 0;
  }
  void SetCallback(Callback* value) override { callback = value; }

  Callback* callback = nullptr;
  VideoFormat started_with;
  int start_result = VideoCapturer::kStarting;
  int starts = 0, stops = 0, rotation = 0;
  bool vertical = false, horizontal = false;
};

class CountingSink : public VideoSinkInterface {
 public:
  void OnFrame(const VideoFrame& frame) override {
    widths.push_back(frame.width());
  }
  std::vector<int> widths;
};

class StateLog : public VideoCapturer::Observer {
 public:
  void OnVideoCaptureStateChanged(VideoCapturer*, int state) override {
    states.push_back(state);
  }
  void OnVideoInputSizeChanged(VideoCapturer*, int w, int) override {
    sizes.push_back(w);
  }
  std::vector<int> states, sizes;
};

TEST(VideoCaptureRunnerTest, CapturerDrivesTheRunnerAndTakesItsFrames) {
  FakeRunner runner;
  VideoFormat formats[2];
  formats[0].width = 640;
  formats[1].width = 1280;
  VideoCapturer* capturer = CreateVideoCapturePrxoy(&runner, formats, 2);
  ASSERT_TRUE(capturer);
  ASSERT_EQ(capturer->formats().size(), 2u);
  EXPECT_EQ(capturer->formats()[1].width, 1280);
  ASSERT_TRUE(runner.callback);

  StateLog log;
  capturer->AddObserver(&log);
  VideoCaptureSource source(capturer);
  CountingSink sink;
  source.AddOrUpdateSink(&sink, VideoSinkWants());
  VideoFormat format;
  format.width = 320;
  format.height = 240;
  EXPECT_EQ(capturer->Start(&source, format), VideoCapturer::kStarting);
  EXPECT_EQ(runner.started_with.width, 320);
  runner.callback->OnCaptureStateChanged(VideoCapturer::kStarted);
  runner.callback->OnFrame(testing::MakeSyntheticFrame(320, 240, 0));
  runner.callback->OnFrame(testing::MakeSyntheticFrame(320, 240, 1));
  EXPECT_EQ(sink.widths, (std::vector<int>{320, 320}));
  EXPECT_EQ(log.states, (std::vector<int>{VideoCapturer::kStarting,
                                          VideoCapturer::kStarted}));
  EXPECT_EQ(log.sizes, std::vector<int>{320});

  // Turning and mirroring are the runner's.
  EXPECT_EQ(capturer->SetRotation(270), 0);
  EXPECT_EQ(runner.rotation, 270);
  EXPECT_EQ(capturer->SetRotation(33), -1);
  capturer->SetMirror(true, false);
  bool vertical = false, horizontal = true;
  capturer->GetMirror(&vertical, &horizontal);
  EXPECT_TRUE(vertical);
  EXPECT_FALSE(horizontal);

  capturer->Stop();
  EXPECT_EQ(runner.stops, 1);
  // Frames after the stop go nowhere.
  runner.callback->OnFrame(testing::MakeSyntheticFrame(320, 240, 2));
  EXPECT_EQ(sink.widths.size(), 2u);
  capturer->Stop();
  EXPECT_EQ(runner.stops, 1);

  // A refused start is reported as it came.
  runner.start_result = VideoCapturer::kFailed;
  EXPECT_EQ(capturer->Start(&source, format), VideoCapturer::kFailed);
  EXPECT_EQ(log.states.back(), VideoCapturer::kFailed);
  source.RemoveSink(&sink);
  DeleteVideoCapturePrxoy(capturer);
  EXPECT_EQ(runner.callback, nullptr);
  EXPECT_EQ(CreateVideoCapturePrxoy(nullptr, formats, 2), nullptr);
}

}  // namespace
}  // namespace jrtc
