// The module hub over a real network engine with recording test modules:
// its creation, registration, shutdown and destruction orders, the options
// it keeps, a media engine that does not start, and the preview notices it
// hands on to the external-device module.
#include "meeting/conference/common/engine/shared_data.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/engine/channel_only_hub_modules.h"
#include "meeting/conference/common/engine/hub_module_tables.h"
#include "meeting/conference/common/engine/tests/support/recording_hub_module.h"

namespace conf {
namespace {

using HubLines = std::vector<std::string>;

class HubTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gateway_.Start()); }

  std::unique_ptr<SharedData> MakeHub(bool media_starts = true) {
    return std::make_unique<SharedData>(
        RecordingHubModuleFactories(&log_),
        RecordingHubMediaEngineFactory(&log_, media_starts));
  }

  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  HubEventLog log_;
};

const HubLines kHubStartLines = {
    "media start",          "create record",
    "create business",      "create external device",
    "create video",         "create voice",
    "create file share",    "create screen share",
    "create whiteboard",    "create IP camera",
    "create IP stream",     "create media play",
    "create PTZ",           "create playback",
    "start business as 11", "start video as 13",
    "observe video",        "start voice as 12",
    "observe voice",        "start file share as 17",
    "observe file share",   "start screen share as 15",
    "observe screen share", "start whiteboard as 14",
    "observe whiteboard",
};

const HubLines kHubShutdownLines = {
    "unobserve whiteboard", "unobserve screen share", "unobserve file share",
    "unobserve video",      "unobserve voice",        "stop whiteboard",
    "stop screen share",    "stop file share",        "stop voice",
    "stop video",           "stop business",          "delete IP camera",
    "delete IP stream",     "delete media play",      "delete file share",
    "delete screen share",  "delete whiteboard",      "delete PTZ",
    "delete voice",         "delete video",           "delete external device",
    "delete business",      "delete record",          "media stop",
};

TEST_F(HubTest, StartsAndStopsTheModulesInTheirOrders) {
  std::unique_ptr<SharedData> hub = MakeHub();
  EXPECT_EQ(hub.get(), SharedData::Instance());
  EXPECT_FALSE(hub->IsInitialized());
  EXPECT_EQ(HubLines(), log_.Take());

  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_TRUE(hub->IsInitialized());
  EXPECT_EQ(kHubStartLines, log_.Take());
  EXPECT_EQ(&gateway_, hub->gateway());
  EXPECT_EQ(gateway_.GetAioEngine(), hub->engine_handle());
  for (int i = 0; i < kHubModuleCount; ++i)
    EXPECT_NE(nullptr, hub->module(static_cast<HubModuleKind>(i))) << i;
  // The data modules hold the hub's observer.
  auto* video =
      static_cast<RecordingHubModule*>(hub->module(HubModuleKind::kVideo));
  EXPECT_EQ(hub->data_server_observer(), video->observer());

  // A second start changes nothing.
  EXPECT_FALSE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(HubLines(), log_.Take());

  hub->Shutdown();
  EXPECT_FALSE(hub->IsInitialized());
  EXPECT_EQ(kHubShutdownLines, log_.Take());
  EXPECT_EQ(nullptr, hub->gateway());
  EXPECT_EQ(nullptr, hub->engine_handle());
  // Playback outlives the shutdown; a second one does nothing.
  EXPECT_NE(nullptr, hub->module(HubModuleKind::kPlayback));
  EXPECT_EQ(nullptr, hub->module(HubModuleKind::kRecord));
  hub->Shutdown();
  EXPECT_EQ(HubLines(), log_.Take());

  // Started again, the old playback module is replaced by a new one.
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  HubLines restart = log_.Take();
  ASSERT_EQ(kHubStartLines.size() + 1, restart.size());
  const auto playback =
      std::find(restart.begin(), restart.end(), "delete playback");
  ASSERT_NE(restart.end(), playback);
  EXPECT_EQ("create playback", *(playback + 1));
  restart.erase(playback);
  EXPECT_EQ(kHubStartLines, restart);

  // The destructor of a started hub leaves the engine first, then deletes
  // what remains in its own order.
  hub.reset();
  EXPECT_EQ(nullptr, SharedData::Instance());
  const HubLines destroyed = log_.Take();
  const HubLines kTail = {
      "delete external device", "delete playback",   "delete PTZ",
      "delete media play",      "delete IP stream",  "delete IP camera",
      "delete whiteboard",      "delete file share", "delete screen share",
      "delete voice",           "delete video",      "delete record",
      "delete business",        "media stop",
  };
  ASSERT_GE(destroyed.size(), kTail.size());
  EXPECT_EQ(kTail, HubLines(destroyed.end() - kTail.size(), destroyed.end()));
  EXPECT_EQ("stop whiteboard", destroyed[5]);
  EXPECT_EQ("stop business", destroyed[10]);
}

TEST_F(HubTest, MissingModulesLeaveTheirSlotsEmpty) {
  // Only the record and whiteboard modules exist; no media engine.
  SharedData hub(
      RecordingHubModuleFactories(
          &log_, {HubModuleKind::kRecord, HubModuleKind::kWhiteboard}),
      HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ(HubLines({"create record", "create whiteboard",
                      "start whiteboard as 14", "observe whiteboard"}),
            log_.Take());
  EXPECT_EQ(nullptr, hub.module(HubModuleKind::kVideo));
  EXPECT_EQ(nullptr, hub.media_engine());
  // Without capturers nothing can be selected; the rate is still kept.
  EXPECT_FALSE(hub.SelectScreenSource(1));
  EXPECT_FALSE(hub.SelectWindowSource(1));
  hub.SetCaptureFrameRate(12);
  EXPECT_EQ(12, hub.GetCaptureFrameRate());
  hub.Shutdown();
  EXPECT_EQ(HubLines({"unobserve whiteboard", "stop whiteboard",
                      "delete whiteboard", "delete record"}),
            log_.Take());
}

TEST_F(HubTest, AMediaEngineThatDoesNotStartFailsTheStartCleanly) {
  std::unique_ptr<SharedData> hub = MakeHub(/*media_starts=*/false);
  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.capture_frame_rate = 15;
  EXPECT_FALSE(hub->Init(&gateway_, options));
  EXPECT_EQ(HubLines({"media failed"}), log_.Take());
  EXPECT_FALSE(hub->IsInitialized());
  EXPECT_EQ(nullptr, hub->engine_handle());
  EXPECT_EQ(6, hub->GetCaptureFrameRate());
  for (int i = 0; i < kHubModuleCount; ++i)
    EXPECT_EQ(nullptr, hub->module(static_cast<HubModuleKind>(i))) << i;
  hub->Shutdown();
  hub.reset();
  EXPECT_EQ(HubLines(), log_.Take());
}

TEST_F(HubTest, StartOptionsAndCapturerSettings) {
  std::unique_ptr<SharedData> hub = MakeHub();
  // Before the start the capturer settings change nothing.
  hub->SetCaptureFrameRate(20);
  hub->SetCaptureOption(false);
  EXPECT_EQ(6, hub->GetCaptureFrameRate());
  EXPECT_EQ(1, hub->start_options().capture_option);
  EXPECT_FALSE(hub->SelectScreenSource(0));

  EngineStartOptions options = MakeDefaultEngineStartOptions();
  options.reserved_option = 9;
  ASSERT_TRUE(hub->Init(&gateway_, options));
  log_.Take();
  // -1 is stored as 0; the rest as given.
  EXPECT_EQ(0, hub->start_options().whiteboard_engine_mode);
  EXPECT_EQ(9, hub->start_options().reserved_option);

  struct Case {
    int rate;
    HubLines expected;
  } kRates[] = {{6, {}}, {10, {"frame rate 10"}}, {10, {}}};
  for (const Case& c : kRates) {
    hub->SetCaptureFrameRate(c.rate);
    EXPECT_EQ(c.expected, log_.Take()) << c.rate;
    EXPECT_EQ(c.rate, hub->GetCaptureFrameRate());
  }
  hub->SetCaptureOption(true);
  hub->SetCaptureOption(false);
  hub->SetCaptureOption(false);
  EXPECT_EQ(HubLines({"screen option off"}), log_.Take());
  EXPECT_EQ(0, hub->start_options().capture_option);
  EXPECT_TRUE(hub->SelectScreenSource(3));
  EXPECT_FALSE(hub->SelectWindowSource(-1));
  EXPECT_EQ(HubLines({"screen source 3", "window source -1"}), log_.Take());

  EngineStartOptions mode7 = MakeDefaultEngineStartOptions();
  mode7.whiteboard_engine_mode = 7;
  hub->Shutdown();
  ASSERT_TRUE(hub->Init(&gateway_, mode7));
  EXPECT_EQ(7, hub->start_options().whiteboard_engine_mode);
}

// The own windows' exclusion is kept from before the start, handed to the
// media engine as it starts, and every later change reaches it.
TEST_F(HubTest, TheOwnWindowsExclusionReachesTheMediaEngine) {
  std::unique_ptr<SharedData> hub = MakeHub();
  hub->SetExcludeOwnWindows(true);
  EXPECT_EQ(HubLines(), log_.Take());
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  const HubLines started = log_.Take();
  EXPECT_NE(std::find(started.begin(), started.end(), "exclude own windows on"),
            started.end());
  hub->SetExcludeOwnWindows(false);
  EXPECT_EQ(HubLines({"exclude own windows off"}), log_.Take());
  hub->Shutdown();
  log_.Take();
  // A start without the exclusion hands nothing on.
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  const HubLines again = log_.Take();
  EXPECT_EQ(std::count_if(again.begin(), again.end(),
                          [](const std::string& line) {
                            return line.rfind("exclude own windows", 0) == 0;
                          }),
            0);
}

TEST_F(HubTest, LoopbackWishAndIdentityInEveryState) {
  std::unique_ptr<SharedData> hub = MakeHub();
  hub->SetLoopbackAudio(true, "What you hear");
  // An unchanged flag keeps the old name.
  hub->SetLoopbackAudio(true, "Other");
  EXPECT_TRUE(hub->IsLoopbackAudioEnabled());
  EXPECT_EQ("What you hear", hub->loopback_name());
  hub->SetNetRenderIdentity("render-1");
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  EXPECT_EQ("render-1", hub->net_render_identity());
  hub->SetLoopbackAudio(false, "");
  EXPECT_FALSE(hub->IsLoopbackAudioEnabled());
  hub->Shutdown();
  EXPECT_FALSE(hub->IsLoopbackAudioEnabled());
}

TEST_F(HubTest, TrafficAndHostsGoThroughTheGatewaysEngine) {
  std::unique_ptr<SharedData> hub = MakeHub();
  EXPECT_EQ(0, hub->GetTrafficStatistics().total_bytes_sent);
  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  // The hub reads the gateway's own engine counters, not a copy.
  ASSERT_TRUE(gateway_.GetAioEngine()->statistics());
  EXPECT_EQ(
      gateway_.GetAioEngine()->statistics()->GetTotalRates().total_bytes_sent,
      hub->GetTrafficStatistics().total_bytes_sent);
  EXPECT_EQ(std::vector<std::string>({"127.0.0.1"}),
            hub->ResolveHost("127.0.0.1"));
  EXPECT_TRUE(hub->ResolveHost("no such host.invalid").empty());
  EXPECT_EQ(hub->GetTaskRunner(), loop_.task_runner());
  // Without a business module no room is entered, whatever the store's
  // flag says.
  EXPECT_FALSE(hub->IsInConference());
  hub->SetEntered(true);
  EXPECT_FALSE(hub->IsInConference());
  hub->SetEntered(false);
  EXPECT_FALSE(hub->IsInConference());
}

TEST_F(HubTest, TheMicrophonesSourceReachesTheRecordModule) {
  std::unique_ptr<SharedData> hub = MakeHub();
  // Before the start nobody hears of it.
  hub->OnLocalVoiceSourceChanged(true);
  hub->OnLocalVoiceSourceChanged(false);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(HubLines(), log_.Take());

  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  log_.Take();
  // A new source from a task: the voice module, which the record module
  // asks for it, tells with its lock held.
  hub->OnLocalVoiceSourceChanged(true);
  EXPECT_EQ(HubLines(), log_.Take());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(HubLines({"record: local voice on"}), log_.Take());
  // A going source at once, before it dies.
  hub->OnLocalVoiceSourceChanged(false);
  EXPECT_EQ(HubLines({"record: local voice off"}), log_.Take());
  hub->Shutdown();
  log_.Take();
  hub->OnLocalVoiceSourceChanged(false);
  EXPECT_EQ(HubLines(), log_.Take());
}

TEST_F(HubTest, PreviewAndSpeakingNoticesReachTheExternalDeviceModuleLater) {
  std::unique_ptr<SharedData> hub = MakeHub();
  const struct Case {
    const char* what;
    std::function<void(SharedData*)> notice;
    const char* line;
  } kCases[] = {
      {"remote start",
       [](SharedData* h) {
         h->OnRemotePreviewStateChanged("ann", 65537, true);
       },
       "external device: remote preview ann 65537 on"},
      {"remote stop",
       [](SharedData* h) {
         h->OnRemotePreviewStateChanged("bob", 65538, false);
       },
       "external device: remote preview bob 65538 off"},
      // The own record lists no camera: the devices still hear of it.
      {"local start",
       [](SharedData* h) { h->OnLocalPreviewStateChanged(65539, true); },
       "external device: local preview 65539 on"},
      // The speaking notices go the same way.
      {"local speaking", [](SharedData* h) { h->OnLocalSpeakStateChanged(); },
       "external device: local speaking"},
      {"remote speaking",
       [](SharedData* h) { h->OnRemoteSpeakStateChanged("cid"); },
       "external device: remote speaking cid"},
  };
  auto notice_from_other_thread = [&](const Case& c) {
    std::thread other([&] { c.notice(hub.get()); });
    other.join();
  };

  // Before the start nobody hears anything.
  for (const Case& c : kCases) {
    c.notice(hub.get());
    notice_from_other_thread(c);
  }
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(HubLines(), log_.Take());

  ASSERT_TRUE(hub->Init(&gateway_, MakeDefaultEngineStartOptions()));
  log_.Take();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Posted: the caller (the video module, its lock held) is back first.
    c.notice(hub.get());
    EXPECT_EQ(HubLines(), log_.Take());
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(HubLines({c.line}), log_.Take());
    // From another thread it is handled on the hub's.
    notice_from_other_thread(c);
    EXPECT_EQ(HubLines(), log_.Take());
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(HubLines({c.line}), log_.Take());
  }

  // A notice that waits while the hub shuts down reaches nobody.
  kCases[0].notice(hub.get());
  hub->Shutdown();
  log_.Take();
  base::RunLoop().RunUntilIdle();
  for (const Case& c : kCases)
    c.notice(hub.get());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(HubLines(), log_.Take());
}

TEST_F(HubTest, ObserverForwardsToTheMonitorsCallbacksOnceSet) {
  std::unique_ptr<SharedData> hub = MakeHub();
  DataServerObserver* observer = hub->data_server_observer();
  // Without callbacks nothing happens.
  observer->OnDataServerStateChanged();
  observer->OnDataServerSelected(1, 2, "a", 3);

  HubLines seen;
  DataServerMonitorCallbacks callbacks;
  callbacks.on_state_changed = base::BindRepeating(
      [](HubLines* seen) { seen->push_back("state"); }, &seen);
  callbacks.on_attendee_changed = base::BindRepeating(
      [](HubLines* seen, int32_t id, int32_t kind, int32_t count) {
        seen->push_back("attendees " + std::to_string(id) + " " +
                        std::to_string(kind) + " " + std::to_string(count));
      },
      &seen);
  callbacks.on_selected = base::BindRepeating(
      [](HubLines* seen, int32_t id, int32_t kind, const std::string& address,
         int32_t port) {
        seen->push_back("selected " + std::to_string(id) + " " +
                        std::to_string(kind) + " " + address + ":" +
                        std::to_string(port));
      },
      &seen);
  hub->data_server_observer()->SetCallbacks(callbacks);
  observer->OnDataServerStateChanged();
  observer->OnDataServerAttendeeChanged(4, 1, 17);
  observer->OnDataServerSelected(4, 1, "10.0.0.1", 9000);
  EXPECT_EQ(
      HubLines({"state", "attendees 4 1 17", "selected 4 1 10.0.0.1:9000"}),
      seen);
}

TEST(HubTablesTest, EveryOrderNamesEverySlotOnce) {
  struct Case {
    const char* name;
    const HubModuleKind* order;
    size_t size;
    size_t expected;
  } kCases[] = {
      {"creation", kHubCreationOrder, std::size(kHubCreationOrder), 13},
      {"shutdown", kHubShutdownOrder, std::size(kHubShutdownOrder), 12},
      {"destruction", kHubDestructionOrder, std::size(kHubDestructionOrder),
       13},
      {"deregistration", kHubDeregistrationOrder,
       std::size(kHubDeregistrationOrder), 7},
      {"observer removal", kHubObserverRemovalOrder,
       std::size(kHubObserverRemovalOrder), 5},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.expected, c.size) << c.name;
    std::set<HubModuleKind> seen(c.order, c.order + c.size);
    EXPECT_EQ(c.size, seen.size()) << c.name;
  }
  // Shutdown keeps only playback.
  EXPECT_EQ(std::end(kHubShutdownOrder),
            std::find(std::begin(kHubShutdownOrder),
                      std::end(kHubShutdownOrder), HubModuleKind::kPlayback));
  const uint8_t kDeregistered[] = {18, 14, 15, 17, 12, 13, 11};
  for (size_t i = 0; i < std::size(kDeregistered); ++i) {
    ASSERT_NE(nullptr, FindHubService(kHubDeregistrationOrder[i]));
    EXPECT_EQ(kDeregistered[i],
              FindHubService(kHubDeregistrationOrder[i])->service_id);
  }
  EXPECT_EQ(nullptr, FindHubService(HubModuleKind::kPlayback));
  // The engine library makes the network modules by itself: the business
  // module and the five data modules; the external device module, a
  // service too, comes with the program's assembly.
  const HubModuleFactories own = ChannelOnlyHubModuleFactories();
  for (int i = 0; i < kHubModuleCount; ++i) {
    const HubModuleKind kind = static_cast<HubModuleKind>(i);
    if (kind == HubModuleKind::kExternalDevice) {
      EXPECT_TRUE(own[i].is_null());
      EXPECT_NE(nullptr, FindHubService(kind));
      continue;
    }
    EXPECT_EQ(own[i].is_null(), FindHubService(kind) == nullptr)
        << HubModuleName(kind);
  }
}

}  // namespace
}  // namespace conf
