// The data center as the wrapper tests stand it in: the own account, the
// per-account information map, the engine, the vote list and the current
// group, with the data center's rules for each; remote-setting requests go
// to a recording control that entitles nobody until a test names someone.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_TEST_WRAPPER_HOST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_TEST_WRAPPER_HOST_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "meeting/conference/common/tests/support/recording_remote_setting_control.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_wrapper_host.h"

namespace conf {

class TestWrapperHost : public ConfWrapperHost {
 public:
  TestWrapperHost();
  ~TestWrapperHost();

  std::string GetSelfAccount() override;
  void EraseAccountInfo(const std::string& account) override;
  Base* GetEngine() override;
  void ClearVotes() override;
  void AddOrUpdateVote(const QConfVote& vote) override;
  void SetVoteRefused(uint64_t vote_id, bool refused) override;
  void RemoveVote(uint64_t vote_id) override;
  void StartVote(uint64_t vote_id, const base::Time& time) override;
  void StopVote(uint64_t vote_id, const base::Time& time) override;
  void PublishVote(uint64_t vote_id) override;
  void AddVoteRecord(uint64_t vote_id,
                     const std::string& account,
                     const std::vector<int32_t>& choices,
                     const base::Time& time) override;
  void TakeVoteBallots(const ConfVote& record) override;
  void SetCurrentGroup(const QConfGroup& group) override;
  RemoteSettingControl* GetRemoteSettingControl() override;
  SerialPortEnumerator* GetSerialPortEnumerator() override;

  // The vote list as "id:state:topic:voters" entries joined by ",".
  std::string VotesText() const;
  // "none" or the kept group's creator.
  std::string GroupText() const;

  std::string self_account;
  Base* engine = nullptr;
  std::set<std::string> account_info;
  std::vector<QConfVote> votes;
  std::set<uint64_t> refused_votes;
  std::optional<QConfGroup> group;
  RecordingRemoteSettingControl remote_setting;
  ListedSerialPorts serial_ports;

 private:
  QConfVote* Find(uint64_t vote_id);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_TEST_WRAPPER_HOST_H_
