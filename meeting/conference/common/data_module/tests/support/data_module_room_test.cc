/*
 * Builds and tears down the room that the data-module tests run in. SetUp starts the test server,
 * enters two accounts through its access port and keeps their entry answers, then starts the
 * client engine and the service factory on top of it. Info and SharedDataFor both draw on those
 * stored answers, so tests call them after SetUp. The flags that shape the room are read inside
 * SetUp and have no effect on it later. TearDown releases users before the things they use.
 */
#include "meeting/conference/common/data_module/tests/support/data_module_room_test.h"

#include "base/thread_task_runner_handle.h"
#include "core/aio/engine_options.h"
#include "meeting/conference/common/data_module/data_server_commands.h"
#include "tests/server/wire.h"

namespace conf {

// `write` starts at the body because the header bytes are skipped first. It is called before this
// returns, so it may capture locals by reference.
scoped_refptr<aio::PacketBuffer> MakeDataPacket(
    const std::function<void(base::ByteStream&)>& write) {
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(kDataPacketSize));
  base::ByteStream* stream = packet->GetStream();
  stream->Skip(kDataPacketHeaderSize);
  write(*stream);
  return packet;
}

// Must be constructed on a thread that has a task runner, since that thread's runner is the one
// kept. In the fixture, loop_ provides it for the test thread.
RoomSharedData::RoomSharedData(const testserver::EntryAnswer& answer)
    : task_runner_(base::ThreadTaskRunnerHandle::Get()) {
  QConfAttendee own;
  *own.Mutable() = answer.own;
  SetOwnAttendee(own);
  QConfAttribute attribute;
  *attribute.Mutable() = answer.attribute;
  SetAttribute(attribute);
  SetEntered(true);
}

RoomSharedData::~RoomSharedData() = default;

scoped_refptr<base::SingleThreadTaskRunner> RoomSharedData::GetTaskRunner() {
  return task_runner_;
}

std::vector<std::string> RoomSharedData::ResolveHost(const std::string& host) {
  return {host};
}

// Stops at the first failure and undoes nothing: accounts entered earlier stay in both `business`
// and `answers`. A refused account leaves its answer, with the non-zero result, but not its
// client.
bool EnterAccounts(
    const testserver::TestServer& server,
    const testserver::RoomDescription& room,
    const std::vector<std::string>& accounts,
    std::vector<std::unique_ptr<testserver::WireClient>>* business,
    std::map<std::string, testserver::EntryAnswer>* answers) {
  for (const std::string& account : accounts) {
    auto client = std::make_unique<testserver::WireClient>();
    if (!client->Connect(server.access_port()))
      return false;
    (*answers)[account] = testserver::EnterRoom(client.get(), room, account);
    if ((*answers)[account].result != 0)
      return false;
    business->push_back(std::move(client));
  }
  return true;
}

std::unique_ptr<IoESharedData> StartClientEngine(bool reliable_udp,
                                                 bool plain_speed_test) {
  auto engine = std::make_unique<IoESharedData>();
  aio::EngineOptions options;
  options.iocp_drive = 1;
  // `plain_speed_test` matters only inside this branch; without reliable UDP it is ignored.
  if (reliable_udp) {
    options.rudp_drives = 1;
    options.rudp_speed_test = plain_speed_test ? 0 : 1;
    options.rudp_table_size = 256;
  }
  if (!engine->Initialize(options))
    return nullptr;
  return engine;
}

DataModuleStartInfo StartInfoFor(const testserver::RoomDescription& room,
                                 const testserver::EntryAnswer& answer,
                                 int32_t selection_type) {
  DataModuleStartInfo info;
  info.selection_type = selection_type;
  // The start record carries the digest of the room password, not the password text.
  info.password = testserver::PasswordDigest(room.password);
  *info.own_attendee.Mutable() = answer.own;
  *info.attribute.Mutable() = answer.attribute;
  *info.access_state.Mutable() = answer.access_state;
  return info;
}

DataModuleRoomTest::DataModuleRoomTest() = default;
DataModuleRoomTest::~DataModuleRoomTest() = default;

void DataModuleRoomTest::SetUp() {
  room_.password = "pass";
  room_.data_servers = testserver::DefaultDataServers();
  // Second servers to move to.
  testserver::DataServerDescription voice2;
  voice2.kind = testserver::kVoiceServer;
  voice2.id = 11;
  voice2.name = "voice-2";
  // The second voice server goes in ahead of the second whiteboard, so leaving it out moves the
  // whiteboard down by one index. IndexOf therefore searches for a position instead of assuming
  // it.
  if (!one_voice_server_)
    room_.data_servers.push_back(voice2);
  testserver::DataServerDescription whiteboard2;
  whiteboard2.kind = testserver::kWhiteboardServer;
  whiteboard2.id = 12;
  whiteboard2.name = "whiteboard-2";
  room_.data_servers.push_back(whiteboard2);
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  testserver::ServerOptions options;
  options.voice_reliable_udp = voice_reliable_udp_;
  ASSERT_TRUE(server_->Start(options, &error)) << error;
  // Comes after the server's start because the ports are asked of the running server. A responder
  // can bind the number of a TCP port, as UDP and TCP ports are separate.
  if (voice_ports_answer_probes_only_) {
    for (size_t i = 0; i < room_.data_servers.size(); ++i) {
      if (room_.data_servers[i].kind != testserver::kVoiceServer)
        continue;
      auto responder = std::make_unique<SpeedTestResponder>();
      ASSERT_TRUE(responder->Start(server_->data_port_at(i)));
      responders_.push_back(std::move(responder));
    }
  }
  ASSERT_TRUE(
      EnterAccounts(*server_, room_, {"ann", "bob"}, &business_, &answers_));
  // With voice_reliable_udp_ and engine_without_reliable_udp_ both set, the first argument is
  // false unless the probes-only flag is set too.
  engine_ = StartClientEngine(
      (voice_reliable_udp_ && !engine_without_reliable_udp_) ||
          voice_ports_answer_probes_only_,
      voice_ports_answer_probes_only_);
  ASSERT_TRUE(engine_);
  services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
  if (manual_clock_)
    services_->SetServiceClockForTesting(&clock_);
}

// gtest calls this even when an assertion ended SetUp early, hence the null checks. Services hold
// raw module pointers, so they are deregistered and destroyed before modules_ is cleared; the
// shared data goes after the modules that were given pointers to it, and the engine after the
// factory built on it.
void DataModuleRoomTest::TearDown() {
  if (services_)
    services_->DeRegisterAllModule();
  services_.reset();
  modules_.clear();
  shared_data_.clear();
  if (engine_)
    engine_->Uninitialize();
  engine_.reset();
  business_.clear();
  server_.reset();
  responders_.clear();
}

DataModuleStartInfo DataModuleRoomTest::Info(const std::string& account,
                                             int32_t selection_type) {
  return StartInfoFor(room_, answers_[account], selection_type);
}

RecordingDataModule* DataModuleRoomTest::AddModule(int32_t kind) {
  return Register(std::make_unique<RecordingDataModule>(kind));
}

// Each object is held by its own unique_ptr, so the returned pointer survives growth of the vector
// and stays valid until TearDown clears it.
RoomSharedData* DataModuleRoomTest::SharedDataFor(const std::string& account) {
  shared_data_.push_back(std::make_unique<RoomSharedData>(answers_[account]));
  return shared_data_.back().get();
}

// Returns the number of servers, one past the last index, when no entry has both this kind and
// this id.
size_t DataModuleRoomTest::IndexOf(int32_t kind, uint32_t id) const {
  for (size_t i = 0; i < room_.data_servers.size(); ++i) {
    if (room_.data_servers[i].kind == kind && room_.data_servers[i].id == id)
      return i;
  }
  return room_.data_servers.size();
}

}  // namespace conf
