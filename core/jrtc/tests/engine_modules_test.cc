// The engine's camera list and render module.
#include <QApplication>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <memory>

#include "base/waitable_event.h"
#include "core/jrtc/api/video_engine.h"
#include "core/jrtc/capture/video_capturer.h"
#include "core/jrtc/jrtc_engine.h"
#include "core/jrtc/render/video_renderer.h"
#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"

// Qt's offscreen platform and fontconfig keep objects for the life of the
// process; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}

namespace jrtc {
namespace {

class EngineModulesTest : public ::testing::Test {
 protected:
  EngineModulesTest()
      : engine_(nullptr,
                media::VideoCaptureDeviceFactory::CreateWithDevice(
                    std::make_shared<media::FakeV4L2Device>())) {}
  JrtcEngine engine_;
};

TEST_F(EngineModulesTest, CameraListCapabilitiesAndCapturers) {
  VideoDeviceManager* cameras =
      engine_.GetVideoEngine()->GetVideoDeviceManager();
  ASSERT_EQ(cameras->GetDeviceCount(), 1);
  EXPECT_EQ(cameras->Refresh(), 1);
  DeviceName camera;
  ASSERT_EQ(cameras->GetDevice(0, &camera), 0);
  EXPECT_STREQ(camera.name, "Fake Camera");
  EXPECT_STREQ(camera.id, "/dev/video0");
  EXPECT_EQ(cameras->GetDevice(1, &camera), -1);
  cameras->GetDevice(0, &camera);

  struct Case {
    int width, height;
    float rate;
    int pixel_type;
  } kCases[] = {{640, 480, 30, 9}, {640, 480, 15, 9}, {1280, 720, 30, 12}};
  ASSERT_EQ(cameras->GetCapabilityCount(camera),
            static_cast<int>(std::size(kCases)));
  for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) {
    VideoFormat format;
    ASSERT_EQ(cameras->GetCapability(camera, i, &format), 0);
    EXPECT_EQ(format.width, kCases[i].width);
    EXPECT_EQ(format.height, kCases[i].height);
    EXPECT_EQ(format.frame_rate, kCases[i].rate);
    EXPECT_EQ(format.pixel_type, kCases[i].pixel_type);
  }
  VideoFormat unused;
  EXPECT_EQ(cameras->GetCapability(camera, 3, &unused), -1);

  VideoCapturer* capturer = cameras->CreateCapturer(camera);
  ASSERT_TRUE(capturer);
  cameras->DeleteCapturer(capturer);
  EXPECT_EQ(capturer, nullptr);
  DeviceName other;
  std::strcpy(other.id, "/dev/video1");
  EXPECT_EQ(cameras->CreateCapturer(other), nullptr);
}

class CountingTransport : public Transport {
 public:
  int SendRtp(int stream_id,
              const CopyOnWriteBuffer&,
              const PacketOptions& options) override {
    last_stream_id = stream_id;
    if (options.last_packet && ++pictures == 3)
      done.Signal();
    return 0;
  }
  std::atomic<int> last_stream_id{0};
  std::atomic<int> pictures{0};
  base::WaitableEvent done;
};

TEST_F(EngineModulesTest, SendStreamReadsTheCameraThroughItsHandle) {
  VideoEngine* video = engine_.GetVideoEngine();
  VideoDeviceManager* cameras = video->GetVideoDeviceManager();
  DeviceName camera;
  ASSERT_EQ(cameras->GetDevice(0, &camera), 0);
  VideoCapturer* capturer = cameras->CreateCapturer(camera);
  ASSERT_TRUE(capturer);
  CountingTransport transport;
  VideoCodec codec;
  ASSERT_EQ(video->GetCodecList()->GetCodec(0, &codec), 0);
  codec.width = 320;
  codec.height = 240;
  codec.start_bitrate = 300;
  int id = 0;
  EXPECT_EQ(video->CreateCapturerSendStream(&id, &transport, nullptr,
                                            kSendContinuous, codec),
            nullptr);
  ASSERT_TRUE(video->CreateCapturerSendStream(
      &id, &transport, capturer->GetNativeHandle(), kSendContinuous, codec));
  video->SetSending(id, true);
  // The camera runs without any frame input of its own.
  ASSERT_EQ(capturer->Start(nullptr, VideoFormat()), VideoCapturer::kStarting);
  EXPECT_TRUE(transport.done.TimedWait(base::TimeDelta::FromSeconds(20)));
  EXPECT_EQ(transport.last_stream_id.load(), id);
  EXPECT_EQ(video->DeleteSendStream(id), 0);
  capturer->Stop();
  cameras->DeleteCapturer(capturer);
}

TEST_F(EngineModulesTest, RenderModuleMakesRenderersForWindows) {
  static int argc = 1;
  static char name[] = "jrtc_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  VideoRenderModule* module = engine_.GetVideoEngine()->GetRenderModule();
  EXPECT_EQ(module->SetOption(7), 0);
  EXPECT_EQ(module->GetOption(), 7);
  EXPECT_EQ(module->CreateRenderer(nullptr, 0, 2, RenderLayout(), false, 0),
            nullptr);
  QWidget window;
  window.resize(64, 64);
  EXPECT_EQ(module->CreateRenderer(&window, 0, 2, RenderLayout(), false, 1),
            nullptr);
  VideoRenderer* renderer =
      module->CreateRenderer(&window, 3, 2, RenderLayout(), true, 0);
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->index(), 3);
  EXPECT_TRUE(renderer->flag());
  EXPECT_EQ(renderer->widget_for_testing()->parentWidget(), &window);
  module->DeleteRenderer(renderer);
  EXPECT_EQ(renderer, nullptr);
}

}  // namespace
}  // namespace jrtc
