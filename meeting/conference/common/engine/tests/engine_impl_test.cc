// The engine object: its reference count across the seventeen interfaces,
// its start and stop through Base, and what Base answers in each state.
#include "meeting/conference/common/engine/engine_impl.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"

namespace conf {
namespace {

using EngineLines = std::vector<std::string>;

class EngineTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gateway_.Start()); }

  EngineImpl* MakeEngine() {
    return new EngineImpl(RecordingHubModuleFactories(&log_),
                          RecordingHubMediaEngineFactory(&log_, true));
  }

  static bool Contains(const EngineLines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }

  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  HubEventLog log_;
};

TEST_F(EngineTest, ReleasingANeverStartedEngineDestroysItAndItsHub) {
  EngineImpl* engine = MakeEngine();
  ASSERT_NE(nullptr, SharedData::Instance());
  EXPECT_EQ(1, engine->AddRef());
  Engine* holder = engine;
  EXPECT_TRUE(ReleaseEngine(&holder));
  EXPECT_EQ(nullptr, holder);
  EXPECT_EQ(nullptr, SharedData::Instance());
  // Nothing was created, registered or started.
  EXPECT_EQ(EngineLines(), log_.Take());
  EXPECT_FALSE(ReleaseEngine(&holder));
}

TEST_F(EngineTest, SeventeenReferencesAndTheirReleasePositions) {
  EngineImpl* engine = MakeEngine();
  for (int i = 1; i <= 17; ++i)
    EXPECT_EQ(i, engine->AddRef());
  Engine* holder = engine;
  Base* base = engine;
  ASSERT_TRUE(base->Init(&gateway_));
  log_.Take();

  // The data-server monitor's first position sets callbacks; it does not
  // release.
  DataServerMonitor* monitor = engine;
  monitor->SetDataServerObserverCallbacks(DataServerMonitorCallbacks());
  EXPECT_EQ(16, monitor->Release());
  SSViewer* viewer = engine;
  // The command sender's operation ahead of Release does not release.
  EXPECT_EQ(-1, viewer->SendControlCommand("bob", "command"));
  EXPECT_EQ(15, viewer->Release());
  struct Case {
    const char* name;
    int32_t (*release)(EngineImpl*);
  } kReleases[] = {
      {"Business",
       [](EngineImpl* e) { return static_cast<Business*>(e)->Release(); }},
      {"Record",
       [](EngineImpl* e) { return static_cast<Record*>(e)->Release(); }},
      {"Video",
       [](EngineImpl* e) { return static_cast<Video*>(e)->Release(); }},
      {"Voice",
       [](EngineImpl* e) { return static_cast<Voice*>(e)->Release(); }},
      {"SSProvider",
       [](EngineImpl* e) { return static_cast<SSProvider*>(e)->Release(); }},
      {"Whiteboard",
       [](EngineImpl* e) { return static_cast<Whiteboard*>(e)->Release(); }},
      {"IPCamera",
       [](EngineImpl* e) { return static_cast<IPCamera*>(e)->Release(); }},
      {"IPStream",
       [](EngineImpl* e) { return static_cast<IPStream*>(e)->Release(); }},
      {"MediaPlayer",
       [](EngineImpl* e) { return static_cast<MediaPlayer*>(e)->Release(); }},
      {"FileShare",
       [](EngineImpl* e) { return static_cast<FileShare*>(e)->Release(); }},
      {"Ptz", [](EngineImpl* e) { return static_cast<Ptz*>(e)->Release(); }},
      {"Playback",
       [](EngineImpl* e) { return static_cast<Playback*>(e)->Release(); }},
      {"ExternalDevice",
       [](EngineImpl* e) {
         return static_cast<ExternalDevice*>(e)->Release();
       }},
  };
  int32_t left = 15;
  for (const Case& c : kReleases)
    EXPECT_EQ(--left, c.release(engine)) << c.name;
  EXPECT_EQ(2, left);
  EXPECT_EQ(1, base->Release());
  EXPECT_TRUE(log_.Take().empty());
  EXPECT_NE(nullptr, SharedData::Instance());

  // The last release, through the primary interface, shuts the started
  // hub down and destroys it.
  EXPECT_TRUE(ReleaseEngine(&holder));
  const EngineLines last = log_.Take();
  EXPECT_TRUE(Contains(last, "stop business"));
  EXPECT_TRUE(Contains(last, "delete playback"));
  EXPECT_EQ("media stop", last[last.size() - 2]);
  EXPECT_EQ("delete playback", last.back());
  EXPECT_EQ(nullptr, SharedData::Instance());
}

TEST_F(EngineTest, ExplicitShutdownThenLastReleaseShutsDownOnce) {
  EngineImpl* engine = MakeEngine();
  engine->AddRef();
  Base* base = engine;
  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.whiteboard_engine_mode = 7;
  ASSERT_TRUE(base->InitWithOptions(&gateway_, options));
  EXPECT_FALSE(base->InitWithOptions(&gateway_, options));
  EXPECT_EQ(7, engine->hub()->start_options().whiteboard_engine_mode);
  log_.Take();
  base->Shutdown();
  const EngineLines shutdown = log_.Take();
  EXPECT_TRUE(Contains(shutdown, "stop business"));
  EXPECT_TRUE(Contains(shutdown, "media stop"));
  EXPECT_EQ(0, base->Release());
  // Only what the shutdown leaves: the playback module.
  EXPECT_EQ(EngineLines({"delete playback"}), log_.Take());

  // A new engine makes a new hub.
  EngineImpl* second = MakeEngine();
  second->AddRef();
  EXPECT_EQ(second->hub(), SharedData::Instance());
  Base* second_base = second;
  ASSERT_TRUE(second_base->Init(&gateway_));
  EXPECT_EQ(0, second->hub()->start_options().whiteboard_engine_mode);
  EXPECT_EQ(0, second_base->Release());
  EXPECT_EQ(nullptr, SharedData::Instance());
}

TEST_F(EngineTest, DataServerMonitorOverTheStoreAndTheEngine) {
  EngineImpl* engine = MakeEngine();
  engine->AddRef();
  DataServerMonitor* monitor = engine;
  const std::vector<aio::TestAddress> addresses(1, {"127.0.0.1", 9, 0, {}});
  // Before the start there is no engine to ping with.
  EXPECT_EQ(nullptr, monitor->CreatePingTask(
                         addresses, base::TimeDelta::FromSeconds(1), 0, 7));
  int reports = 0;
  const aio::TestCallback count = base::BindRepeating(
      [](int* reports, aio::TestTask*, const std::vector<aio::TestResult>&,
         int32_t, int32_t) { ++*reports; },
      &reports);
  EXPECT_EQ(nullptr,
            monitor->CreatePingTask(count, addresses,
                                    base::TimeDelta::FromSeconds(1), 1, 7));

  QAccessServerRunState state;
  ConfDataServerRunState* server = state.Mutable()->add_data_servers();
  server->mutable_server_attribute()->set_type(1);
  server->mutable_server_attribute()->set_id(5);
  server->mutable_server_state()->set_state(8);
  server->mutable_server_state()->set_address("[10.0.0.1,10.0.0.2]:9000");
  engine->hub()->SetAccessServerRunState(state);
  std::vector<DataServerAddress> list;
  monitor->GetDataServerList(&list);
  ASSERT_EQ(2u, list.size());
  EXPECT_STREQ("10.0.0.2", list[1].ip);
  EXPECT_EQ(9000u, list[1].port);
  EXPECT_EQ(5u, list[1].server_id);
  EXPECT_EQ(1u, list[1].server_kind);

  Base* base = engine;
  ASSERT_TRUE(base->Init(&gateway_));
  // No data module is built in: no channel has a selected server, and a
  // switch drops its description.
  for (int32_t channel = -1; channel <= 5; ++channel)
    EXPECT_EQ(nullptr, monitor->GetDataServerState(channel)) << channel;
  monitor->SwitchDataServer(0, std::make_unique<DataServerAddress>(list[0]));
  std::unique_ptr<aio::TestTask> ping =
      monitor->CreatePingTask(addresses, base::TimeDelta::FromSeconds(1), 0, 7);
  // The engine refuses tests only while it reports the network offline.
  EXPECT_EQ(!base->IsNetworkOffline(), ping != nullptr);
  ping.reset();
  // The same with a callback; a task destroyed at once reports nothing.
  std::unique_ptr<aio::TestTask> reported = monitor->CreatePingTask(
      count, addresses, base::TimeDelta::FromSeconds(1), 1, 7);
  EXPECT_EQ(!base->IsNetworkOffline(), reported != nullptr);
  reported.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(0, monitor->Release());
}

TEST_F(EngineTest, BaseAnswersBeforeAndAfterTheStart) {
  EngineImpl* engine = MakeEngine();
  engine->AddRef();
  Base* base = engine;
  // Before the start.
  EXPECT_EQ(-1, base->GetLatency());
  EXPECT_EQ(0, base->GetTrafficStatistics().total_bytes_received);
  EXPECT_FALSE(base->SelectScreenSource(1));
  EXPECT_FALSE(base->SelectWindowSource(1));
  EXPECT_FALSE(base->IsNetworkOffline());
  base->SetSendBandwidthControl(true, 100);
  base->SetCaptureFrameRate(25);
  EXPECT_EQ(6, base->GetCaptureFrameRate());
  EXPECT_EQ(0, base->GetBusinessState());
  EXPECT_EQ(0, base->GetAttendeeCount());
  EXPECT_FALSE(base->FindAttendee("nobody").has_value());

  // The option switches work in every state.
  struct Switch {
    void (Base::*set)(bool);
    bool (Base::*get)();
  } kSwitches[] = {
      {&Base::SetVideoOrientationEnabled, &Base::IsVideoOrientationEnabled},
      {&Base::SetAutoUseNewMicrophone, &Base::GetAutoUseNewMicrophone},
      {&Base::SetAutoUseNewSpeaker, &Base::GetAutoUseNewSpeaker},
  };
  for (const Switch& s : kSwitches) {
    EXPECT_TRUE((base->*s.get)());
    (base->*s.set)(false);
    EXPECT_FALSE((base->*s.get)());
    (base->*s.set)(true);
  }
  // Presets are written in every state and survive the shutdown.
  const uint8_t kOrientationSwitches[2] = {1, 0};
  base->SetPreferredMainVideoDevice("cam-a");
  base->AllowRemotePreview("cam-a");
  base->ExcludeVideoDevice("cam-b");
  base->PresetVideoDeviceShowText("cam-a", "Front");
  base->PresetVideoDeviceName("cam-a", "Desk camera");
  base->PresetVideoDeviceLevel("cam-a", 3);
  base->PresetVideoDeviceOrientation("cam-a", 90, kOrientationSwitches);
  base->PresetVideoDeviceLevel("cam-a", 2);
  base->SetLoopbackAudio(true, "loop");
  EXPECT_TRUE(base->IsLoopbackAudioEnabled());
  base->SetNetRenderIdentity("id");
  EXPECT_EQ("id", engine->hub()->net_render_identity());

  ASSERT_TRUE(base->Init(&gateway_));
  log_.Take();
  EXPECT_TRUE(base->SelectScreenSource(2));
  base->SetCaptureFrameRate(25);
  EXPECT_EQ(25, base->GetCaptureFrameRate());
  base->SetCaptureOption(false);
  EXPECT_EQ(
      EngineLines({"screen source 2", "frame rate 25", "screen option off"}),
      log_.Take());
  base->SetSendBandwidthControl(true, 100);
  base->SetRecvBandwidthControl(false, 0);
  EXPECT_EQ(gateway_.GetAioEngine()->network_status()->IsOffline(),
            base->IsNetworkOffline());
  EXPECT_EQ(-1, base->GetLatency());
  // The store's records are the hub's.
  EXPECT_EQ(&engine->hub()->GetStartupOptions().Get(),
            &base->GetStartupOptions().Get());
  EXPECT_EQ(&engine->hub()->GetRunState().Get(),
            &base->GetConfRunState().Get());
  base->Shutdown();
  const VideoDevicePresets& presets = engine->hub()->video_presets();
  EXPECT_EQ("cam-a", presets.preferred_main_device);
  EXPECT_EQ(std::set<std::string>({"cam-a"}), presets.remote_preview_allowed);
  EXPECT_EQ(std::set<std::string>({"cam-b"}), presets.removed_devices);
  EXPECT_EQ("Front", presets.show_texts.at("cam-a"));
  EXPECT_EQ("Desk camera", presets.names.at("cam-a"));
  EXPECT_EQ(2, presets.levels.at("cam-a"));
  EXPECT_EQ(90, presets.orientations.at("cam-a").rotation);
  EXPECT_EQ(1, presets.orientations.at("cam-a").switch_a);
  EXPECT_EQ(0, presets.orientations.at("cam-a").switch_b);
  EXPECT_EQ(0, base->Release());
}

}  // namespace
}  // namespace conf
