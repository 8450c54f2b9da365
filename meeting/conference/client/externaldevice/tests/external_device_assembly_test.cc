// The net-render module in the program's engine, over the real video and
// voice modules with the pattern camera: a host's camera and microphone
// join the video and voice modules, and the own camera's encoded video
// reaches a host's render from a key frame on.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/aio/aio_engine.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/engine_assembly/engine_assembly.h"
#include "meeting/conference/client/externaldevice/external_device_hub_module.h"
#include "meeting/conference/client/externaldevice/net_render_protocol.h"
#include "meeting/conference/client/externaldevice/tests/support/net_render_test_host.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

constexpr uint8_t kAssemblyHostService = 41;

class ExternalDeviceAssemblyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gateway_.Start());
    // Set before the engine exists, so that its video module finds the pattern camera and no real
    // one.
    jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker());
    engine_ = new EngineImpl();
    engine_->AddRef();
    ASSERT_TRUE(static_cast<Base*>(engine_)->Init(&gateway_));
    ASSERT_TRUE(gateway_.GetAioEngine()->main()->RegisterHandler(
        &host_, kAssemblyHostService, true, 64));
    // Port 0 lets the system choose a free port; OfHost reads the chosen one back through
    // video_port().
    ASSERT_TRUE(host_.Open(net::IPAddress::IPv4Localhost(), 0));
  }
  void TearDown() override {
    // The host is a member of the fixture and shares the gateway's network engine, so it is
    // unhooked while that engine still runs.
    gateway_.GetAioEngine()->main()->DeRegisterHandler(kAssemblyHostService);
    // ReleaseEngine takes the address of an Engine pointer, which an EngineImpl pointer cannot
    // supply directly. True is expected because the test holds the last reference.
    Engine* holder = engine_;
    EXPECT_TRUE(ReleaseEngine(&holder));
    // The maker is global; an empty one keeps the pattern camera out of tests that run later in
    // the same process.
    jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  }

  static SharedData* hub() { return SharedData::Instance(); }
  ExternalDevice* face() { return engine_; }
  VideoModuleImpl* video() {
    return dynamic_cast<VideoModuleImpl*>(
        hub()->data_module(HubModuleKind::kVideo));
  }
  // Describes a device at the test host. Address and port are the same for each, so all devices of
  // a test end up with one peer; the host must be open before this is called.
  ExternalDeviceDescription OfHost(int32_t kind,
                                   int32_t mode,
                                   const std::string& name) {
    ExternalDeviceDescription d;
    d.kind = kind;
    d.mode = mode;
    d.name = name;
    d.address = "127.0.0.1";
    d.port = host_.video_port();
    d.stream_value_a = 16000;  // sample rate
    d.stream_value_b = 1;      // channels
    return d;
  }

  // Declared first, so the loop exists before the gateway and the engine and is destroyed after
  // them.
  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  EngineImpl* engine_ = nullptr;
  test::NetRenderTestHost host_;
};

TEST_F(ExternalDeviceAssemblyTest, AHostsSourcesJoinTheVideoAndVoiceModules) {
  ASSERT_NE(nullptr, video());
  VoiceModuleImpl* voice = AssembledVoiceModule(hub());
  ASSERT_NE(nullptr, voice);
  Video* videos = engine_;
  ASSERT_EQ(1, videos->GetLocalVideoDeviceCount());
  const int32_t camera =
      face()->AddStreamInputDevice(OfHost(0, 1, "box camera"), 0, 0, 0);
  const int32_t microphone =
      face()->AddStreamInputDevice(OfHost(1, 4, "box microphone"), 0, 0, 0);
  // Bit 15 marks a peer's device. The camera is kind 0 with number 1: 0x8000 + 1. The microphone
  // is kind 1, raw, with number 2: 0x8000 + 0x4000 + 0x1000 + 2 = 0xD002.
  EXPECT_EQ(0x8001, camera);
  EXPECT_EQ(0xD002, microphone);
  // The pattern camera plus the box's camera; the microphone must not count as a video device.
  EXPECT_EQ(2, videos->GetLocalVideoDeviceCount());
  auto* slot = dynamic_cast<ExternalDeviceHubModule*>(
      hub()->module(HubModuleKind::kExternalDevice));
  ASSERT_NE(nullptr, slot);
  vv::ExternalAudioDeviceInterface* mic =
      slot->module()->GetMicrophoneForTesting(
          static_cast<uint16_t>(microphone));
  ASSERT_NE(nullptr, mic);
  EXPECT_TRUE(voice->GetExternalDeviceState(mic).known);
  // The conference's own attendee and the speakers as the module sees them.
  EXPECT_FALSE(slot->IsLocalSpeaking());
  EXPECT_TRUE(slot->GetRemoteSpeakers().empty());
  EXPECT_FALSE(slot->FindAttendee("nobody"));
  EXPECT_TRUE(slot->GetPreviewingLocalVideos().empty());
  EXPECT_EQ(0, face()->RemoveDevice(static_cast<uint16_t>(camera)));
  EXPECT_EQ(0, face()->RemoveDevice(static_cast<uint16_t>(microphone)));
  // Back to the pattern camera alone, so removal reached the video module and not just the
  // registry.
  EXPECT_EQ(1, videos->GetLocalVideoDeviceCount());
  EXPECT_FALSE(voice->GetExternalDeviceState(mic).known);
}

TEST_F(ExternalDeviceAssemblyTest, TheOwnCameraReachesAHostsRender) {
  std::vector<LocalVideoDevice> cameras;
  static_cast<Video*>(engine_)->GetLocalVideoDevices(&cameras);
  ASSERT_EQ(1u, cameras.size());
  ASSERT_EQ(0, video()->OpenLocalDevice(cameras[0].id));
  // Set up before the video is added: the module holds frames back until the host has confirmed
  // the add.
  host_.AnswerAddVideo();
  const int32_t render =
      face()->AddStreamInputDevice(OfHost(2, 1, "box screen"), 0, 0, 0);
  // Peer bit, kind 2 and number 1: 0x8000 + 0x2000 + 1.
  ASSERT_EQ(0xA001, render);
  ASSERT_EQ(0, face()->AddLocalVideoEncodedFrameToNetRender(
                   static_cast<uint16_t>(render), cameras[0].id));
  // The module's check connects within a second; then the host confirms
  // and the camera's frames come, the first a key frame.
  ASSERT_TRUE(host_.WaitForMessages(netrender::kAddVideo, 1));
  // Thirty messages show a running stream, not just one key frame.
  ASSERT_TRUE(host_.WaitForMessages(netrender::kVideoFrame, 30));
  const std::vector<aio::test::Event> frames =
      host_.Messages(netrender::kVideoFrame);
  // Account, video id, then the key-frame flag.
  const std::string& first = frames[0].bytes;
  // Guards the fixed offsets read below against a truncated message.
  ASSERT_GT(first.size(), 10u);
  // The cast keeps a length above 127 from turning negative where char is signed.
  const size_t account_length = static_cast<uint8_t>(first[0]);
  // One length byte, the account and a four-byte id come before the flag. With an account of 3
  // bytes the flag is at index 8.
  EXPECT_EQ(1, first[1 + account_length + 4]);
  // The same header plus the flag byte, then more than 100 bytes of picture: an empty frame would
  // not pass.
  EXPECT_GT(first.size(), 1 + account_length + 4 + 1 + 100);
  ASSERT_EQ(0, face()->RemoveLocalVideoEncodedFrameToNetRender(
                   static_cast<uint16_t>(render), cameras[0].id));
  ASSERT_TRUE(host_.WaitForMessages(netrender::kRemoveVideo, 1));
}

}  // namespace
}  // namespace conf
