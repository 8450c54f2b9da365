// The fixture of the data-module tests: the loopback conference servers
// with two voice and two whiteboard servers beside one of every other kind,
// two attendees ("ann", "bob") entered through the access server, and a
// client network engine on which the test registers its modules, each as a
// service on a thread of its own. The test thread has a message loop: it
// is the modules' creating thread. With `manual_clock_` the modules'
// services follow a clock that only the test moves (their ticks, login
// retries, keep-alives and receive time-outs), while the engine's own
// services, the speed test among them, keep the monotonic clock.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_DATA_MODULE_ROOM_TEST_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_DATA_MODULE_ROOM_TEST_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/waitable_event.h"
#include "core/aio/manual_service_clock.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/data_module/data_module.h"
#include "meeting/conference/common/data_module/tests/support/recording_data_module.h"
#include "meeting/conference/common/data_module/tests/support/speed_test_responder.h"
#include "tests/server/test_server.h"
#include "tests/server/tests/support/entry_answer.h"
#include "tests/server/tests/support/wire_client.h"

namespace conf {

// The shared data of one attendee of the test room: own attendee and room
// attribute as the entry answer gave them.
class RoomSharedData : public BasicConfSharedData {
 public:
  explicit RoomSharedData(const testserver::EntryAnswer& answer);
  ~RoomSharedData() override;

  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() override;
  bool IsInConference() const override { return true; }
  std::vector<std::string> ResolveHost(const std::string& host) override;
  // Records the remote previews started and ended, as "account/device/1"
  // and "account/device/0".
  void OnRemotePreviewStateChanged(const std::string& account,
                                   uint32_t device,
                                   bool previewing) override {
    remote_previews.push_back(account + "/" + std::to_string(device) +
                              (previewing ? "/1" : "/0"));
  }
  std::vector<std::string> remote_previews;
  // The same for the own cameras, as "device/1" and "device/0".
  void OnLocalPreviewStateChanged(uint32_t device, bool previewing) override {
    local_previews.push_back(std::to_string(device) +
                             (previewing ? "/1" : "/0"));
  }
  std::vector<std::string> local_previews;

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
};

// A command packet: the 8 header bytes left free, then what `write` writes.
scoped_refptr<aio::PacketBuffer> MakeDataPacket(
    const std::function<void(base::ByteStream&)>& write);

// Pieces of the fixture that other folders' room fixtures share.
// Enters each account through the access server (one business client each,
// kept in `business`); false when an entry fails.
bool EnterAccounts(
    const testserver::TestServer& server,
    const testserver::RoomDescription& room,
    const std::vector<std::string>& accounts,
    std::vector<std::unique_ptr<testserver::WireClient>>* business,
    std::map<std::string, testserver::EntryAnswer>* answers);
// A client engine with the event-select drive and, when asked, the
// reliable-UDP drives with probes over them (as the program's engine has;
// with `plain_speed_test` the probes are plain datagrams); null when it
// does not start.
std::unique_ptr<IoESharedData> StartClientEngine(bool reliable_udp = false,
                                                 bool plain_speed_test = false);
// The start record the business module would hand over after `answer`.
DataModuleStartInfo StartInfoFor(const testserver::RoomDescription& room,
                                 const testserver::EntryAnswer& answer,
                                 int32_t selection_type = 0);

class DataModuleRoomTest : public ::testing::Test {
 protected:
  DataModuleRoomTest();
  ~DataModuleRoomTest() override;

  void SetUp() override;
  void TearDown() override;

  // The start record the business module would hand over for `account`.
  DataModuleStartInfo Info(const std::string& account,
                           int32_t selection_type = 0);

  // Registers `module` as a service; its handler exists when this returns.
  // Without `own_thread` the service runs on the test thread, whose loop
  // then carries the module's channel events.
  template <typename Module>
  Module* Register(std::unique_ptr<Module> module, bool own_thread = true) {
    Module* raw = module.get();
    EXPECT_TRUE(services_->RegisterHandler(
        raw, static_cast<uint8_t>(kFirstServiceId + modules_.size()),
        own_thread, 64));
    modules_.push_back(std::move(module));
    return raw;
  }
  RecordingDataModule* AddModule(int32_t kind);
  // Shared data for `account`, kept until the test ends.
  RoomSharedData* SharedDataFor(const std::string& account);

  // Reads the handler's state on its thread.
  template <typename T>
  static T OnAio(DataModule* module,
                 const std::function<T(DataModuleAioHandler*)>& read) {
    T value{};
    base::WaitableEvent done;
    EXPECT_TRUE(module->PostTaskToAioThread(base::BindOnce(
        [](DataModule* m, const std::function<T(DataModuleAioHandler*)>* fn,
           T* out, base::WaitableEvent* event) {
          *out = (*fn)(m->GetAioHandlerForTesting());
          event->Signal();
        },
        module, &read, &value, &done)));
    done.Wait();
    return value;
  }

  // The room description's index of the data server (kind, id).
  size_t IndexOf(int32_t kind, uint32_t id) const;

  static constexpr uint8_t kFirstServiceId = 40;

  // Set before SetUp: the voice servers take reliable UDP as well, and the
  // client engine has the drives to use it.
  bool voice_reliable_udp_ = false;
  // Set before SetUp with `voice_reliable_udp_`: the client engine has no
  // reliable-UDP drive all the same (as an engine whose drive did not
  // start), so the voice servers answer its probes but it cannot make a
  // reliable-UDP session.
  bool engine_without_reliable_udp_ = false;
  // Set before SetUp without `voice_reliable_udp_`: the voice servers take
  // TCP only, another program on their ports answers the speed test's
  // datagrams, and the client engine has reliable-UDP drives whose speed
  // test sends plain datagrams. Probes are answered; no reliable-UDP
  // connect ever is.
  bool voice_ports_answer_probes_only_ = false;
  // Set before SetUp: no second voice server, so that every module ends up
  // on the same one whatever its probes measure.
  bool one_voice_server_ = false;
  // Set before SetUp: the modules registered afterwards follow `clock_`.
  bool manual_clock_ = false;
  aio::ManualServiceClock clock_;

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::vector<std::unique_ptr<SpeedTestResponder>> responders_;
  std::vector<std::unique_ptr<testserver::WireClient>> business_;
  std::map<std::string, testserver::EntryAnswer> answers_;
  std::unique_ptr<IoESharedData> engine_;
  std::unique_ptr<aio::ServiceFactory> services_;
  std::vector<std::unique_ptr<DataModule>> modules_;
  std::vector<std::unique_ptr<RoomSharedData>> shared_data_;
  base::MessageLoop loop_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_TESTS_SUPPORT_DATA_MODULE_ROOM_TEST_H_
