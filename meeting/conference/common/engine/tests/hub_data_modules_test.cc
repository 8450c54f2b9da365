// The voice and video data modules in the hub over the gateway's real
// network engine and the loopback servers: entering a room starts their
// work (each logs in to a data server of its kind from the access server's
// run state), a data server that goes away is left for the other one of its
// kind, a re-entry brings them back, and leaving closes their channels. And
// the hub's shared-data operations that read the data modules.
#include "meeting/conference/common/engine/data_hub_module.h"

#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "meeting/common/client_net_gateway.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/channel_only_hub_modules.h"
#include "meeting/conference/common/engine/hub_module_tables.h"
#include "meeting/conference/common/engine/shared_data.h"
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

// The five data modules of the hub: their slot, data-server kind, channel
// index of the data-server monitor, login answer and channel count.
struct HubDataKind {
  HubModuleKind slot;
  int32_t kind;
  int32_t monitor_channel;
  uint16_t login_answer;
  int32_t channels;
};
constexpr HubDataKind kHubDataKinds[] = {
    {HubModuleKind::kVideo, testserver::kVideoServer, 0, 961, 4},
    {HubModuleKind::kVoice, testserver::kVoiceServer, 1, 897, 1},
    {HubModuleKind::kWhiteboard, testserver::kWhiteboardServer, 2, 1025, 1},
    {HubModuleKind::kScreenShare, testserver::kScreenShareServer, 3, 1089, 1},
    {HubModuleKind::kFileShare, testserver::kFileShareServer, 4, 1153, 1},
};
const HubDataKind& KindOf(int32_t kind) {
  for (const HubDataKind& k : kHubDataKinds) {
    if (k.kind == kind)
      return k;
  }
  return kHubDataKinds[0];
}

class HubDataModulesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gateway_.Start());
    room_.password = "secret";
    room_.data_servers = testserver::DefaultDataServers();
    // A second server of each of the two kinds to move to.
    for (int32_t kind : {testserver::kVoiceServer, testserver::kVideoServer}) {
      testserver::DataServerDescription second;
      second.kind = kind;
      second.id = 20 + static_cast<uint32_t>(kind);
      second.name = "second-" + std::to_string(kind);
      room_.data_servers.push_back(second);
    }
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
  }

  void StartHub() {
    ASSERT_TRUE(hub_.Init(&gateway_, MakeDefaultEngineStartOptions()));
    DataServerMonitorCallbacks callbacks;
    callbacks.on_selected = base::BindRepeating(
        [](HubDataModulesTest* self, int32_t id, int32_t kind,
           const std::string& address, int32_t port) {
          self->selected_.push_back({kind, id});
          EXPECT_FALSE(address.empty());
          EXPECT_NE(0, port);
          self->Quit();
        },
        base::Unretained(this));
    hub_.data_server_observer()->SetCallbacks(callbacks);
    handler_ = hub_.business_handler();
    ASSERT_NE(nullptr, handler_);
    BusinessCallbacks business;
    business.on_entry_result = [this](int32_t r) {
      entry_results_.push_back(r);
      Quit();
    };
    business.on_exit_result = [this](int32_t r) {
      exit_results_.push_back(r);
      Quit();
    };
    business.on_connection_lost = [this](int32_t) {
      ++lost_;
      in_conference_at_loss_ = hub_.IsInConference();
      entered_flag_at_loss_ = hub_.IsEntered();
      Quit();
    };
    handler_->SetCallbacks(business);
  }

  // From now on the monitor's callbacks only count the data-server state
  // changes.
  void CountStateChanges(int* changes) {
    DataServerMonitorCallbacks callbacks;
    callbacks.on_state_changed = base::BindRepeating(
        [](HubDataModulesTest* self, int* count) {
          ++*count;
          self->Quit();
        },
        base::Unretained(this), changes);
    hub_.data_server_observer()->SetCallbacks(callbacks);
  }

  void Enter() {
    EntryConfInfo info;
    info.conference_id = static_cast<int32_t>(room_.conference_id);
    info.server_addresses = server_->access_address_list();
    info.token = room_.token;
    info.password = "secret";
    info.account = "alice";
    info.nickname = "Alice";
    ASSERT_EQ(0, handler_->EntryConference(info));
    ASSERT_TRUE(WaitFor([&] { return !entry_results_.empty(); }));
    ASSERT_EQ(std::vector<int32_t>{0}, entry_results_);
  }

  // Runs the loop until `done` holds; each callback ends one run. False
  // after 30 s.
  bool WaitFor(const std::function<bool()>& done) {
    return waiter_.WaitFor(done);
  }
  void Quit() { waiter_.Quit(); }

  // Waits until `count` events of the servers' record match. The loop
  // keeps running meanwhile (the business module and the whiteboard module
  // work on this thread): a helper thread waits on the record's condition
  // and ends the run when it returns.
  bool WaitForEvents(std::function<bool(const testserver::ServerEvent&)> match,
                     size_t count) {
    const scoped_refptr<base::SingleThreadTaskRunner> runner =
        base::ThreadTaskRunnerHandle::Get();
    bool met = false;
    bool finished = false;
    std::thread helper([&] {
      met = server_->events().WaitFor(match, count,
                                      base::TimeDelta::FromSeconds(30));
      runner->PostTask(FROM_HERE, base::BindOnce(
                                      [](bool* done, LoopWaiter* waiter) {
                                        *done = true;
                                        waiter->Quit();
                                      },
                                      &finished, &waiter_));
    });
    // Longer than the helper's wait, so that it always ends first.
    waiter_.WaitFor([&] { return finished; }, base::TimeDelta::FromSeconds(40));
    helper.join();
    // The helper's task, should the loop have given up before it.
    base::RunLoop().RunUntilIdle();
    return met;
  }
  // `count` logins of alice at servers of `kind` were accepted.
  bool WaitForLogins(int32_t kind, uint16_t answer, size_t count) {
    return WaitForEvents(
        [kind, answer](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kAnswered &&
                 e.role == kind && e.command == answer && e.result == 0 &&
                 e.account == "alice";
        },
        count);
  }
  // `count` channels of alice at servers of `kind` closed.
  bool WaitForClosed(int32_t kind, size_t count) {
    return WaitForEvents(
        [kind](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kClosed && e.role == kind &&
                 e.account == "alice";
        },
        count);
  }
  // Every module's channels logged in once, and the hub heard of every
  // selection.
  bool WaitForFirstLogins() {
    for (const HubDataKind& k : kHubDataKinds) {
      if (!WaitForLogins(k.kind, k.login_answer, k.channels) ||
          !WaitForSelected(k.kind, 1)) {
        ADD_FAILURE() << "no login of kind " << k.kind;
        return false;
      }
    }
    return true;
  }
  // The logins of `kind` accepted so far, counted in channels sets.
  bool WaitForLoginRounds(int32_t kind, size_t rounds) {
    const HubDataKind& k = KindOf(kind);
    return WaitForLogins(kind, k.login_answer, rounds * k.channels);
  }
  // Runs the loop until the hub heard of the selection of a server of
  // `kind`, `count` times in all.
  bool WaitForSelected(int32_t kind, size_t count) {
    return WaitFor([&] { return SelectedOf(kind).size() >= count; });
  }
  std::vector<uint32_t> SelectedOf(int32_t kind) const {
    std::vector<uint32_t> ids;
    for (const auto& [k, id] : selected_) {
      if (k == kind)
        ids.push_back(static_cast<uint32_t>(id));
    }
    return ids;
  }
  // The logged-in channels of alice at the server (kind, id).
  void ExpectChannels(int32_t kind, uint32_t id, int32_t channels) {
    EXPECT_EQ(static_cast<size_t>(channels),
              server_->DataChannelCount(IndexOf(kind, id)))
        << kind << "/" << id;
  }
  size_t IndexOf(int32_t kind, uint32_t id) const {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind == kind && room_.data_servers[i].id == id)
        return i;
    }
    ADD_FAILURE() << "no data server " << kind << "/" << id;
    return 0;
  }

  base::MessageLoop loop_;
  common::ClientNetGateway gateway_;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  SharedData hub_{ChannelOnlyHubModuleFactories(), HubMediaEngineFactory()};
  BusinessHandler* handler_ = nullptr;
  LoopWaiter waiter_;
  std::vector<int32_t> entry_results_;
  std::vector<int32_t> exit_results_;
  int lost_ = 0;
  bool in_conference_at_loss_ = true;
  bool entered_flag_at_loss_ = false;
  std::vector<std::pair<int32_t, int32_t>> selected_;
};

TEST_F(HubDataModulesTest, EnteringLogsEveryDataModuleInAndLeavingClosesThem) {
  StartHub();
  for (const HubDataKind& k : kHubDataKinds) {
    ASSERT_NE(nullptr, hub_.data_module(k.slot)) << k.kind;
    // Before the entry no channel has a server.
    EXPECT_EQ(nullptr, hub_.GetDataServerState(k.monitor_channel)) << k.kind;
  }

  Enter();
  ASSERT_TRUE(WaitForFirstLogins());
  for (const HubDataKind& k : kHubDataKinds) {
    const uint32_t id = SelectedOf(k.kind)[0];
    EXPECT_EQ(id, hub_.data_module(k.slot)->selected_server().id()) << k.kind;
    ExpectChannels(k.kind, id, k.channels);
    // The monitor's channel index names the module, the store's kind the
    // server: channel 0 is video (kind 1), channel 1 voice (kind 0).
    std::unique_ptr<DataServerAddress> state =
        hub_.GetDataServerState(k.monitor_channel);
    ASSERT_NE(nullptr, state) << k.kind;
    EXPECT_EQ(static_cast<uint32_t>(k.kind), state->server_kind) << k.kind;
    EXPECT_EQ(id, state->server_id) << k.kind;
    EXPECT_EQ(server_->data_port_at(IndexOf(k.kind, id)), state->port)
        << k.kind;
  }
  for (int32_t channel : {-1, 5})
    EXPECT_EQ(nullptr, hub_.GetDataServerState(channel)) << channel;
  // The channels resolved the servers' address through the engine's cache.
  std::unique_ptr<aio::ResolvedHost> resolved =
      hub_.GetResolvedHost("127.0.0.1");
  ASSERT_NE(nullptr, resolved);
  EXPECT_FALSE(resolved->addresses.empty());
  EXPECT_EQ(nullptr, hub_.GetResolvedHost("never.resolved.invalid"));

  // Leaving closes every channel of every module.
  ASSERT_EQ(0, handler_->ExitConference(true));
  ASSERT_TRUE(WaitFor([&] { return !exit_results_.empty(); }));
  for (const HubDataKind& k : kHubDataKinds) {
    ASSERT_TRUE(WaitForClosed(k.kind, k.channels)) << k.kind;
    ExpectChannels(k.kind, SelectedOf(k.kind)[0], 0);
  }
  hub_.Shutdown();
}

TEST_F(HubDataModulesTest, ADataServerThatGoesAwayIsLeftForTheOther) {
  StartHub();
  Enter();
  ASSERT_TRUE(WaitForFirstLogins());
  // The kinds with a second server.
  for (const HubDataKind& c :
       {KindOf(testserver::kVoiceServer), KindOf(testserver::kVideoServer)}) {
    const uint32_t first = SelectedOf(c.kind)[0];
    ASSERT_TRUE(server_->SetDataServerOnline(IndexOf(c.kind, first), false));
    // The access server's offline push reaches the data module through the
    // business module.
    // Every channel logs in again, at the other server of the kind.
    ASSERT_TRUE(WaitForLoginRounds(c.kind, 2)) << c.kind;
    ASSERT_TRUE(WaitFor([&] {
      const std::vector<uint32_t> ids = SelectedOf(c.kind);
      return ids.back() != first;
    })) << c.kind;
    ExpectChannels(c.kind, SelectedOf(c.kind).back(), c.channels);
    ExpectChannels(c.kind, first, 0);
  }
  ASSERT_EQ(-2000, handler_->ExitConference(false));
  hub_.Shutdown();
}

// The video channels, which connect over TCP as the loopback servers do (a
// voice channel tries reliable UDP first after it was connected once).
TEST_F(HubDataModulesTest, TheMonitorSwitchesTheVideoChannelsToAnotherServer) {
  StartHub();
  EXPECT_EQ(nullptr, hub_.GetResolvedHost("127.0.0.1"));
  Enter();
  ASSERT_TRUE(WaitForFirstLogins());
  const uint32_t first = SelectedOf(testserver::kVideoServer)[0];
  // The other video server as the monitor lists it.
  std::unique_ptr<DataServerAddress> other;
  for (const DataServerAddress& address : hub_.GetDataServerAddresses()) {
    if (address.server_kind ==
            static_cast<uint32_t>(testserver::kVideoServer) &&
        address.server_id != first) {
      other = std::make_unique<DataServerAddress>(address);
    }
  }
  ASSERT_NE(nullptr, other);
  const uint32_t second = other->server_id;
  hub_.SwitchDataServer(0, std::move(other));
  ASSERT_TRUE(WaitForLoginRounds(testserver::kVideoServer, 2));
  ASSERT_TRUE(WaitFor(
      [&] { return SelectedOf(testserver::kVideoServer).back() == second; }));
  ExpectChannels(testserver::kVideoServer, second, 4);
  ExpectChannels(testserver::kVideoServer, first, 0);
  std::unique_ptr<DataServerAddress> state = hub_.GetDataServerState(0);
  ASSERT_NE(nullptr, state);
  EXPECT_EQ(second, state->server_id);
  // The other modules stayed where they were.
  for (const HubDataKind& k : kHubDataKinds) {
    if (k.kind != testserver::kVideoServer) {
      EXPECT_EQ(1u, SelectedOf(k.kind).size()) << k.kind;
    }
  }
  ASSERT_EQ(-2000, handler_->ExitConference(false));
  hub_.Shutdown();
}

TEST_F(HubDataModulesTest, AReentryHandsTheNewRecordToTheRunningChannels) {
  StartHub();
  Enter();
  ASSERT_TRUE(WaitForFirstLogins());
  int state_changes = 0;
  CountStateChanges(&state_changes);
  // The room drops the business connection; the business module enters
  // again by itself and hands each data module the new start record, with
  // which the logged-in channels carry on.
  EXPECT_TRUE(hub_.IsInConference());
  ASSERT_TRUE(server_->EndRoom());
  ASSERT_TRUE(WaitFor([&] { return lost_ == 1; }));
  // While it enters again the room is not entered, though the store still
  // holds it.
  EXPECT_FALSE(in_conference_at_loss_);
  EXPECT_TRUE(entered_flag_at_loss_);
  ASSERT_TRUE(WaitFor([&] { return entry_results_.size() == 2; }));
  EXPECT_EQ(0, entry_results_[1]);
  EXPECT_TRUE(hub_.IsInConference());
  // One state change from each data module.
  ASSERT_TRUE(WaitFor([&] {
    return state_changes == static_cast<int>(std::size(kHubDataKinds));
  }));
  for (const HubDataKind& k : kHubDataKinds)
    ExpectChannels(k.kind, SelectedOf(k.kind)[0], k.channels);
  EXPECT_EQ(0u, server_->events().Count([](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kClosed &&
           e.role != testserver::kAccessRole;
  }));
  ASSERT_EQ(-2000, handler_->ExitConference(false));
  EXPECT_FALSE(hub_.IsInConference());
  // Leaving at once still stops the data modules' work.
  for (const HubDataKind& k : kHubDataKinds)
    ASSERT_TRUE(WaitForClosed(k.kind, k.channels)) << k.kind;
  hub_.Shutdown();
}

TEST_F(HubDataModulesTest, FlowStatisticsReadEachModulesTotals) {
  QConfFlowStatistics statistics;
  // Not started: nothing to read.
  EXPECT_FALSE(hub_.FillFlowStatistics(&statistics));
  StartHub();
  // Distinct totals per module: sent 10 * channel + 1, received + 2.
  for (const HubDataKind& k : kHubDataKinds) {
    DataModule* m = hub_.data_module(k.slot);
    m->AddSentBytes(10.0 * k.monitor_channel + 1);
    m->AddReceivedBytes(10.0 * k.monitor_channel + 2);
  }
  ASSERT_TRUE(hub_.FillFlowStatistics(&statistics));
  const ConfFlowStatistics& f = statistics.Get();
  struct Field {
    const char* name;
    double value;
    double expected;
  } kFields[] = {
      {"video sent", f.video_sent_bytes(), 1},
      {"video received", f.video_received_bytes(), 2},
      {"voice sent", f.voice_sent_bytes(), 11},
      {"voice received", f.voice_received_bytes(), 12},
      {"whiteboard sent", f.whiteboard_sent_bytes(), 21},
      {"whiteboard received", f.whiteboard_received_bytes(), 22},
      {"screen share sent", f.screen_share_sent_bytes(), 31},
      {"screen share received", f.screen_share_received_bytes(), 32},
      {"file share sent", f.file_share_sent_bytes(), 41},
      {"file share received", f.file_share_received_bytes(), 42},
  };
  for (const Field& field : kFields)
    EXPECT_EQ(field.expected, field.value) << field.name;
  // Reading does not reset.
  ASSERT_TRUE(hub_.FillFlowStatistics(&statistics));
  EXPECT_EQ(41, statistics.Get().file_share_sent_bytes());
  hub_.Shutdown();
  EXPECT_FALSE(hub_.FillFlowStatistics(&statistics));
}

TEST_F(HubDataModulesTest, RemoteMonitorCarriesLatencyAndIdentities) {
  QConfRemoteMonitor report;
  EXPECT_FALSE(hub_.FillRemoteMonitor(&report));
  StartHub();
  QConfAttendee own = hub_.GetOwnAttendee();
  own.Mutable()->mutable_base()->set_conf_id(4242);
  hub_.SetOwnAttendee(own);
  QConfAttribute attribute = hub_.GetAttribute();
  attribute.Mutable()->set_org_id(0x123456789ull);
  hub_.SetAttribute(attribute);
  report.Mutable()->set_total_send_rate(5);
  ASSERT_TRUE(hub_.FillRemoteMonitor(&report));
  // No business session: the latency is -1.
  EXPECT_EQ(0xFFFFFFFFu, report.Get().business_test_result());
  EXPECT_EQ(0, report.Get().total_send_rate());
  EXPECT_EQ(0, report.Get().total_receive_rate());
  EXPECT_EQ(4242u, report.Get().conf_id());
  EXPECT_EQ(0x123456789ull, report.Get().org_id());
  hub_.Shutdown();
}

// Channel indices outside the table and a missing description switch
// nothing; a real switch after them still goes through.
TEST_F(HubDataModulesTest, BadChannelsAndAMissingDescriptionSwitchNothing) {
  StartHub();
  Enter();
  ASSERT_TRUE(WaitForFirstLogins());
  const uint32_t voice = SelectedOf(testserver::kVoiceServer)[0];
  const uint32_t video = SelectedOf(testserver::kVideoServer)[0];
  std::optional<DataServerAddress> other_voice;
  std::optional<DataServerAddress> other_video;
  for (const DataServerAddress& address : hub_.GetDataServerAddresses()) {
    if (address.server_kind ==
            static_cast<uint32_t>(testserver::kVoiceServer) &&
        address.server_id != voice) {
      other_voice = address;
    }
    if (address.server_kind ==
            static_cast<uint32_t>(testserver::kVideoServer) &&
        address.server_id != video) {
      other_video = address;
    }
  }
  ASSERT_TRUE(other_voice.has_value());
  ASSERT_TRUE(other_video.has_value());
  for (int32_t channel : {-1, 5, 7}) {
    hub_.SwitchDataServer(channel,
                          std::make_unique<DataServerAddress>(*other_voice));
  }
  // Channel 1 is voice.
  hub_.SwitchDataServer(1, nullptr);
  hub_.SwitchDataServer(0, std::make_unique<DataServerAddress>(*other_video));
  ASSERT_TRUE(WaitFor([&] {
    return SelectedOf(testserver::kVideoServer).back() ==
           other_video->server_id;
  }));
  EXPECT_EQ(std::vector<uint32_t>{voice}, SelectedOf(testserver::kVoiceServer));
  std::unique_ptr<DataServerAddress> state = hub_.GetDataServerState(1);
  ASSERT_NE(nullptr, state);
  EXPECT_EQ(voice, state->server_id);
  ASSERT_EQ(-2000, handler_->ExitConference(false));
  hub_.Shutdown();
}

TEST_F(HubDataModulesTest, LocalPreviewMarksAListedCameraOnly) {
  constexpr uint32_t kCamera = 0x10001;
  constexpr uint32_t kOther = 0x10002;
  auto own_with_camera = [&] {
    QConfAttendee own = hub_.GetOwnAttendee();
    VideoDeviceState* device = own.Mutable()->add_video_devices();
    device->set_device_id(kCamera);
    device->set_flags(1u << 16);
    own.Mutable()->mutable_base()->set_sequence(7);
    hub_.SetOwnAttendee(own);
  };
  // Before the start nothing changes.
  own_with_camera();
  hub_.OnLocalPreviewStateChanged(kCamera, true);
  EXPECT_EQ(1u << 16, hub_.GetOwnAttendee().Get().video_devices(0).flags());
  StartHub();
  // The start rebuilt the list from the video module, which has no camera
  // here; the test lists its own again.
  EXPECT_EQ(0, hub_.GetOwnAttendee().Get().video_devices_size());
  own_with_camera();

  struct Case {
    uint32_t device;
    bool previewing;
    uint32_t flags;
    uint32_t sequence;
  } kCases[] = {
      {kCamera, true, (1u << 16) | 2u, 8},
      {kOther, false, (1u << 16) | 2u, 8},  // not listed: nothing changes
      {kCamera, false, 1u << 16, 9},
  };
  for (const Case& c : kCases) {
    hub_.OnLocalPreviewStateChanged(c.device, c.previewing);
    const QConfAttendee own = hub_.GetOwnAttendee();
    ASSERT_EQ(1, own.Get().video_devices_size());
    EXPECT_EQ(c.flags, own.Get().video_devices(0).flags()) << c.device;
    EXPECT_EQ(c.sequence, own.Get().base().sequence()) << c.device;
  }

  // From another thread the change is made on the hub's thread.
  std::thread other([&] { hub_.OnLocalPreviewStateChanged(kCamera, true); });
  other.join();
  EXPECT_EQ(1u << 16, hub_.GetOwnAttendee().Get().video_devices(0).flags());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ((1u << 16) | 2u,
            hub_.GetOwnAttendee().Get().video_devices(0).flags());
  hub_.Shutdown();
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

class CountingDataServerObserver : public DataServerObserver {
 public:
  void OnDataServerStateChanged() override { ++state_changes; }
  void OnDataServerAttendeeChanged(int32_t, int32_t, int32_t) override {}
  void OnDataServerSelected(int32_t,
                            int32_t,
                            const std::string&,
                            int32_t) override {}
  int state_changes = 0;
};

TEST(HubDataModuleFactoryTest, MakesDataModulesOnlyAndWorksWithoutBusiness) {
  base::MessageLoop loop;
  // Only the data-module slots get one.
  for (int i = 0; i < kHubModuleCount; ++i) {
    const HubModuleKind kind = static_cast<HubModuleKind>(i);
    HubModuleFactories none;
    SharedData hub(none, HubMediaEngineFactory());
    std::unique_ptr<HubModule> made = CreateDataHubModule(kind, &hub);
    const HubServiceEntry* service = FindHubService(kind);
    EXPECT_EQ(service && service->data_server_observer, made != nullptr)
        << HubModuleName(kind);
    if (made) {
      EXPECT_NE(nullptr, made->GetDataModule());
      EXPECT_EQ(made->GetDataModule(), made->GetHandler());
    }
  }

  // Without a business module the holder still passes the events on: a
  // start of work zeroes the totals, a new start record tells the
  // data-server observers.
  HubModuleFactories factories;
  factories[static_cast<int>(HubModuleKind::kVoice)] =
      base::BindRepeating(&CreateDataHubModule, HubModuleKind::kVoice);
  SharedData hub(factories, HubMediaEngineFactory());
  ASSERT_TRUE(hub.Init(nullptr, MakeDefaultEngineStartOptions()));
  auto* holder = static_cast<DataHubModule*>(hub.module(HubModuleKind::kVoice));
  ASSERT_NE(nullptr, holder);
  CountingDataServerObserver observer;
  holder->AddDataServerObserver(&observer);
  DataModule* voice = holder->GetDataModule();
  voice->AddSentBytes(7);
  StartworkInfo info;
  info.data_server_select_type = 2;
  holder->OnStartwork(info);
  EXPECT_EQ(0, voice->sent_total());
  holder->OnStartOptionsChanged(info);
  EXPECT_EQ(1, observer.state_changes);
  holder->OnStopwork();
  holder->RemoveDataServerObserver(&observer);
  hub.Shutdown();
}

TEST(HubDataModuleFactoryTest, TheStartRecordKeepsTheBusinessModulesRecords) {
  StartworkInfo info;
  info.data_server_select_type = 1;
  info.password_digest = "digest";
  info.own.Mutable()->mutable_base()->set_account("alice");
  info.attribute.Mutable()->set_conf_id(77);
  info.access_server_state.Mutable()->add_data_servers();
  const DataModuleStartInfo start = MakeDataModuleStartInfo(info);
  EXPECT_EQ(1, start.selection_type);
  EXPECT_EQ("digest", start.password);
  EXPECT_EQ("alice", start.own_attendee.Get().base().account());
  EXPECT_EQ(77u, start.attribute.Get().conf_id());
  EXPECT_EQ(1, start.access_state.Get().data_servers_size());
  // Shared, not copied, until one side writes.
  EXPECT_EQ(&info.own.Get(), &start.own_attendee.Get());
}

}  // namespace
}  // namespace conf
