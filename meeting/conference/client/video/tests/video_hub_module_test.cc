// The video module in the hub and behind the engine's Video interface: made
// after the business module with the video engine of its factory,
// registered as network service 13 on a thread of its own, reached by the
// facade while the slot holds it, and answered for as a missing module
// while the slot is empty.
#include "meeting/conference/client/video/video_hub_module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "core/aio/aio_engine.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "core/vv/video/tests/support/video_pipeline_environment.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/business_hub_module.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"

namespace conf {
namespace {

constexpr uint8_t kVideoHubServiceId = 13;

class VideoHubIdleHandler : public aio::Handler {
 public:
  void OnInitialize(aio::IoEService*, aio::ServiceCallbacks*) override {}
  void OnUninitialize() override {}
};

class VideoHubTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gateway_.Start()); }
  void TearDown() override { gateway_.Stop(); }

  // Business and video; the video slot's factory gives an engine only
  // when `with_engine`.
  HubModuleFactories Factories(bool with_engine) {
    HubModuleFactories factories;
    factories[static_cast<int>(HubModuleKind::kBusiness)] =
        base::BindRepeating(&CreateBusinessHubModule);
    factories[static_cast<int>(HubModuleKind::kVideo)] =
        VideoHubModuleFactory(base::BindRepeating(
            [](vv::pipeline_testing::VideoPipelineEnvironment* env,
               bool with_engine) -> std::unique_ptr<vv::VideoEngineInterface> {
              if (!with_engine)
                return nullptr;
              return std::make_unique<vv::VideoEngine>(env->engine());
            },
            &env_, with_engine));
    return factories;
  }

  bool ServiceFree(uint8_t id) {
    VideoHubIdleHandler other;
    aio::IoEBase* main = gateway_.GetAioEngine()->main();
    if (!main->RegisterHandler(&other, id, true, 64))
      return false;
    main->DeRegisterHandler(id);
    return true;
  }

  vv::pipeline_testing::VideoPipelineEnvironment env_;
  common::ClientNetGateway gateway_;
};

TEST_F(VideoHubTest, VideoSlotRegistersServiceThirteenAndListsTheCamera) {
  SharedData hub(Factories(true), HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  auto* video = static_cast<VideoHubModule*>(hub.module(HubModuleKind::kVideo));
  ASSERT_NE(nullptr, video);
  EXPECT_EQ(video->video(), video->video_interface());
  EXPECT_TRUE(video->video()->HasAioHandler());
  EXPECT_FALSE(ServiceFree(kVideoHubServiceId));
  // The hub's own device list reads the module's cameras.
  ASSERT_NE(nullptr, video->GetLocalVideoDeviceSource());
  std::vector<LocalVideoDevice> cameras;
  video->GetLocalVideoDeviceSource()->GetLocalVideoDevices(&cameras);
  ASSERT_EQ(1u, cameras.size());
  EXPECT_EQ(env_.CameraName().id, cameras[0].id_string);

  // A camera added to the engine reaches the hub's own device list.
  vv::pipeline_testing::RecordingCaptureRunner runner;
  vv::pipeline_testing::FakeFrameDevice added(3, &runner);
  vv::VideoDeviceModuleInterface* devices =
      video->video()->local()->engine()->GetVideoDeviceModule();
  ASSERT_EQ(0, devices->AddExternalDevice(&added));
  const uint32_t added_id = added.GetDeviceInfo().identity.value;
  ASSERT_TRUE(env_.RunUntil(
      [&] { return hub.GetOwnAttendee().HasVideoDevice(added_id); }));
  video->GetLocalVideoDevices(&cameras);
  EXPECT_EQ(2u, cameras.size());
  ASSERT_EQ(0, devices->RemoveExternalDevice(&added));
  ASSERT_TRUE(env_.RunUntil(
      [&] { return !hub.GetOwnAttendee().HasVideoDevice(added_id); }));

  hub.Shutdown();
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kVideo));
  EXPECT_TRUE(ServiceFree(kVideoHubServiceId));
}

TEST_F(VideoHubTest, BusinessEventsAboutTheOwnAccountReachTheLocalVideos) {
  ASSERT_TRUE(SetStreamCipherIv("0123456789abcdef"));
  SharedData hub(Factories(true), HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  auto* video = static_cast<VideoHubModule*>(hub.module(HubModuleKind::kVideo));
  ASSERT_NE(nullptr, video);
  LocalVideoManager* local = video->video()->local();
  const std::string own = hub.GetOwnAttendee().Get().base().account();
  std::vector<LocalVideoDevice> cameras;
  video->GetLocalVideoDevices(&cameras);
  ASSERT_EQ(1u, cameras.size());
  const uint32_t camera = cameras[0].id;

  // Listed before the module started, the camera is open already; taken
  // out it closes, and taken in again it opens once the current call is
  // done.
  EXPECT_TRUE(local->GetState(camera).exists);
  video->ClientRemoveVideoDevice(camera, camera);
  EXPECT_FALSE(local->GetState(camera).exists);
  video->ClientAddVideoDevice(-1, camera);
  EXPECT_FALSE(local->GetState(camera).exists);
  ASSERT_TRUE(env_.RunUntil([&] { return local->GetState(camera).exists; }));

  ConfVideoShower shower;
  shower.set_account(own);
  shower.set_device(camera);
  shower.set_stream_id(9);
  video->OnVideoShowerAdded(QConfVideoShower(shower));
  EXPECT_TRUE(local->GetState(camera).sent);
  // Closing the own video pauses it; sharing it again goes on.
  video->OnVideoShareChanged(own, false);
  EXPECT_TRUE(local->GetState(camera).paused);
  video->OnVideoShareChanged("someone else", true);
  EXPECT_TRUE(local->GetState(camera).paused);
  video->OnVideoShareChanged(own, true);
  EXPECT_FALSE(local->GetState(camera).paused);
  // The room's list at entry still names it: it goes on.
  video->OnVideoShowers({QConfVideoShower(shower)});
  EXPECT_TRUE(local->GetState(camera).sent);
  // Closed by the room: it stops.
  video->OnAttendeeValueChanged(own, camera);
  EXPECT_FALSE(local->GetState(camera).sent);
  video->OnVideoShowerAdded(QConfVideoShower(shower));
  EXPECT_TRUE(local->GetState(camera).sent);
  video->OnVideoShowers({});
  EXPECT_FALSE(local->GetState(camera).sent);
  // Another attendee's video never touches the local ones.
  ConfVideoShower other = shower;
  other.set_account("someone else");
  video->OnVideoShowerAdded(QConfVideoShower(other));
  EXPECT_FALSE(local->GetState(camera).sent);

  // A new show text of the camera is over its previews at once.
  EXPECT_EQ(0, video->video()->SetVideoTextType(0, ""));
  QConfAttendee record = hub.GetOwnAttendee();
  record.Mutable()->add_video_devices()->set_device_id(camera);
  record.SetVideoDeviceShowText(camera, "Desk camera");
  hub.SetOwnAttendee(record);
  EXPECT_EQ("", local->GetPreviewText(camera));
  video->OnVideoDeviceShowNameChanged(own, camera, "Desk camera");
  EXPECT_EQ("Desk camera", local->GetPreviewText(camera));

  video->ClientRemoveVideoDevice(camera, camera);
  EXPECT_FALSE(local->GetState(camera).exists);
  hub.Shutdown();
  ClearStreamCipherIv();
}

TEST_F(VideoHubTest, FacadeReachesTheModuleInTheSlot) {
  auto* engine = new EngineImpl(Factories(true), HubMediaEngineFactory());
  engine->AddRef();
  Base* base = engine;
  Video* facade = engine;
  ASSERT_TRUE(base->Init(&gateway_));
  const std::string id = env_.CameraName().id;
  const int32_t camera = facade->FindLocalVideoDevice(id);
  // Device ids are unique in the process, so the slot's engine numbers the
  // camera itself: the id is the one its own device list gives.
  auto* slot = static_cast<VideoHubModule*>(
      SharedData::Instance()->module(HubModuleKind::kVideo));
  ASSERT_NE(nullptr, slot);
  EXPECT_EQ(static_cast<int32_t>(slot->video()
                                     ->local()
                                     ->engine()
                                     ->GetVideoDeviceModule()
                                     ->GetDevices()
                                     .at(0)
                                     .identity.value),
            camera);
  EXPECT_EQ(1, facade->GetLocalVideoDeviceCount());
  LocalVideoDevice record;
  facade->GetLocalVideoDevice(&record, static_cast<uint32_t>(camera));
  EXPECT_EQ(0u, record.flags);
  EXPECT_EQ(id, record.id_string);
  // Values set through the facade are the module's.
  EXPECT_EQ(0, facade->SetVideoTextType(1, "room text"));
  EXPECT_EQ(1, facade->GetVideoTextType());
  EXPECT_EQ("room text", facade->GetVideoText());
  EXPECT_EQ(0, facade->SetPreviewMode(true));
  EXPECT_TRUE(facade->GetPreviewMode());
  EXPECT_TRUE(slot->video()->GetPreviewMode());
  base->Shutdown();
  // Shut down, the facade answers for a missing module again.
  EXPECT_EQ(-1, facade->SetPreviewMode(true));
  EXPECT_EQ(0, facade->GetLocalVideoDeviceCount());
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

TEST_F(VideoHubTest, EmptySlotLeavesTheFacadeAnsweringForAMissingModule) {
  auto* engine = new EngineImpl(Factories(false), HubMediaEngineFactory());
  engine->AddRef();
  Base* base = engine;
  Video* facade = engine;
  ASSERT_TRUE(base->Init(&gateway_));
  EXPECT_EQ(nullptr, SharedData::Instance()->module(HubModuleKind::kVideo));
  EXPECT_TRUE(ServiceFree(kVideoHubServiceId));
  EXPECT_EQ(-1, facade->FindLocalVideoDevice(env_.CameraName().id));
  EXPECT_EQ(0, facade->GetLocalVideoDeviceCount());
  EXPECT_EQ(-1, facade->SetVideoTextType(1, "text"));
  EXPECT_EQ(0, facade->GetVideoTextType());
  EXPECT_EQ(30, facade->GetDefaultFrameRate());
  LocalVideoDevice record;
  facade->GetLocalVideoDevice(&record, 0x10001u);
  EXPECT_EQ(kNoVideoDeviceFlags, record.flags);
  base->Shutdown();
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

}  // namespace
}  // namespace conf
