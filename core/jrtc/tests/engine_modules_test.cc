// The engine's camera list and render module.
#include <QApplication>
#include <QWidget>

#include <atomic>
#include <cstring>
#include <memory>

#include "base/waitable_event.h"
#include "core/jrtc/api/engine_interface.h"
#include "core/jrtc/api/factory_interface.h"
#include "core/jrtc/api/video_capture_module_interface.h"
#include "core/jrtc/api/video_engine.h"
#include "core/jrtc/capture/video_capture_runner.h"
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

// The program's camera back end: one camera with two formats.
class FakeCameraModule : public VideoCaptureModuleInterface,
                         public VideoCaptureRunner {
 public:
  int NumOfDevices() override { return 1; }
  int GetDeviceName(int index, DeviceName* device) override {
    if (index == 0) {
      std::strcpy(device->name, "Module Camera");
      std::strcpy(device->id, "module:0");
    }
    return 0;
  }
  int ResetCaptureDevices() override {
    ++resets;
    return 0;
  }
  int NumOfSupportedFormats(const DeviceName* device) override {
    return std::strcmp(device->id, "module:0") == 0 ? 2 : 0;
  }
  int GetSupportedFormat(const DeviceName*,
                         int index,
                         VideoFormat* format) override {
    if (index == failing_format)
      return -1;
    format->width = index == 0 ? 640 : 1920;
    format->pixel_type = 1;
    return 0;
  }
  VideoCapturer* Create(const DeviceName*) override {
    ++created;
    return CreateVideoCapturePrxoy(this, nullptr, 0);
  }
  void Delete(VideoCapturer* capturer) override {
    ++deleted;
    DeleteVideoCapturePrxoy(capturer);
  }
  // VideoCaptureRunner:
  int Start(const VideoFormat*) override { return 1; }
  void Stop() override {}
  int SetRotation(int) override { return 0; }
  int GetRotation(int*) override { return 0; }
  int SetMirror(bool, bool) override { return 0; }
  int GetMirror(bool*, bool*) override { return 0; }
  void SetCallback(Callback*) override {}

  int resets = 0, created = 0, deleted = 0;
  int failing_format = -1;  // a capability the module cannot read
};

TEST(EngineCameraModuleTest, TheProgramsCameraModuleTakesThePlaceOfV4L2) {
  FakeCameraModule module;
  FactoryInterface* factory = FactoryInterface::Create();
  ASSERT_EQ(factory->Init(&module, 0, 0, 0), 0);
  EngineInterface* engine = factory->CreateEngine();
  VideoDeviceManager* cameras =
      engine->GetVideoEngine()->GetVideoDeviceManager();
  ASSERT_EQ(cameras->GetDeviceCount(), 1);
  EXPECT_GE(module.resets, 1);
  DeviceName camera;
  cameras->GetDevice(0, &camera);
  EXPECT_STREQ(camera.name, "Module Camera");
  ASSERT_EQ(cameras->GetCapabilityCount(camera), 2);
  VideoFormat format;
  cameras->GetCapability(camera, 1, &format);
  EXPECT_EQ(format.width, 1920);
  // A capability the module fails to read is not offered. The formats are
  // read once per listing: the change shows after a refresh.
  module.failing_format = 0;
  EXPECT_EQ(cameras->GetCapabilityCount(camera), 2);
  cameras->Refresh();
  ASSERT_EQ(cameras->GetCapabilityCount(camera), 1);
  ASSERT_EQ(cameras->GetCapability(camera, 0, &format), 0);
  EXPECT_EQ(format.width, 1920);
  module.failing_format = -1;
  VideoCapturer* capturer = cameras->CreateCapturer(camera);
  ASSERT_TRUE(capturer);
  EXPECT_EQ(module.created, 1);
  cameras->DeleteCapturer(capturer);
  EXPECT_EQ(module.deleted, 1);
  factory->DeleteEngine(engine);
  factory->Uninit();
  FactoryInterface::Delete(factory);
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
