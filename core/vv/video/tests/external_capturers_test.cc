// Capturers over external devices: raw frames turned and mirrored, capture
// runners, devices that leave, and encoded streams forwarded as they are.
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "core/vv/video/video_device_module.h"
#include "gtest/gtest.h"

namespace vv {
namespace {

class ExternalCapturersTest : public ::testing::Test {
 protected:
  VideoEngine* engine() { return env_.video_engine(); }
  VideoDeviceModuleInterface* devices() {
    return engine()->GetVideoDeviceModule();
  }

  pipeline_testing::VideoPipelineEnvironment env_;
};

TEST_F(ExternalCapturersTest, FrameDeviceFramesAreTurnedAndMirrored) {
  const struct Case {
    const char* label;
    VideoRotation rotation;
    VideoMirror mirror;
    VideoSize size;
    int top_left;  // the left half is dark (40), the right half bright
  } kCases[] = {
      {"as it is", kVideoRotation_0, {}, {640, 480}, 40},
      {"left-right", kVideoRotation_0, {false, true}, {640, 480}, 200},
      {"upside down", kVideoRotation_0, {true, false}, {640, 480}, 40},
      {"both: half a turn", kVideoRotation_0, {true, true}, {640, 480}, 200},
      // Clockwise: the bottom-left corner comes to the top left.
      {"quarter turn", kVideoRotation_90, {}, {480, 640}, 40},
      {"three quarters", kVideoRotation_270, {}, {480, 640}, 200},
  };
  pipeline_testing::RecordingCaptureRunner runner;
  pipeline_testing::FakeFrameDevice device(7, &runner);
  ASSERT_EQ(devices()->AddExternalDevice(&device), 0);
  EXPECT_EQ(devices()->AddExternalDevice(&device), -1);
  EXPECT_EQ(devices()->GetExternalDevice(device.GetDeviceName()), &device);
  EXPECT_EQ(devices()->GetExternalDevice(env_.CameraName()), nullptr);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<VideoCaptureInterface> capturer =
        engine()->CreateCapturer(device.GetDeviceName());
    ASSERT_NE(capturer, nullptr);
    EXPECT_EQ(capturer->AsVideoSource(), capturer.get());
    EXPECT_EQ(capturer->AsMediaStream(), nullptr);
    EXPECT_EQ(capturer->SetCaptureFormat(VideoFormat{}), 1);
    pipeline_testing::CaptureStateRecorder observer;
    capturer->AddObserver(&observer);
    EXPECT_EQ(capturer->SetRotation(c.rotation), 0);
    EXPECT_EQ(capturer->SetMirror(c.mirror), 0);
    pipeline_testing::RecordingVideoSink sink(env_.wake());
    capturer->AddOrUpdateVideoSink(&sink, VideoSinkWants());
    EXPECT_EQ(capturer->Start(VideoFormat{640, 480, 30.0f, 1}, 1, 5000),
              kVideoCaptureStarted);
    EXPECT_EQ(capturer->Start(VideoFormat{}, 1, 5000), kVideoCaptureFailed);
    EXPECT_EQ(device.sink_count(), 1);
    for (int i = 0; i < 3; ++i)
      device.Push(640, 480);
    ASSERT_TRUE(env_.RunUntil([&] {
      return sink.frames() == 3 && !observer.states.empty() &&
             !observer.sizes.empty();
    }));
    EXPECT_EQ(sink.last_size(), c.size);
    EXPECT_EQ(sink.last_top_left_luma(), c.top_left);
    EXPECT_EQ(observer.sizes, std::vector<VideoSize>{c.size});  // once
    EXPECT_EQ(capturer->GetInputSize(), c.size);
    capturer->Stop();
    EXPECT_EQ(device.sink_count(), 0);
    ASSERT_TRUE(env_.RunUntil([&] { return observer.states.size() >= 2; }));
    EXPECT_EQ(observer.states,
              (std::vector<int>{kVideoCaptureStarted, kVideoCaptureStopped}));
    capturer->RemoveVideoSink(&sink);
    capturer->RemoveObserver(&observer);
  }
  EXPECT_EQ(runner.calls.size(), 2 * std::size(kCases));
  EXPECT_EQ(devices()->RemoveExternalDevice(&device), 0);
  EXPECT_EQ(devices()->RemoveExternalDevice(&device), -1);
}

// Cameras and external devices are told apart by what registered them,
// not by the kind a device reports: kind 16 has the camera's low bits.
TEST_F(ExternalCapturersTest, ExternalDevicesOfAnyKindSurviveACameraRescan) {
  class KindSixteenDevice : public pipeline_testing::FakeFrameDevice {
   public:
    using FakeFrameDevice::FakeFrameDevice;
    int GetKind() override { return 16; }
  };
  pipeline_testing::RecordingCaptureRunner runner;
  KindSixteenDevice device(9, &runner);
  ASSERT_EQ(devices()->AddExternalDevice(&device), 0);
  auto* module = static_cast<VideoDeviceModule*>(devices());
  module->OnVideoDevicesChanged();
  EXPECT_EQ(devices()->GetExternalDevice(device.GetDeviceName()), &device);
  EXPECT_TRUE(devices()->HasDevice(env_.CameraName()));
  EXPECT_EQ(devices()->RemoveExternalDevice(&device), 0);
}

// Photos of an external device's pictures: a second request while the
// first waits shares its picture, each in its own file; one made from
// inside a report is answered with the next picture; a request still
// pending when the capturer goes is never reported.
TEST_F(ExternalCapturersTest, EveryPhotoRequestIsAnswered) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  pipeline_testing::RecordingCaptureRunner runner;
  pipeline_testing::FakeFrameDevice device(11, &runner);
  ASSERT_EQ(devices()->AddExternalDevice(&device), 0);
  std::unique_ptr<VideoCaptureInterface> capturer =
      engine()->CreateCapturer(device.GetDeviceName());
  ASSERT_NE(capturer, nullptr);
  pipeline_testing::PhotoLog log;
  const PhotoTakenCallback record = base::BindRepeating(
      &pipeline_testing::PhotoLog::Record, base::Unretained(&log));
  ASSERT_EQ(capturer->Start(VideoFormat{640, 480, 30.0f, 1}, 1, 5000),
            kVideoCaptureStarted);
  const auto path_of = [&](const std::string& name) {
    return dir.GetPath().AppendASCII(name);
  };
  for (size_t round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const base::FilePath first =
        path_of("photo" + std::to_string(round) + ".png");
    const base::FilePath second =
        path_of("again" + std::to_string(round) + ".png");
    capturer->TakePhoto(first, record);
    capturer->TakePhoto(second, record);
    device.Push(640, 480);
    ASSERT_TRUE(
        env_.RunUntil([&] { return log.results.size() >= 2 * (round + 1); }));
    EXPECT_EQ(log.results.size(), 2 * (round + 1));
    EXPECT_EQ(log.results[2 * round], 0);
    EXPECT_EQ(log.results[2 * round + 1], 0);
    EXPECT_EQ(log.paths[2 * round], first);
    EXPECT_EQ(log.paths[2 * round + 1], second);
    std::string first_bytes, second_bytes;
    ASSERT_TRUE(base::ReadFileToString(first, &first_bytes));
    ASSERT_TRUE(base::ReadFileToString(second, &second_bytes));
    EXPECT_FALSE(first_bytes.empty());
    EXPECT_EQ(first_bytes, second_bytes);
  }

  // Asked again from inside the report, while that picture is handed out:
  // the next picture answers.
  const base::FilePath inner = path_of("inner.png");
  VideoCaptureInterface* raw = capturer.get();
  capturer->TakePhoto(
      path_of("outer.png"),
      base::BindRepeating(
          [](VideoCaptureInterface* capturer, const base::FilePath& inner,
             const PhotoTakenCallback& record, int result,
             const base::FilePath& path) {
            record.Run(result, path);
            capturer->TakePhoto(inner, record);
          },
          raw, inner, record));
  device.Push(640, 480);
  ASSERT_TRUE(env_.RunUntil([&] { return log.results.size() >= 5; }));
  EXPECT_EQ(log.paths.back(), path_of("outer.png"));
  device.Push(640, 480);
  ASSERT_TRUE(env_.RunUntil([&] { return log.results.size() >= 6; }));
  EXPECT_EQ(log.results.back(), 0);
  EXPECT_EQ(log.paths.back(), inner);
  EXPECT_TRUE(base::PathExists(inner));

  const base::FilePath never = path_of("never.png");
  capturer->TakePhoto(never, record);
  capturer->Stop();
  capturer.reset();
  env_.RunUntil([] { return false; }, base::TimeDelta::FromMilliseconds(50));
  EXPECT_EQ(log.results.size(), 6u);
  EXPECT_FALSE(base::PathExists(never));
  EXPECT_EQ(devices()->RemoveExternalDevice(&device), 0);
}

TEST_F(ExternalCapturersTest, RefusedStartsAndLostDevicesLetGo) {
  pipeline_testing::RecordingCaptureRunner runner;
  pipeline_testing::FakeFrameDevice device(9, &runner);
  pipeline_testing::FakeFrameDevice other(10, nullptr);
  ASSERT_EQ(devices()->AddExternalDevice(&device), 0);
  ASSERT_EQ(devices()->AddExternalDevice(&other), 0);
  std::unique_ptr<VideoCaptureInterface> capturer =
      engine()->CreateCapturerForDevice(&device);
  ASSERT_NE(capturer, nullptr);
  pipeline_testing::CaptureStateRecorder observer;
  capturer->AddObserver(&observer);

  runner.accept = false;
  EXPECT_EQ(capturer->Start(VideoFormat{}, 1, 5000), kVideoCaptureFailed);
  capturer->Stop();
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"start 9", "stop 9"}));
  EXPECT_EQ(device.sink_count(), 0);

  runner.accept = true;
  EXPECT_EQ(capturer->Start(VideoFormat{}, 1, 5000), kVideoCaptureStarted);
  EXPECT_EQ(device.sink_count(), 1);
  // The capturer lets go of the leaving device at once, and only once.
  ASSERT_EQ(devices()->RemoveExternalDevice(&device), 0);
  EXPECT_EQ(device.sink_count(), 0);
  EXPECT_EQ(devices()->RemoveExternalDevice(&other), 0);
  capturer->Stop();
  EXPECT_EQ(runner.calls, (std::vector<std::string>{"start 9", "stop 9",
                                                    "start 9", "stop 9"}));
  EXPECT_EQ(capturer->Start(VideoFormat{}, 1, 5000), kVideoCaptureFailed);
  ASSERT_TRUE(env_.RunUntil([&] { return observer.states.size() >= 4; }));
  EXPECT_EQ(observer.states,
            (std::vector<int>{kVideoCaptureFailed, kVideoCaptureStopped,
                              kVideoCaptureStarted, kVideoCaptureStopped}));
  EXPECT_FALSE(devices()->HasDevice(device.GetDeviceName()));
  capturer->RemoveObserver(&observer);
}

TEST_F(ExternalCapturersTest, StreamDevicePacketsAreForwardedNotReencoded) {
  // The camera's encoded packets feed the stream device; a send stream for
  // the stream capturer forwards them to a receive stream.
  pipeline_testing::RecordingCaptureRunner runner;
  pipeline_testing::FakeStreamDevice device(11, &runner);
  ASSERT_EQ(devices()->AddExternalDevice(&device), 0);
  std::unique_ptr<VideoCaptureInterface> camera =
      engine()->CreateCapturer(env_.CameraName());
  ASSERT_NE(camera, nullptr);
  std::unique_ptr<VideoSendStreamInterface> encoder =
      engine()->CreateSendStreamForCapturer(camera.get(), &device, 1,
                                            env_.Codec("VP8", 640, 480));
  ASSERT_NE(encoder, nullptr);

  std::unique_ptr<VideoCaptureInterface> capturer =
      engine()->CreateCapturer(device.GetDeviceName());
  ASSERT_NE(capturer, nullptr);
  EXPECT_EQ(capturer->AsVideoSource(), nullptr);
  EXPECT_EQ(capturer->AsMediaStream(), &device);
  pipeline_testing::CaptureStateRecorder observer;
  capturer->AddObserver(&observer);
  capturer->SetRotation(kVideoRotation_90);

  std::unique_ptr<VideoRecvStreamInterface> receiver =
      engine()->CreateRecvStream();
  pipeline_testing::LoopbackVideoTransport wire(env_.wake());
  wire.set_receiver(receiver.get());
  pipeline_testing::RecordingVideoSink remote(env_.wake());
  receiver->AddOrUpdateVideoSink(&remote, VideoSinkWants());
  std::unique_ptr<VideoSendStreamInterface> forwarder =
      engine()->CreateSendStreamForCapturer(capturer.get(), &wire, 1,
                                            VideoCodec());
  ASSERT_NE(forwarder, nullptr);
  EXPECT_EQ(forwarder->SetSendMode(1), 0);
  EXPECT_EQ(forwarder->Start(), 0);
  EXPECT_EQ(forwarder->Start(), -1);

  // Local viewing decodes only while started with a sink.
  pipeline_testing::RecordingVideoSink local(env_.wake());
  capturer->AddOrUpdateVideoSink(&local, VideoSinkWants());
  EXPECT_EQ(device.sink_count(), 1);  // the forwarder only
  EXPECT_EQ(capturer->Start(VideoFormat{}, 1, 5000), kVideoCaptureStarting);
  EXPECT_EQ(device.sink_count(), 2);

  EXPECT_EQ(encoder->Start(), 0);
  camera->Start(VideoFormat{640, 480, 30.0f, 9}, 1, 5000);
  ASSERT_TRUE(env_.RunUntil([&] {
    return remote.frames() >= 5 && local.frames() >= 5 &&
           !observer.sizes.empty() && !observer.states.empty();
  }));
  EXPECT_EQ(remote.last_size(), (VideoSize{640, 480}));
  EXPECT_EQ(local.last_size(), (VideoSize{480, 640}));
  EXPECT_EQ(observer.sizes.front(), (VideoSize{640, 480}));
  EXPECT_EQ(observer.states.front(), kVideoCaptureStarted);
  EXPECT_EQ(runner.calls, std::vector<std::string>{"start 11"});

  camera->Stop();
  encoder->Stop();
  encoder.reset();
  // Every forwarded packet is one the device was fed, byte for byte.
  const auto fed = device.fed_bytes();
  const auto sent = wire.bytes();
  ASSERT_FALSE(sent.empty());
  ASSERT_LE(sent.size(), fed.size());
  EXPECT_TRUE(std::equal(sent.begin(), sent.end(), fed.begin()));

  capturer->RemoveVideoSink(&local);
  EXPECT_EQ(device.sink_count(), 1);
  capturer->AddOrUpdateVideoSink(&local, VideoSinkWants());
  EXPECT_EQ(device.sink_count(), 2);
  capturer->Stop();
  EXPECT_EQ(device.sink_count(), 1);
  forwarder->Stop();
  EXPECT_EQ(device.sink_count(), 0);
  capturer->RemoveVideoSink(&local);
  wire.set_receiver(nullptr);
  receiver->RemoveVideoSink(&remote);
  capturer->RemoveObserver(&observer);
  EXPECT_EQ(devices()->RemoveExternalDevice(&device), 0);
  EXPECT_EQ(capturer->AsMediaStream(), nullptr);
}

// A stream device may leave the device module and go while a send stream
// over it still exists: the stream lets go of it when the module reports
// it lost (another device's loss leaves it be), so stopping, starting and
// deleting the stream afterwards touch nothing of the device.
TEST_F(ExternalCapturersTest, AStreamSendStreamLetsGoOfALostDevice) {
  pipeline_testing::RecordingCaptureRunner runner;
  auto device =
      std::make_unique<pipeline_testing::FakeStreamDevice>(13, &runner);
  pipeline_testing::FakeStreamDevice other(14, &runner);
  ASSERT_EQ(devices()->AddExternalDevice(device.get()), 0);
  ASSERT_EQ(devices()->AddExternalDevice(&other), 0);
  pipeline_testing::LoopbackVideoTransport wire(env_.wake());
  std::unique_ptr<VideoSendStreamInterface> sender =
      engine()->CreateStreamSendStream(device.get(), &wire);
  std::unique_ptr<VideoSendStreamInterface> bystander =
      engine()->CreateStreamSendStream(&other, &wire);
  ASSERT_NE(sender, nullptr);
  ASSERT_NE(bystander, nullptr);
  EXPECT_EQ(sender->SetSendMode(1), 0);
  EXPECT_EQ(sender->Start(), 0);
  EXPECT_EQ(bystander->Start(), 0);
  EXPECT_EQ(device->sink_count(), 1);
  EXPECT_EQ(other.sink_count(), 1);
  device->SendPacket(0, -1, pipeline_testing::LabelledPacket(1, true, true));
  EXPECT_EQ(wire.packets(), 1);

  // Another device's loss changes nothing for the stream.
  EXPECT_EQ(devices()->RemoveExternalDevice(&other), 0);
  EXPECT_EQ(device->sink_count(), 1);
  EXPECT_EQ(other.sink_count(), 0);
  // Its own: the sink goes with the listing, and the device may go too.
  EXPECT_EQ(devices()->RemoveExternalDevice(device.get()), 0);
  EXPECT_EQ(device->sink_count(), 0);
  device.reset();
  sender->Stop();
  EXPECT_EQ(sender->Start(), 0);
  sender->Stop();
  sender.reset();
  bystander.reset();
  EXPECT_EQ(wire.packets(), 1);
}

}  // namespace
}  // namespace vv
