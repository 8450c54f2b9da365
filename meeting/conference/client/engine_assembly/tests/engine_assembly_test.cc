// The program's engine, conf::EngineImpl() as any program makes it: its
// hub starts the media engine with the two desktop capturers before the
// modules and stops it after them, the video and voice slots hold the
// client modules over that engine, and the Base operations that need them
// reach them. The camera is the pattern camera, which stands in for the
// machine's; sound comes from the private sound server when one runs.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

#include "base/bind.h"
#include "base/file_path.h"
#include "base/file_util.h"
#include "base/location.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/media_engine.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "core/vv/video/tests/support/fake_external_devices.h"
#include "core/vv/video/tests/support/pattern_camera_maker.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/external_audio_device_interface.h"
#include "device/serial/tests/support/pty_pair.h"
#include "media/audio/audio_manager.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/client/engine_assembly/assembled_media_engine.h"
#include "meeting/conference/client/engine_assembly/engine_assembly.h"
#include "meeting/conference/client/ipcamera/ip_camera_module.h"
#include "meeting/conference/client/mediaplay/media_play_module.h"
#include "meeting/conference/client/ptz/ptz_module.h"
#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/client/voice/client_voice_module_impl.h"
#include "meeting/conference/client/voice/voice_callbacks.h"
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"
#include "meeting/conference/common/engine/engine_impl.h"
#include "meeting/conference/common/engine/ip_source_settings.h"
#include "meeting/conference/common/engine/ptz_callbacks.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"
#include "meeting/conference/record/record_hub_module.h"
#include "meeting/conference/record/record_thread.h"
#include "meeting/conference/record/tests/support/record_file_reader.h"
#include "meeting/whiteboard/client/wb_client_engine.h"
#include "plugins/onvif/tests/support/onvif_test_camera.h"
#include "plugins/onvif/tests/support/test_cameras.h"

namespace conf {
namespace {

// Windows for renderers, under the offscreen platform.
QApplication* TestQtApplication() {
  static int argc = 1;
  static char name[] = "conf_engine_assembly_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

// Silence as an audio source that is sent and played, not a microphone.
class SilentVoiceSource : public vv::ExternalAudioDeviceInterface,
                          public vv::AudioSourceInterface {
 public:
  SilentVoiceSource() : ExternalAudioDeviceInterface(0, false, false) {}

  uint16_t GetId() override { return 4242; }
  vv::DeviceName GetDeviceName() override { return {"Silence", "silence"}; }
  vv::AudioFormat GetFormat() override { return {48000, 1}; }
  vv::AudioSourceInterface* GetAudioSource() override { return this; }
  void SetVolume(double) override {}
  double GetVolume() override { return 1; }
  void AddAudioSink(vv::AudioSinkInterface*) override {}
  void RemoveAudioSink(vv::AudioSinkInterface*) override {}
};

class EngineAssemblyTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gateway_.Start());
    // The machine's cameras are this one.
    jrtc::SetCameraFactoryMaker(vv::pipeline_testing::PatternCameraMaker());
    engine_ = new EngineImpl();
    engine_->AddRef();
    base_ = engine_;
    video_ = engine_;
    voice_ = engine_;
  }
  void TearDown() override {
    Engine* holder = engine_;
    EXPECT_TRUE(ReleaseEngine(&holder));
    jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
  }

  static SharedData* hub() { return SharedData::Instance(); }
  static AssembledMediaEngine* media() {
    return static_cast<AssembledMediaEngine*>(hub()->media_engine());
  }

  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  EngineImpl* engine_ = nullptr;
  Base* base_ = nullptr;
  Video* video_ = nullptr;
  Voice* voice_ = nullptr;
};

TEST_F(EngineAssemblyTest, TheStartBringsTheMediaEngineAndTheMediaModules) {
  // Made but not started: no media engine, no modules.
  EXPECT_EQ(nullptr, hub()->media_engine());
  EXPECT_EQ(0, video_->GetLocalVideoDeviceCount());
  EXPECT_EQ(nullptr, AssembledVoiceModule(hub()));

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(base_->Init(&gateway_));
    ASSERT_NE(nullptr, media());
    EXPECT_NE(nullptr, media()->vv_engine());
    ASSERT_NE(nullptr, media()->screen_capturer());
    ASSERT_NE(nullptr, media()->window_capturer());
    EXPECT_FALSE(media()->screen_capturer()->IsWindowCapture());
    EXPECT_TRUE(media()->window_capturer()->IsWindowCapture());
    // The process's one media engine is the hub's.
    EXPECT_EQ(nullptr, vv::MediaEngine::Start());

    // The video and voice slots hold the client modules, which are the
    // services 13 and 12 of the network engine.
    EXPECT_NE(nullptr, dynamic_cast<VideoModuleImpl*>(
                           hub()->data_module(HubModuleKind::kVideo)));
    VoiceModuleImpl* voice = AssembledVoiceModule(hub());
    ASSERT_NE(nullptr, voice);
    EXPECT_EQ(voice, hub()->data_module(HubModuleKind::kVoice));
    // The Video and Voice interfaces reach them.
    std::vector<LocalVideoDevice> cameras;
    video_->GetLocalVideoDevices(&cameras);
    ASSERT_EQ(1u, cameras.size());
    EXPECT_EQ("Fake Camera", cameras[0].name);
    EXPECT_EQ(static_cast<int32_t>(cameras[0].id),
              video_->FindLocalVideoDevice(cameras[0].id_string));
    EXPECT_EQ(0, voice_->SetMicrophoneMute(true));
    EXPECT_TRUE(voice_->IsMicrophoneMuted());
    // The own record lists the camera.
    EXPECT_EQ(1, hub()->GetOwnAttendee().Get().video_devices_size());

    // The modules go first, then the media engine: a new one may start.
    base_->Shutdown();
    EXPECT_EQ(nullptr, hub()->media_engine());
    EXPECT_EQ(nullptr, AssembledVoiceModule(hub()));
    EXPECT_EQ(0, video_->GetLocalVideoDeviceCount());
    std::unique_ptr<vv::MediaEngine> other = vv::MediaEngine::Start();
    EXPECT_NE(nullptr, other);
  }
}

TEST_F(EngineAssemblyTest, TheWhiteboardSlotHoldsTheModuleWithItsEngine) {
  Whiteboard* whiteboard = engine_;
  EXPECT_EQ(nullptr, whiteboard->GetEngine());
  ASSERT_TRUE(base_->Init(&gateway_));
  auto* module = dynamic_cast<WhiteboardModuleImpl*>(
      hub()->data_module(HubModuleKind::kWhiteboard));
  ASSERT_NE(nullptr, module);
  // The facade's whiteboard is the module's: the process's client engine.
  ASSERT_NE(nullptr, whiteboard->GetEngine());
  EXPECT_EQ(module->GetEngine(), whiteboard->GetEngine());
  EXPECT_EQ(wb::WBClientEngine::GetInstance(), whiteboard->GetEngine());
  base_->Shutdown();
  EXPECT_EQ(nullptr, whiteboard->GetEngine());
  EXPECT_EQ(nullptr, wb::WBClientEngine::GetInstance());
}

// Runs what the process's record thread was given so far: a recorder let
// go there finishes its file.
void FlushRecordThread() {
  base::WaitableEvent done;
  rec::GetRecordTaskRunner()->PostTask(
      FROM_HERE,
      base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
  done.Wait();
}

// The business streams (kind 5) begun in a record, by subflag.
std::vector<int> BusinessStreamsOf(const base::FilePath& path) {
  std::string error;
  const nlohmann::json summary =
      rec::test::ReadWithIndependentReader(path, &error);
  EXPECT_FALSE(summary.is_null()) << error;
  std::vector<int> subflags;
  if (summary.is_null())
    return subflags;
  EXPECT_FALSE(summary["tables_missing"].get<bool>());
  for (const auto& life : summary["sessions"]) {
    if (life["kind"].get<int>() == 5 && life["type"].get<int>() == 15)
      subflags.push_back(life["subflag"].get<int>());
  }
  return subflags;
}

TEST_F(EngineAssemblyTest, TheRecordSlotRecordsThroughTheEngineFacade) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  Record* record = engine_;
  const base::FilePath first = dir.GetPath().Append("first.emvx");
  const base::FilePath second = dir.GetPath().Append("second.emvx");
  // Before the start there is no record module.
  EXPECT_EQ(-1, record->StartConfRecord(first.value(), 0, {}, 16));

  ASSERT_TRUE(base_->Init(&gateway_));
  ASSERT_NE(nullptr, dynamic_cast<RecordHubModule*>(
                         hub()->module(HubModuleKind::kRecord)));
  ASSERT_EQ(0, record->StartConfRecord(first.value(), 0, {}, 16));
  EXPECT_EQ(1, record->GetRecordState());
  EXPECT_EQ(-2400, record->StartConfRecord(second.value(), 0, {}, 16));
  EXPECT_FALSE(record->IsRecording());
  EXPECT_EQ(0, record->StopConfRecord());
  EXPECT_EQ(0, record->GetRecordState());
  FlushRecordThread();
  // The business handler joined as the record module's observer.
  EXPECT_EQ((std::vector<int>{1, 2}), BusinessStreamsOf(first));

  // A record still running when the engine stops ends with its modules,
  // and a new start has the record slot again.
  ASSERT_EQ(0, record->StartConfRecord(second.value(), 0, {}, 16 | 1 | 2));
  base_->Shutdown();
  EXPECT_EQ(0, record->GetRecordState());
  FlushRecordThread();
  EXPECT_EQ((std::vector<int>{1, 2}), BusinessStreamsOf(second));
  ASSERT_TRUE(base_->Init(&gateway_));
  EXPECT_EQ(0, record->GetRecordState());
  base_->Shutdown();
}

TEST_F(EngineAssemblyTest, CaptureSettingsReachBothDesktopCapturers) {
  // Before the start nothing is stored.
  base_->SetCaptureFrameRate(20);
  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.capture_frame_rate = 10;
  ASSERT_TRUE(base_->InitWithOptions(&gateway_, options));
  EXPECT_EQ(10, base_->GetCaptureFrameRate());
  EXPECT_EQ(10, media()->screen_capturer()->GetFrameRate());
  EXPECT_EQ(10, media()->window_capturer()->GetFrameRate());
  base_->SetCaptureFrameRate(12);
  EXPECT_EQ(12, base_->GetCaptureFrameRate());
  EXPECT_EQ(12, media()->screen_capturer()->GetFrameRate());
  EXPECT_EQ(12, media()->window_capturer()->GetFrameRate());
}

TEST_F(EngineAssemblyTest, RenderersComeFromTheVideoModule) {
  TestQtApplication();
  QWidget window;
  window.resize(320, 240);
  EXPECT_EQ(nullptr, base_->CreateVideoRenderer(&window, 0, 0, 320, 240));
  ASSERT_TRUE(base_->Init(&gateway_));
  std::unique_ptr<vv::VideoRenderer> renderer(
      base_->CreateVideoRenderer(&window, 0, 0, 320, 240));
  EXPECT_NE(nullptr, renderer);
  renderer.reset();
  base_->Shutdown();
  EXPECT_EQ(nullptr, base_->CreateVideoRenderer(&window, 0, 0, 320, 240));
}

TEST_F(EngineAssemblyTest, VoiceSourcesOfOtherModulesJoinTheVoiceModule) {
  SilentVoiceSource source;
  ConfSharedDataInterface* shared = hub();
  shared->AddVoiceSource(&source);
  ASSERT_TRUE(base_->Init(&gateway_));
  VoiceModuleImpl* voice = AssembledVoiceModule(hub());
  ASSERT_NE(nullptr, voice);
  // Handed over before the start: not taken.
  EXPECT_FALSE(voice->GetExternalDeviceState(&source).known);
  shared->AddVoiceSource(&source);
  EXPECT_TRUE(voice->GetExternalDeviceState(&source).known);
  shared->RemoveVoiceSource(&source);
  EXPECT_FALSE(voice->GetExternalDeviceState(&source).known);
}

TEST_F(EngineAssemblyTest, TheVideoModuleListsCamerasHandedToItsSlot) {
  ASSERT_TRUE(base_->Init(&gateway_));
  HubModule* slot = hub()->module(HubModuleKind::kVideo);
  ASSERT_NE(nullptr, slot);
  vv::pipeline_testing::FakeFrameDevice camera(77, nullptr);
  ASSERT_TRUE(slot->AddExternalCamera(&camera));
  EXPECT_EQ(2, video_->GetLocalVideoDeviceCount());
  // The same camera twice is refused.
  EXPECT_FALSE(slot->AddExternalCamera(&camera));
  slot->RemoveExternalCamera(&camera);
  EXPECT_EQ(1, video_->GetLocalVideoDeviceCount());
}

TEST_F(EngineAssemblyTest, APictureFileIsACameraOfTheVideoModule) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const std::string png = dir.GetPath().AppendASCII("green.png").value();
  const std::string command =
      "ffmpeg -v error -y -f lavfi -i color=c=green:s=320x240 -frames:v 1 '" +
      png + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string text = dir.GetPath().AppendASCII("text.png").value();
  ASSERT_TRUE(base::WriteFile(base::FilePath(text), "not a picture at all"));
  ASSERT_TRUE(base_->Init(&gateway_));
  ASSERT_EQ(1, video_->GetLocalVideoDeviceCount());

  ASSERT_TRUE(hub()->AddFileVideoSource(png, "Lobby"));
  EXPECT_EQ(2, video_->GetLocalVideoDeviceCount());
  std::vector<LocalVideoDevice> devices;
  video_->GetLocalVideoDevices(&devices);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_TRUE(devices[0].name == "Lobby" || devices[1].name == "Lobby");
  // A file that shows nothing is refused and lists nothing.
  EXPECT_FALSE(hub()->AddFileVideoSource(text, "Text"));
  EXPECT_EQ(2, video_->GetLocalVideoDeviceCount());
  hub()->RemoveFileVideoSource(png);
  EXPECT_EQ(1, video_->GetLocalVideoDeviceCount());
}

TEST_F(EngineAssemblyTest, TheIPStreamSlotOpensStreamsThroughTheFacade) {
  ASSERT_TRUE(base_->Init(&gateway_));
  HubModule* slot = hub()->module(HubModuleKind::kIPStream);
  ASSERT_NE(nullptr, slot);
  ASSERT_NE(nullptr, slot->ip_stream_interface());
  IPStream* streams = engine_;
  // Nobody sends to this port: the open is taken and waits.
  IPStreamSettings settings;
  settings.url = "udp://127.0.0.1:9";
  settings.video_name = "Lobby";
  settings.audio_name = "Lobby";
  const int32_t id = streams->OpenStream(settings);
  ASSERT_NE(id, 0xFFFF);
  ASSERT_NE(id, -1);
  EXPECT_TRUE(streams->IsStreamAudioDisabled(static_cast<uint16_t>(id)));
  EXPECT_EQ(0, streams->SetStreamVolume(static_cast<uint16_t>(id), 0.5));
  EXPECT_EQ(-1, streams->SetStreamVolume(static_cast<uint16_t>(id + 1), 0.5));
  EXPECT_EQ(0, streams->CloseStream(static_cast<uint16_t>(id)));
  EXPECT_EQ(-1, streams->SetStreamVolume(static_cast<uint16_t>(id), 0.5));
}

TEST_F(EngineAssemblyTest,
       TheIPCameraSlotFindsAndOpensCamerasThroughTheFacade) {
  IPCamera* cameras = engine_;
  // Before the start the slot is empty and nothing searches.
  EXPECT_EQ(-1, cameras->SearchCameras(IPCameraSearchCallback(), "x:1"));
  ASSERT_TRUE(base_->Init(&gateway_));
  HubModule* slot = hub()->module(HubModuleKind::kIPCamera);
  ASSERT_NE(nullptr, slot);
  ASSERT_EQ(slot->ip_camera_interface(), dynamic_cast<IPCameraModule*>(slot));

  onvif::test::CameraDescription description =
      onvif::test::CameraWithProfiles(1);
  // Nobody sends to this port: the open is taken and waits.
  description.profiles[0].stream_uri = "udp://127.0.0.1:9";
  description.login = onvif::test::CameraLogin::kUsernameToken;
  description.user = onvif::test::kCameraUser;
  description.password = onvif::test::kCameraPassword;
  auto camera = onvif::test::StartCamera(description);
  ASSERT_TRUE(camera);
  LoopWaiter waiter;
  std::vector<IPCameraSearchResult> answers;
  const IPCameraSearchCallback keep = base::BindRepeating(
      [](std::vector<IPCameraSearchResult>* answers, LoopWaiter* waiter,
         const IPCameraSearchResult& answer) {
        answers->push_back(answer);
        waiter->Quit();
      },
      &answers, &waiter);
  ASSERT_EQ(0, cameras->SearchCameras(keep, camera->DiscoveryTarget()));
  EXPECT_TRUE(cameras->IsSearching());
  ASSERT_TRUE(waiter.WaitFor([&] { return answers.size() == 1; }));
  ASSERT_EQ(1u, answers[0].cameras.size());
  const IPCameraEntry found = answers[0].cameras[0];
  ASSERT_EQ(0, cameras->GetCameraInfo(found.address, found.port,
                                      onvif::test::kCameraUser,
                                      onvif::test::kCameraPassword, keep));
  ASSERT_TRUE(waiter.WaitFor([&] { return answers.size() == 2; }));
  ASSERT_EQ(0, answers[1].result);
  ASSERT_EQ(1u, answers[1].info.profiles.size());

  IPCameraSettings settings;
  settings.info = answers[1].info;
  settings.profile_index = 0;
  settings.video_name = "Door";
  settings.audio_name = "Door";
  const int32_t id = cameras->OpenCamera(settings);
  ASSERT_NE(id, 0xFFFF);
  ASSERT_NE(id, -1);
  EXPECT_TRUE(cameras->IsCameraAudioDisabled(static_cast<uint16_t>(id)));
  EXPECT_EQ(0, cameras->SetCameraVolume(static_cast<uint16_t>(id), 0.5));
  EXPECT_EQ(0, cameras->CloseCamera(static_cast<uint16_t>(id)));
  EXPECT_EQ(-1, cameras->SetCameraVolume(static_cast<uint16_t>(id), 0.5));
}

TEST_F(EngineAssemblyTest, ThePtzSlotSteersSerialCamerasThroughTheFacade) {
  Ptz* ptz = engine_;
  PtzSerialSettings serial;
  serial.protocol = vv::kPelcoD;
  serial.logic_address = 1;
  serial.baud_rate = 9600;
  device::PtyPair pair(device::PtyPair::CamEnd::kHangsUpOnClose);
  ASSERT_TRUE(pair.ok());
  serial.serial_port = pair.cam_path();
  // Before the start the slot is empty and the facade answers for it.
  EXPECT_EQ(-1, ptz->OpenSerialPtz("1", serial));
  ASSERT_TRUE(base_->Init(&gateway_));
  HubModule* slot = hub()->module(HubModuleKind::kPtz);
  ASSERT_NE(nullptr, slot);
  ASSERT_EQ(slot->ptz_interface(), dynamic_cast<PtzModule*>(slot));
  std::vector<std::string> opened;
  LoopWaiter waiter;
  PtzCallbacks callbacks;
  callbacks.notification1 = base::BindRepeating(
      [](std::vector<std::string>* opened, LoopWaiter* waiter, uint32_t device,
         int32_t result) {
        opened->push_back(std::to_string(device) + " " +
                          std::to_string(result));
        waiter->Quit();
      },
      &opened, &waiter);
  EXPECT_EQ(0, ptz->SetCallbacks(callbacks));
  EXPECT_EQ(0, ptz->OpenSerialPtz("1", serial));
  EXPECT_EQ(-1, ptz->OpenSerialPtz("1", serial));
  ASSERT_TRUE(waiter.WaitFor([&] { return !opened.empty(); }));
  EXPECT_EQ(opened, std::vector<std::string>{"1 0"});
  EXPECT_EQ(0, ptz->GotoPreset("1", 3, 0));
  EXPECT_EQ(
      vv::DecodeSerialFrame(vv::kPelcoD, vv::ReadSerialFrame(pair, vv::kPelcoD))
          .what,
      "goto preset 3");
  EXPECT_EQ(0, ptz->ClosePtz("1"));
  EXPECT_TRUE(pair.HungUpWithin(10000));
  EXPECT_EQ(-1, ptz->ClosePtz("1"));
}

class PlayEvents : public MediaPlayer::Observer {
 public:
  void OnOpened(int32_t result) override { opened = result; }
  void OnError(int32_t) override {}
  void OnDurationChanged(int64_t duration_ms) override {
    duration = duration_ms;
  }
  void OnPositionChanged(int64_t) override {}
  void OnEnded() override {}
  int32_t opened = 1;
  int64_t duration = 0;
};

TEST_F(EngineAssemblyTest, TheMediaPlaySlotPlaysIntoTheVideoAndVoiceModules) {
  MediaPlayer* facade = engine_;
  // Before the start the slot is empty and the facade answers for it.
  EXPECT_EQ(-1, facade->GetState());
  EXPECT_EQ(-1, facade->SetVolume(0.5));
  ASSERT_TRUE(base_->Init(&gateway_));
  auto* module =
      dynamic_cast<MediaPlayModule*>(hub()->module(HubModuleKind::kMediaPlay));
  ASSERT_NE(nullptr, module);
  EXPECT_EQ(0, facade->SetVolume(0.5));  // no player: nothing, but taken

  char pattern[] = "/tmp/engine_assembly_play_XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string path = std::string(pattern) + "/a.mp4";
  ASSERT_EQ("", vv::test::MakeMediaFile(
                    path, {"mp4", "libx264", -1, 320, 240, "aac"}));
  PlayEvents events;
  const base::TimeDelta interval = base::TimeDelta::FromSeconds(1);
  ASSERT_EQ(0, facade->OpenFile(path, &events, &interval));
  EXPECT_EQ(-1, facade->OpenFile(path, &events, &interval));
  ASSERT_NE(nullptr, module->player());
  VoiceModuleImpl* voice = AssembledVoiceModule(hub());
  ASSERT_NE(nullptr, voice);
  vv::ExternalAudioDeviceInterface* sound = module->player();
  const base::TimeTicks deadline =
      base::TimeTicks::Now() + base::TimeDelta::FromSeconds(20);
  while (!(video_->GetLocalVideoDeviceCount() == 2 &&
           voice->GetExternalDeviceState(sound).known) &&
         base::TimeTicks::Now() < deadline) {
    base::RunLoop run;
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run.QuitClosure(), base::TimeDelta::FromMilliseconds(10));
    run.Run();
  }
  EXPECT_EQ(0, events.opened);
  EXPECT_NEAR(2000.0, static_cast<double>(events.duration), 40.0);
  EXPECT_EQ(2, video_->GetLocalVideoDeviceCount());
  EXPECT_TRUE(voice->GetExternalDeviceState(sound).known);
  EXPECT_EQ(1, facade->GetState());
  // The player starts at full volume on the scale of 0 to 1 the window
  // reads; a volume set before the open did nothing.
  EXPECT_EQ(1.0, facade->GetVolume());
  EXPECT_EQ(0, facade->SetVolume(0.5));
  EXPECT_EQ(0.5, facade->GetVolume());
  EXPECT_EQ(0, facade->Close());
  EXPECT_EQ(1, video_->GetLocalVideoDeviceCount());
  EXPECT_EQ(-1, facade->Close());
  EXPECT_EQ(-1, facade->GetState());
  std::filesystem::remove_all(pattern);
}

TEST_F(EngineAssemblyTest, LoopbackAudioIsAMicrophoneOfTheVoiceModule) {
  if (!media::AudioManager::Get() && !getenv("PULSE_SERVER"))
    GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
  base_->SetLoopbackAudio(true, "System sound");
  ASSERT_TRUE(base_->Init(&gateway_));
  if (!media::AudioManager::Get())
    GTEST_SKIP() << "the sound server did not answer";
  // The voice module lists its microphones anew after each device change.
  LoopWaiter waiter;
  VoiceCallbacks callbacks;
  callbacks.device_changed =
      base::BindRepeating(&LoopWaiter::Quit, base::Unretained(&waiter));
  voice_->SetCallbacks(callbacks);
  const auto listed = [this](const std::string& name) {
    for (const AudioDeviceInfo& device : voice_->GetAudioInputDevices()) {
      if (device.name == name)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(hub()->HasLoopbackSource());
  EXPECT_TRUE(waiter.WaitFor([&] { return listed("System sound"); }));
  base_->SetLoopbackAudio(false, "");
  EXPECT_FALSE(hub()->HasLoopbackSource());
  EXPECT_TRUE(waiter.WaitFor([&] { return !listed("System sound"); }));
  base_->SetLoopbackAudio(true, "What you hear");
  EXPECT_TRUE(waiter.WaitFor([&] { return listed("What you hear"); }));
}

// The assembled modules beside another media engine have no engine root:
// the video and voice slots stay empty and the rest starts.
TEST(EngineAssemblyPairingTest, AnotherMediaEngineLeavesTheMediaSlotsEmpty) {
  base::MessageLoop loop;
  common::ClientNetGateway gateway;
  ASSERT_TRUE(gateway.Start());
  HubEventLog log;
  auto* engine = new EngineImpl(AssembledHubModuleFactories(),
                                RecordingHubMediaEngineFactory(&log, true));
  engine->AddRef();
  ASSERT_TRUE(static_cast<Base*>(engine)->Init(&gateway));
  SharedData* hub = SharedData::Instance();
  EXPECT_NE(nullptr, hub->media_engine());
  EXPECT_EQ(nullptr, hub->module(HubModuleKind::kVideo));
  EXPECT_EQ(nullptr, hub->module(HubModuleKind::kVoice));
  EXPECT_EQ(nullptr, AssembledVoiceModule(hub));
  EXPECT_NE(nullptr, hub->business_handler());
  EXPECT_NE(nullptr, hub->data_module(HubModuleKind::kWhiteboard));
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
}

}  // namespace
}  // namespace conf
