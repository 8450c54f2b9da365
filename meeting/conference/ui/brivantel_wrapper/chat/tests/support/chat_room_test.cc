/*
 * Runs a chat test against an in-process test server, with the own client living in this process
 * and each peer in a separate client process. SetUp starts the server, initialises the data center
 * and enters the room; the peer methods then send JSON steps to the child processes and wait for
 * their answer lines. Waits on peers and on the data center go through PumpUntil, so the own
 * client keeps handling events while the test blocks. The peers_ map owns the running peers, keyed
 * by account.
 */
#include "meeting/conference/ui/brivantel_wrapper/chat/tests/support/chat_room_test.h"

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/ui/brivantel_wrapper/chat/conf_text_message_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/room_entry_step.h"

namespace conf {
namespace {

using nlohmann::json;

// The access server's nickname push.
constexpr uint16_t kNicknamePush = 641;

// The next line of `process` that `match` takes, the own client's loop
// running meanwhile (a peer's entry under load can take long).
std::optional<json> WaitLine(integration::ClientProcess* process,
                             const integration::ClientProcess::Match& match,
                             base::TimeDelta timeout) {
  // Each poll blocks for at most about a millisecond, so control returns quickly to the pump. The
  // result stays empty if the timeout passes without a match.
  std::optional<json> line;
  PumpUntil(
      [&] {
        line = process->WaitFor(match, base::TimeDelta::FromMilliseconds(1));
        return line.has_value();
      },
      timeout);
  return line;
}

// A step's answer.
integration::ClientProcess::Match StepAnswer(const json& step) {
  // The lambda holds its own copy of op, so the matcher does not depend on the step's lifetime.
  // For a step with op "x" it takes only lines whose event is "step" and whose op is "x".
  const std::string op = step.value("op", std::string());
  return [op](const json& line) {
    return line.value("event", std::string()) == "step" &&
           line.value("op", std::string()) == op;
  };
}

constexpr base::TimeDelta kPeerWait = base::TimeDelta::FromSeconds(90);

}  // namespace

// A failed ASSERT leaves this method early, and GoogleTest still calls TearDown, which therefore
// has to cope with a half-built fixture.
void ChatRoomTest::SetUp() {
  EnsureUiThread();
  InstallTextMessageWindowMaker(true);
  ASSERT_TRUE(dir_.CreateUniqueTempDir());
  ASSERT_TRUE(MakeTestProgramFolder(dir_.GetPath()));

  room_.name = "Chat";
  room_.password = "secret";
  room_.roles["chair"] = 2;
  // Gets the room after the defaults are set, so it can replace them, and before the server is
  // constructed from it.
  DescribeRoom(&room_);
  server_ = std::make_unique<testserver::TestServer>(room_);
  std::string error;
  ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;

  center_ = ConfDataCenter::GetInstance(true);
  center_->parameters()->language = "en";
  center_->parameters()->theme = Theme();
  center_->parameters()->room_id = room_.conference_id;
  ASSERT_TRUE(center_->Init(nullptr));
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_.conference_id);
  // Read after Start has succeeded, since the client must be given the addresses of the running
  // server.
  info.server_addresses = server_->access_address_list();
  info.token = room_.token;
  info.password = room_.password;
  info.account = SelfAccount();
  info.nickname = SelfNickname();
  ASSERT_EQ(0, center_->business_wrapper()->business()->EntryConference(info));
  // A zero from EntryConference does not end the wait: the test proceeds once the data center
  // reports both the own account and a run state.
  ASSERT_TRUE(PumpUntil([this] {
    return center_->GetSelfAccount() == SelfAccount() &&
           center_->GetRunState().has_value();
  }));
}

void ChatRoomTest::TearDown() {
  // Peers quit while the server is still running, and the window goes before the data center is
  // uninitialised.
  for (auto& [account, process] : peers_)
    process->Quit();
  peers_.clear();
  delete ConfTextMessageWindow::GetInstance(false);
  InstallTextMessageWindowMaker(false);
  CloseNotices();
  // Null when SetUp stopped before obtaining the data center; the server check below covers the
  // same kind of early exit.
  if (center_) {
    center_->Uninit();
    ConfDataCenter::DestroyInstance();
    center_ = nullptr;
  }
  if (server_)
    server_->Stop();
  server_.reset();
  ConfDataCenter::SetProgramRootForTesting(std::nullopt);
}

ConfTextMessageWindow* ChatRoomTest::MakeWindow() {
  // EXPECT records a failure but does not return, so the lookup below runs even if creation
  // failed.
  EXPECT_TRUE(center_->CreateTextMessageWindow());
  return ConfTextMessageWindow::GetInstance(false);
}

bool ChatRoomTest::StartPeer(const std::string& account,
                             const std::string& nickname) {
  auto process = std::make_unique<integration::ClientProcess>(account);
  if (!process->Start({})) {
    ADD_FAILURE() << account << " did not start\n" << process->Transcript();
    return false;
  }
  json entry = integration::RoomEntryStep(*server_, room_, account);
  if (!nickname.empty())
    entry["nickname"] = nickname;
  else
    entry["nickname"] = "";
  std::optional<json> answer;
  if (process->Send(entry))
    answer = WaitLine(process.get(), StepAnswer(entry), kPeerWait);
  // A missing result reads as -1 and counts as refusal. An accepted step is not enough: the peer
  // must also report an entry_result event with result 0.
  if (!answer || answer->value("result", -1) != 0 ||
      !WaitLine(process.get(),
                integration::Event("entry_result", {{"result", 0}}),
                kPeerWait)) {
    ADD_FAILURE() << account << " did not enter\n" << process->Transcript();
    return false;
  }
  // Stored before the last wait, so TearDown also quits a peer that entered but was never seen by
  // the own client. On the earlier failures the local unique_ptr destroys the process instead.
  peers_[account] = std::move(process);
  if (!PumpUntil([&] { return center_->FindAttendee(account).has_value(); },
                 kPeerWait)) {
    ADD_FAILURE() << "the own client never heard of " << account;
    return false;
  }
  return true;
}

integration::ClientProcess* ChatRoomTest::peer(const std::string& account) {
  auto it = peers_.find(account);
  return it == peers_.end() ? nullptr : it->second.get();
}

bool ChatRoomTest::PeerStep(const std::string& account, const json& step) {
  integration::ClientProcess* process = peer(account);
  // An unknown account returns false without recording a test failure, unlike a refused or
  // unanswered step.
  if (!process)
    return false;
  std::optional<json> answer;
  if (process->Send(step))
    answer = WaitLine(process, StepAnswer(step), kPeerWait);
  if (!answer || answer->value("event", std::string()) != "step" ||
      answer->value("result", -1) != 0) {
    ADD_FAILURE() << account << " refused " << step.dump() << ": "
                  << (answer ? answer->dump() : "no answer");
    return false;
  }
  return true;
}

bool ChatRoomTest::StopPeer(const std::string& account) {
  auto it = peers_.find(account);
  if (it == peers_.end())
    return false;
  it->second->Quit();
  peers_.erase(it);
  // Succeeds only when the own client has dropped the attendee too, not merely when the process
  // has quit.
  return PumpUntil([&] { return !center_->FindAttendee(account).has_value(); });
}

std::optional<json> ChatRoomTest::PeerText(const std::string& account,
                                           json fields) {
  integration::ClientProcess* process = peer(account);
  if (!process)
    return std::nullopt;
  // Silence yields nullopt with no recorded failure, so a caller can also check that no matching
  // text arrived, at the cost of the full 30 seconds.
  return WaitLine(process, integration::Event("text_message", fields),
                  base::TimeDelta::FromSeconds(30));
}

bool ChatRoomTest::RenamePeer(const std::string& account,
                              const std::string& nickname) {
  const std::optional<ConfAttendee> record = server_->FindAttendee(account);
  if (!record)
    return false;
  testserver::BodyWriter push;
  // The record's base goes first and the new nickname after it. The push is addressed to the own
  // account alone, and the peer's process takes no part.
  push.Record(record->base()).Str(nickname);
  if (!server_->Push(SelfAccount(), kNicknamePush, push))
    return false;
  return PumpUntil([&] {
    const std::optional<QConfAttendee> seen = center_->FindAttendee(account);
    return seen && seen->Get().name() == nickname;
  });
}

}  // namespace conf
