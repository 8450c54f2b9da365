#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/test_wrapper_host.h"

#include <algorithm>

namespace conf {

TestWrapperHost::TestWrapperHost() {
  remote_setting.entitled.clear();
}
TestWrapperHost::~TestWrapperHost() = default;

std::string TestWrapperHost::GetSelfAccount() {
  return self_account;
}

void TestWrapperHost::EraseAccountInfo(const std::string& account) {
  account_info.erase(account);
}

Base* TestWrapperHost::GetEngine() {
  return engine;
}

RemoteSettingControl* TestWrapperHost::GetRemoteSettingControl() {
  return &remote_setting;
}

SerialPortEnumerator* TestWrapperHost::GetSerialPortEnumerator() {
  return &serial_ports;
}

void TestWrapperHost::ClearVotes() {
  votes.clear();
}

void TestWrapperHost::AddOrUpdateVote(const QConfVote& vote) {
  if (QConfVote* listed = Find(vote->vote_id()))
    *listed->Mutable() = vote.Get();
  else
    votes.push_back(vote);
}

void TestWrapperHost::SetVoteRefused(uint64_t vote_id, bool refused) {
  if (refused)
    refused_votes.insert(vote_id);
  else
    refused_votes.erase(vote_id);
}

void TestWrapperHost::RemoveVote(uint64_t vote_id) {
  auto it = std::find_if(votes.begin(), votes.end(), [&](const QConfVote& v) {
    return v->vote_id() == vote_id;
  });
  if (it != votes.end())
    votes.erase(it);
}

void TestWrapperHost::StartVote(uint64_t vote_id, const base::Time& time) {
  if (QConfVote* vote = Find(vote_id)) {
    vote->Mutable()->set_state(1);
    vote->Mutable()->set_start_time(
        static_cast<uint64_t>(time.ToInternalValue()));
  }
}

void TestWrapperHost::StopVote(uint64_t vote_id, const base::Time& time) {
  if (QConfVote* vote = Find(vote_id)) {
    vote->Mutable()->set_state(2);
    vote->Mutable()->set_stop_time(
        static_cast<uint64_t>(time.ToInternalValue()));
  }
}

void TestWrapperHost::PublishVote(uint64_t vote_id) {
  if (QConfVote* vote = Find(vote_id))
    vote->Mutable()->set_state(3);
}

void TestWrapperHost::AddVoteRecord(uint64_t vote_id,
                                    const std::string& account,
                                    const std::vector<int32_t>& choices,
                                    const base::Time& time) {
  QConfVote* vote = Find(vote_id);
  if (!vote)
    return;
  ConfVote::Result* cast = vote->Mutable()->add_result_list();
  cast->set_account(account);
  cast->set_vote_time(static_cast<uint64_t>(time.ToInternalValue()));
  for (int32_t choice : choices)
    cast->add_choice_list(static_cast<uint32_t>(choice));
}

void TestWrapperHost::SetCurrentGroup(const QConfGroup& kept) {
  group.reset();
  if (!kept->creater().empty())
    group = QConfGroup(kept.Get());
}

void TestWrapperHost::TakeVoteBallots(const ConfVote& record) {
  QConfVote* vote = Find(record.vote_id());
  if (!vote)
    return;
  *vote->Mutable()->mutable_result_list() = record.result_list();
}

std::string TestWrapperHost::VotesText() const {
  std::string text;
  for (const QConfVote& vote : votes) {
    if (!text.empty())
      text += ",";
    text += std::to_string(vote->vote_id()) + ":" +
            std::to_string(vote->state()) + ":" + vote->topic() + ":";
    for (const ConfVote::Result& cast : vote->result_list())
      text += cast.account() + ";";
  }
  return text;
}

std::string TestWrapperHost::GroupText() const {
  return group ? (*group)->creater() : std::string("none");
}

QConfVote* TestWrapperHost::Find(uint64_t vote_id) {
  for (QConfVote& vote : votes) {
    if (vote->vote_id() == vote_id)
      return &vote;
  }
  return nullptr;
}

}  // namespace conf
