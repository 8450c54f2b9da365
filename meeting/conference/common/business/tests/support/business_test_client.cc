#include "meeting/conference/common/business/tests/support/business_test_client.h"

#include "meeting/conference/common/business/tests/support/collaboration_log.h"

namespace conf {

namespace {

BusinessSettings TestSettings(bool auto_reconnect) {
  BusinessSettings settings;
  settings.auto_reconnect = auto_reconnect;
  return settings;
}

}  // namespace

BusinessBodyWriter AcceptedEntryAnswer(const ConfAttendee& own) {
  BusinessBodyWriter body;
  body.I32(0).Record(own).I32(0);
  body.Record(ConfStartupOptions())
      .Record(ConfAttribute())
      .Record(ConfRunState())
      .Record(ConfSyncState());
  body.I32(0).I32(0).I32(0).Record(ConfAccessServerRunState());
  return body;
}

bool ServerReceived(testserver::TestServer* server,
                    const std::string& account,
                    uint16_t command,
                    size_t count) {
  return server->events().WaitFor(
      [&](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kReceived &&
               e.command == command && e.account == account;
      },
      count, base::TimeDelta::FromSeconds(10));
}

bool ServerAnswered(testserver::TestServer* server,
                    uint16_t command,
                    int32_t result,
                    size_t count) {
  return server->events().WaitFor(
      [&](const testserver::ServerEvent& e) {
        return e.type == testserver::ServerEvent::kAnswered &&
               e.command == command && e.result == result;
      },
      count, base::TimeDelta::FromSeconds(10));
}

void RecordingBusinessObserver::OnStartwork(const StartworkInfo& info) {
  events.push_back("startwork");
  startwork.push_back(info);
}
void RecordingBusinessObserver::OnStopwork() {
  events.push_back("stopwork");
}
void RecordingBusinessObserver::OnConferenceEntered() {
  events.push_back("entered");
}
void RecordingBusinessObserver::OnConnectionLost() {
  events.push_back("lost");
}
void RecordingBusinessObserver::OnStartOptionsChanged(
    const StartworkInfo& info) {
  events.push_back("reentry");
  startwork.push_back(info);
}
void RecordingBusinessObserver::OnAttendeeEntered(const std::string& account) {
  events.push_back("arrived " + account);
}
void RecordingBusinessObserver::OnAttendeeLeft(const std::string& account) {
  events.push_back("left " + account);
}
void RecordingBusinessObserver::OnSpeakStateChanged(const std::string& account,
                                                    int32_t state) {
  events.push_back("speak " + account + " " + std::to_string(state));
}

void RecordingBusinessObserver::OnScreenShareStopped(
    const std::string& account) {
  events.push_back("share stopped " + account);
}

void RecordingBusinessObserver::OnAttendeeValueChanged(
    const std::string& account,
    uint32_t device_id) {
  events.push_back("video closed " + account + " " + std::to_string(device_id));
}

void RecordingBusinessObserver::OnVideoShareChanged(const std::string& account,
                                                    bool shared) {
  events.push_back("video shared " + account + " " + (shared ? "1" : "0"));
}

void RecordingBusinessObserver::OnMainVideoChanged(const std::string& account,
                                                   uint32_t device_id) {
  events.push_back("main video " + account + " " + std::to_string(device_id));
}

void RecordingBusinessObserver::OnNicknameChanged(const std::string& account,
                                                  const std::string& name) {
  events.push_back("nickname " + account + " " + name);
}

void RecordingBusinessObserver::OnVideoDevicePreviewChanged(
    const std::string& account,
    uint32_t device_id,
    bool previewing) {
  events.push_back("preview " + account + " " + std::to_string(device_id) +
                   " " + (previewing ? "1" : "0"));
}

void RecordingBusinessObserver::OnBeingControlled(const std::string& controller,
                                                  bool on) {
  events.push_back("controlled by " + controller + " " + (on ? "1" : "0"));
}

void RecordingBusinessObserver::OnControlling(const std::string& sharer,
                                              bool on) {
  events.push_back("controlling " + sharer + " " + (on ? "1" : "0"));
}

void RecordingBusinessObserver::OnMediaPlayStateChanged(
    const std::string& account,
    bool state) {
  events.push_back("play state " + account + " " + (state ? "1" : "0"));
}

void RecordingBusinessObserver::OnFileDownloadApplied(const FileStore& file) {
  events.push_back("download applied " + file.filename());
}

void RecordingBusinessObserver::OnServerRecordStateChanged(
    int32_t result,
    const std::string& previous,
    const std::string& account,
    int32_t started) {
  events.push_back("server record " + std::to_string(result) + " [" + previous +
                   "] " + account + " " + std::to_string(started));
}

BusinessTestClient::BusinessTestClient(bool auto_reconnect)
    : connector(&clock),
      handler(&store, &connector, &clock, TestSettings(auto_reconnect)) {
  clock.Advance(base::TimeDelta::FromSeconds(100));
  connector.set_handler(&handler);
  handler.AddObserver(&observer);
  handler.AddObserver(&answers);
  BusinessCallbacks callbacks;
  RecordAnswerCallbacks(&callbacks, &calls);
  callbacks.on_attribute_changed = [this](const QConfAttribute&,
                                          const QConfAttribute&) {
    calls.push_back("8");
  };
  callbacks.on_sync_state_changed = [this](const QConfSyncState&,
                                           const QConfSyncState&) {
    calls.push_back("10");
  };
  callbacks.on_entry_result = [this](int32_t r) { entry_results.push_back(r); };
  callbacks.on_exit_result = [this](int32_t r) { exit_results.push_back(r); };
  callbacks.on_connection_lost = [this](int32_t r) { lost.push_back(r); };
  callbacks.on_attendees_added = [this](const std::vector<QConfAttendee>& a) {
    for (const QConfAttendee& attendee : a)
      arrived.push_back(attendee.Get().base().account());
  };
  callbacks.on_attendees_removed = [this](const std::vector<std::string>& a) {
    left.insert(left.end(), a.begin(), a.end());
  };
  callbacks.on_attendees_changed = [this](const std::vector<QConfAttendee>&,
                                          const std::vector<QConfAttendee>& n) {
    std::vector<std::string> accounts;
    for (const QConfAttendee& attendee : n)
      accounts.push_back(attendee.Get().base().account());
    changed.push_back(accounts);
  };
  callbacks.on_run_state_changed = [this](const QConfRunState&,
                                          const QConfRunState&) {
    ++run_state_changes;
    calls.push_back("9");
  };
  callbacks.on_own_attendee = [this](const QConfAttendee&) {
    ++own_attendee_calls;
  };
  callbacks.on_apply_speak = [this, record = callbacks.on_apply_speak](
                                 int32_t r, const std::string& account,
                                 uint32_t old_flags, uint32_t new_flags,
                                 bool apply) {
    apply_results.push_back(r);
    record(r, account, old_flags, new_flags, apply);
  };
  callbacks.on_control_speak = [this, record = callbacks.on_control_speak](
                                   int32_t r, const std::string& account,
                                   uint32_t old_flags, uint32_t new_flags,
                                   bool grant) {
    control_results.push_back(r);
    record(r, account, old_flags, new_flags, grant);
  };
  LogCollaborationCallbacks(&callbacks, &calls);
  handler.SetCallbacks(callbacks);
}

BusinessTestClient::~BusinessTestClient() {
  handler.RemoveObserver(&observer);
  handler.RemoveObserver(&answers);
}

ConfAttendee BusinessTestClient::own() const {
  return store.GetOwnAttendee().Get();
}

const ConfAttendee* BusinessTestClient::Find(const std::string& account) {
  std::optional<QConfAttendee> found = store.FindAttendee(account);
  if (!found)
    return nullptr;
  found_ = found->Get();
  return &found_;
}

void ExpectRefused(BusinessTestClient* client,
                   const std::function<int32_t(BusinessHandler*)>& request,
                   int32_t code) {
  const size_t sent = client->connector.sent().size();
  const std::string own = client->own().SerializeAsString();
  EXPECT_EQ(request(&client->handler), code);
  EXPECT_EQ(client->connector.sent().size(), sent);
  EXPECT_EQ(client->own().SerializeAsString(), own);
}

void BusinessServerTest::SetUp() {
  testserver::RoomDescription room;
  room.password = "secret";
  room.admin_code = "letmein";
  room.roles["host"] = 2;
  Start(room);
}

void BusinessServerTest::Start(const testserver::RoomDescription& room) {
  room_ = room;
  server_.reset();
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
}

EntryConfInfo BusinessServerTest::Info(const std::string& account,
                                       const std::string& password) {
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_.conference_id);
  info.server_addresses = server_->access_address_list();
  info.token = room_.token;
  info.password = password;
  info.account = account;
  info.nickname = account + " name";
  return info;
}

void BusinessServerTest::Enter(BusinessTestClient* client,
                               const std::string& account) {
  ASSERT_EQ(client->handler.EntryConference(Info(account)), 0);
  ASSERT_TRUE(client->connector.Deliver(kCmdEntryAnswer));
  ASSERT_TRUE(client->handler.IsEntered()) << account;
}

void BusinessServerTest::EnterThree(BusinessTestClient* host,
                                    BusinessTestClient* guest,
                                    BusinessTestClient* third) {
  Enter(host, "host");
  Enter(guest, "guest");
  ASSERT_TRUE(host->connector.Deliver(kCmdAttendeeEntered));
  Enter(third, "third");
  ASSERT_TRUE(host->connector.Deliver(kCmdAttendeeEntered));
  ASSERT_TRUE(guest->connector.Deliver(kCmdAttendeeEntered));
}

}  // namespace conf
