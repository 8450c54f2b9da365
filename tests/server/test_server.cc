/*
 * Owns the network engine, the service factory and the ConferenceServer, and lets a test thread
 * drive them through blocking calls. Start builds the three in dependency order and Stop takes
 * them down. Operations on the running room wrap their work in a lambda for RunOnServer, which
 * runs it on the servers' thread and waits, so a lambda can write its result straight into a local
 * of the caller. When the servers are not running the lambda is never called and that local keeps
 * its initial value: false, 0 or empty. No lock guards server_, so Start and Stop must not overlap
 * other calls.
 */
#include "tests/server/test_server.h"

#include <utility>

#include "base/bind.h"
#include "base/waitable_event.h"
#include "core/aio/engine_options.h"
#include "core/aio/service_factory.h"
#include "core/aio/shared_data.h"

namespace testserver {

namespace {

// The engine service id of the servers.
constexpr uint8_t kServerServiceId = 40;
constexpr uint32_t kMaxSessions = 1024;
constexpr uint32_t kReliableUdpTableSize = 256;

}  // namespace

// The description is copied, so later changes to the caller's object do not reach the servers.
// Nothing listens until Start.
TestServer::TestServer(const RoomDescription& room) : room_(room) {}

TestServer::~TestServer() {
  Stop();
}

// Each layer is handed a raw pointer to the one before it, so the order is engine, factory,
// server, registration. A failure takes down what was built, which lets the caller try Start
// again; `error` is written only on failure. A call while already running leaves the running
// servers alone.
bool TestServer::Start(const ServerOptions& options, std::string* error) {
  if (server_) {
    *error = "already running";
    return false;
  }
  options_ = options;
  engine_ = std::make_unique<IoESharedData>();
  aio::EngineOptions engine_options;
  engine_options.iocp_drive = 1;
  // Without this option the engine's reliable UDP settings stay at their defaults.
  if (options.voice_reliable_udp) {
    engine_options.rudp_drives = 1;
    engine_options.rudp_table_size = kReliableUdpTableSize;
  }
  // Only the engine exists at this point, so dropping it is enough. Stop would also call
  // Uninitialize, here on an engine that did not initialize.
  if (!engine_->Initialize(engine_options)) {
    *error = "the network engine does not start";
    engine_.reset();
    return false;
  }
  services_ = std::make_unique<aio::ServiceFactory>(engine_.get());
  server_ = std::make_unique<ConferenceServer>(room_, options, &events_);
  if (!services_->RegisterHandler(server_.get(), kServerServiceId, true,
                                  kMaxSessions)) {
    *error = "the server service does not start";
    Stop();
    return false;
  }
  // A successful registration does not prove that the ports opened, so the listen error is checked
  // separately. It is copied into `error` before Stop, which destroys the server that holds the
  // text.
  if (!server_->listen_error().empty()) {
    *error = server_->listen_error();
    Stop();
    return false;
  }
  return true;
}

// Works on a partly built or already stopped object, since each step tolerates a null pointer;
// Start's later failures and the destructor rely on that. The handler is deregistered while
// server_ still exists, because the factory was given its raw pointer, and the factory goes before
// the engine it was built on. events_ is not cleared, so a test can still read the record after
// stopping.
void TestServer::Stop() {
  if (services_)
    services_->DeRegisterAllModule();
  services_.reset();
  server_.reset();
  if (engine_)
    engine_->Uninitialize();
  engine_.reset();
}

uint16_t TestServer::access_port() const {
  return server_ ? server_->access_port() : 0;
}

std::string TestServer::access_address_list() const {
  return server_ ? server_->access_address_list() : std::string();
}

uint16_t TestServer::data_port(int32_t kind) const {
  if (!server_)
    return 0;
  // Ports are matched to the description by index. With kinds {3, 5, 5}, asking for 5 gives
  // data_ports()[1], and the second server of that kind can only be reached through
  // data_port_at(2). The size check covers a port list shorter than the description.
  for (size_t i = 0; i < room_.data_servers.size(); ++i) {
    if (room_.data_servers[i].kind == kind && i < server_->data_ports().size())
      return server_->data_ports()[i];
  }
  return 0;
}

uint16_t TestServer::data_port_at(size_t index) const {
  return server_ && index < server_->data_ports().size()
             ? server_->data_ports()[index]
             : 0;
}

// Must not be called on the servers' thread, nor from inside a task: the wait would block the very
// thread that has to run the task. True means only that the task ran; whether the operation inside
// succeeded is reported through what the lambda captured.
bool TestServer::RunOnServer(std::function<void(ConferenceServer*)> task) {
  if (!server_ || !server_->task_runner())
    return false;
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  ConferenceServer* server = server_.get();
  // The posted callback gets raw pointers to `task` and `done` on this stack frame. They stay
  // valid because the function does not return before the callback signals.
  const bool posted = server_->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](std::function<void(ConferenceServer*)>* task,
                        ConferenceServer* server, base::WaitableEvent* done) {
                       (*task)(server);
                       // Done before the signal, so that the flush belongs to the operation and is
                       // over when the caller resumes.
                       server->FlushClosed();
                       done->Signal();
                     },
                     &task, server, &done));
  // A task that was not accepted would never signal `done`, so waiting here would hang.
  if (!posted)
    return false;
  done.Wait();
  return true;
}

bool TestServer::Admit(const std::string& account) {
  bool ok = false;
  RunOnServer(
      [&](ConferenceServer* s) { ok = s->access()->Decide(account, 0); });
  return ok;
}

bool TestServer::Refuse(const std::string& account, int32_t code) {
  bool ok = false;
  // Decide takes 0 as admission, as Admit uses it, so a refusal with code 0 would let the account
  // in.
  if (code == 0)
    return false;
  RunOnServer(
      [&](ConferenceServer* s) { ok = s->access()->Decide(account, code); });
  return ok;
}

bool TestServer::SendWaitingRoomText(const std::string& account,
                                     const std::string& text) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SendWaitingRoomText(account, text);
  });
  return ok;
}

bool TestServer::AddAttendee(const conf::ConfAttendee& attendee) {
  bool ok = false;
  RunOnServer(
      [&](ConferenceServer* s) { ok = s->access()->AddAttendee(attendee); });
  return ok;
}

bool TestServer::RemoveAttendee(const std::string& account) {
  bool ok = false;
  RunOnServer(
      [&](ConferenceServer* s) { ok = s->access()->RemoveAttendee(account); });
  return ok;
}

bool TestServer::SetAttendeeFlags(const std::string& account, uint32_t flags) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SetAttendeeFlags(account, flags);
  });
  return ok;
}

bool TestServer::SetAttendeeRole(const std::string& account, uint32_t role) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SetAttendeeRole(account, role);
  });
  return ok;
}

bool TestServer::SetAttendeeVideoDevices(
    const std::string& account,
    const std::vector<conf::VideoDeviceState>& devices,
    uint32_t main_device,
    bool tell_owner) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SetAttendeeVideoDevices(account, devices, main_device,
                                              tell_owner);
  });
  return ok;
}

bool TestServer::SetAttendeeMainVideo(const std::string& account,
                                      uint32_t device,
                                      bool tell_owner) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SetAttendeeMainVideo(account, device, tell_owner);
  });
  return ok;
}

bool TestServer::SetRoomAttribute(int32_t kind, int32_t value) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->SetRoomAttribute(kind, value);
  });
  return ok;
}

// True means the hook was set, not that an entry has met it yet. Setting it again before then
// replaces the address list. The reference capture is sound because the call blocks until the
// lambda has copied the string.
bool TestServer::RelocateNextEntry(const std::string& address_list) {
  if (address_list.empty())
    return false;
  return RunOnServer(
      [&](ConferenceServer* s) { s->room()->relocate_once = address_list; });
}

bool TestServer::CutNextEntryAnswer(size_t bytes) {
  if (bytes == 0)
    return false;
  return RunOnServer(
      [bytes](ConferenceServer* s) { s->room()->cut_entry_answer = bytes; });
}

// This code, the group entry's and the return's are kept in separate fields, so a test can arm all
// three together without one overwriting another.
bool TestServer::FailNextEntry(int32_t code) {
  if (code == 0)
    return false;
  return RunOnServer(
      [code](ConferenceServer* s) { s->room()->fail_next_entry = code; });
}

bool TestServer::FailNextGroupEntry(int32_t code) {
  if (code == 0)
    return false;
  return RunOnServer(
      [code](ConferenceServer* s) { s->room()->fail_next_group_entry = code; });
}

bool TestServer::FailNextReturn(int32_t code) {
  if (code == 0)
    return false;
  return RunOnServer(
      [code](ConferenceServer* s) { s->room()->fail_next_return = code; });
}

bool TestServer::AdvanceClock(base::TimeDelta delta) {
  // The clock moves in whole milliseconds: a delta of 1,500 microseconds moves it by 1.
  return RunOnServer([delta](ConferenceServer* s) {
    s->access()->AdvanceClock(delta.InMilliseconds());
  });
}

// Codes are kept by command. Arming 718 and 664 leaves both pending, while arming 718 twice keeps
// the later code.
bool TestServer::FailNextRequest(uint16_t command, int32_t code) {
  if (code == 0)
    return false;
  return RunOnServer([command, code](ConferenceServer* s) {
    s->room()->fail_next[command] = code;
  });
}

bool TestServer::EndRoom() {
  return RunOnServer([](ConferenceServer* s) { s->access()->EndRoom(); });
}

bool TestServer::SetDataServerOnline(size_t index, bool online) {
  bool ok = false;
  RunOnServer(
      [&](ConferenceServer* s) { ok = s->SetDataServerOnline(index, online); });
  return ok;
}

bool TestServer::SetDataServerAttendeeCount(size_t index, uint32_t count) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->SetDataServerAttendeeCount(index, count);
  });
  return ok;
}

// Only the range of `index` is checked, not the server's kind, so the caller must pick a video
// server. True says that the index exists and the count was handed over.
bool TestServer::HoldVideoPreviewerAnswers(size_t index, int32_t count) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count()) {
      s->data_server(index)->video_relay()->HoldPreviewerAnswers(count);
      ok = true;
    }
  });
  return ok;
}

bool TestServer::SetDataServerTap(size_t index, DataServer::MessageTap tap) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count()) {
      // Moving out of the captured parameter is fine because RunOnServer runs the lambda at most
      // once.
      s->data_server(index)->set_message_tap(std::move(tap));
      ok = true;
    }
  });
  return ok;
}

size_t TestServer::SendFromDataServer(size_t index,
                                      const std::string& account,
                                      uint16_t command,
                                      const std::string& body,
                                      bool datagram) {
  // A result of 0 does not tell a stopped server or an index out of range from an account without
  // a logged-in channel.
  size_t sent = 0;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      sent = s->data_server(index)->SendTo(account, command, body, datagram);
  });
  return sent;
}

bool TestServer::SetDataServerLoginWaits(size_t index, int32_t count) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count()) {
      s->data_server(index)->set_login_waits(count);
      ok = true;
    }
  });
  return ok;
}

std::optional<conf::ConfScreenSharer> TestServer::StartScreenShare(
    const std::string& account) {
  std::optional<conf::ConfScreenSharer> sharer;
  RunOnServer([&](ConferenceServer* s) {
    // The attendee pointer is used only inside the task, on the thread that owns the room; just
    // the resulting record leaves it.
    if (RoomAttendee* attendee = s->room()->Find(account))
      sharer = s->access()->BeginScreenShare(attendee);
  });
  return sharer;
}

bool TestServer::SetDataReadingPaused(int32_t kind,
                                      const std::string& account,
                                      bool paused) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->SetReadingPaused(kind, account, paused);
  });
  return ok;
}

std::optional<ScreenRelayCount> TestServer::ScreenRelay(size_t index,
                                                        uint32_t stream_id) {
  std::optional<ScreenRelayCount> count;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      count = s->data_server(index)->screen_relay_count(stream_id);
  });
  return count;
}

// `task` runs while the calling thread is blocked, so it may capture the caller's locals by
// reference. It must not call other TestServer operations that go through RunOnServer, which would
// wait for the thread they are on. The store pointer is meant for use inside the task, since Stop
// destroys the server behind it.
bool TestServer::WithFileStore(size_t index,
                               std::function<void(RoomFileStore*)> task) {
  bool found = false;
  RunOnServer([&](ConferenceServer* s) {
    if (index >= s->data_server_count() ||
        !s->data_server(index)->file_store()) {
      return;
    }
    found = true;
    task(s->data_server(index)->file_store());
  });
  return found;
}

bool TestServer::WithWhiteboardStore(
    size_t index,
    std::function<void(WhiteboardStore*)> task) {
  bool found = false;
  RunOnServer([&](ConferenceServer* s) {
    // A data server without a whiteboard store gives null here, and `task` is then not called at
    // all.
    if (index >= s->data_server_count() ||
        !s->data_server(index)->whiteboard_store()) {
      return;
    }
    found = true;
    task(s->data_server(index)->whiteboard_store());
  });
  return found;
}

std::optional<conf::ConfScreenSharer> TestServer::ScreenSharer(
    const std::string& account) {
  std::optional<conf::ConfScreenSharer> sharer;
  RunOnServer([&](ConferenceServer* s) {
    // Looked up with find, so that asking about an account that shares nothing does not add an
    // entry to the room's map.
    auto found = s->room()->screen_sharers.find(account);
    if (found != s->room()->screen_sharers.end())
      sharer = found->second;
  });
  return sharer;
}

std::vector<NoFrameNotice> TestServer::NoFrameNotices(size_t index) {
  std::vector<NoFrameNotice> notices;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      notices = s->data_server(index)->no_frame_notices();
  });
  return notices;
}

bool TestServer::PushAccessServerState() {
  return RunOnServer([](ConferenceServer* s) { s->PushAccessServerState(); });
}

bool TestServer::Push(const std::string& account,
                      uint16_t command,
                      const BodyWriter& body) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->Push(account, command, body);
  });
  return ok;
}

std::vector<std::string> TestServer::Accounts() {
  std::vector<std::string> accounts;
  RunOnServer([&](ConferenceServer* s) {
    for (const auto& item : s->room()->attendees)
      accounts.push_back(item.first);
  });
  return accounts;
}

// Gives a copy taken at one moment. The room may change right after, so a test that expects a
// change should wait for its event first.
std::optional<conf::ConfAttendee> TestServer::FindAttendee(
    const std::string& account) {
  std::optional<conf::ConfAttendee> found;
  RunOnServer([&](ConferenceServer* s) {
    if (RoomAttendee* attendee = s->room()->Find(account))
      found = attendee->record;
  });
  return found;
}

std::optional<uint32_t> TestServer::RoomOf(const std::string& account) {
  std::optional<uint32_t> room;
  RunOnServer([&](ConferenceServer* s) {
    // The room id is asked for only once the account is known to have entered; an unknown account
    // yields no value instead of some id.
    if (s->room()->Find(account))
      room = s->room()->RoomIdOf(account);
  });
  return room;
}

std::optional<conf::ConfGroup> TestServer::GroupRecord() {
  std::optional<conf::ConfGroup> group;
  RunOnServer([&](ConferenceServer* s) { group = s->access()->group(); });
  return group;
}

bool TestServer::PutSharedFile(const conf::FileStore& file,
                               const std::vector<std::string>& receivers) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    ok = s->access()->PutSharedFile(file, receivers);
  });
  return ok;
}

std::optional<std::vector<std::string>> TestServer::SharedFileReceivers(
    const std::string& filename) {
  std::optional<std::vector<std::string>> receivers;
  RunOnServer([&](ConferenceServer* s) {
    // The receivers are copied out while the shared file's pointer is valid. An empty list and no
    // value differ: the first is a file shared with everyone.
    if (const SharedFile* shared = s->access()->FindSharedFile(filename))
      receivers = shared->receivers;
  });
  return receivers;
}

// A stopped server yields a default-constructed state, which the caller cannot tell from a real
// one by the result; running() can tell them apart.
conf::ConfRunState TestServer::RunState() {
  conf::ConfRunState run_state;
  RunOnServer([&](ConferenceServer* s) { run_state = s->room()->run_state; });
  return run_state;
}

std::vector<std::string> TestServer::WaitingAccounts() {
  std::vector<std::string> accounts;
  RunOnServer([&](ConferenceServer* s) {
    // The waiting list holds connection pointers, so the names are copied on the servers' thread
    // and no pointer reaches the test.
    for (const Connection* connection : s->room()->waiting)
      accounts.push_back(connection->account);
  });
  return accounts;
}

size_t TestServer::DataChannelCount(size_t index) {
  size_t n = 0;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      n = s->data_server(index)->logged_in_count();
  });
  return n;
}

size_t TestServer::SubscriberCount(size_t index, const std::string& publisher) {
  size_t n = 0;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      n = s->data_server(index)->SubscriberCount(publisher);
  });
  return n;
}

bool TestServer::SetVoiceDropShare(size_t index, double share) {
  bool ok = false;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count()) {
      // The share is passed on as given, with no range check here, so keeping it within 0 to 1 is
      // up to the caller.
      s->data_server(index)->voice_relay()->set_drop_share(share);
      ok = true;
    }
  });
  return ok;
}

std::optional<VoiceRelayStats> TestServer::VoiceStats(size_t index) {
  std::optional<VoiceRelayStats> stats;
  RunOnServer([&](ConferenceServer* s) {
    if (index < s->data_server_count())
      stats = s->data_server(index)->voice_relay()->stats();
  });
  return stats;
}

}  // namespace testserver
