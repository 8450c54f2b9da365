#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

#include <utility>

#include "base/logging.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

ConfBusinessWrapper::ConfBusinessWrapper(Business* business,
                                         ConfWrapperHost* host)
    : RemoteSettingResponder(host->GetRemoteSettingControl(),
                             host->GetSerialPortEnumerator()),
      business_(business),
      host_(host) {
  DCHECK(business_);
  // The module keeps its own copy of the table.
  business_->SetCallbacks(MakeCallbacks());
}

ConfBusinessWrapper::~ConfBusinessWrapper() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The module outlives the wrapper: an event after this point must find
  // an empty entry, not a handler bound to freed memory.
  business_->SetCallbacks(BusinessCallbacks());
}

int ConfBusinessWrapper::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
  return 0;
}

int ConfBusinessWrapper::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
  return 0;
}

int ConfBusinessWrapper::SendRelayData(const std::string& target,
                                       const std::string& bytes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return business_->SendRelayData(
      target, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

bool ConfBusinessWrapper::IsOwnAccount(const std::string& account) {
  return !account.empty() && account == host_->GetSelfAccount();
}

void ConfBusinessWrapper::OnGetRemoteSettingRespond(
    const std::string& sender,
    const ConfRemoteSetting& setting) {
  Notify(&Observer::OnGetRemoteSettingRespond, sender, setting);
}

void ConfBusinessWrapper::OnSettingRespond(const std::string& sender,
                                           int32_t result) {
  Notify(&Observer::OnChangeRemoteSettingRespond, sender, result);
}

void ConfBusinessWrapper::OnGetPtzControlInfoRespond(
    const std::string& sender,
    int32_t result,
    const PtzPresetInfo& preset_info,
    int32_t max_pan_speed,
    int32_t max_tilt_speed,
    int32_t max_zoom_speed) {
  Notify(&Observer::OnGetPtzControlInfoRespond, sender, result, preset_info,
         max_pan_speed, max_tilt_speed, max_zoom_speed);
}

void ConfBusinessWrapper::OnPtzRespond(const std::string& sender,
                                       int32_t result) {
  Notify(&Observer::OnPtzControlRespond, sender, result);
}

void ConfBusinessWrapper::HandleAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  // The windows still find the accounts' information while they are told.
  if (!Notify(&Observer::OnAttendeesRemoved, accounts))
    return;
  for (const std::string& account : accounts)
    host_->EraseAccountInfo(account);
}

void ConfBusinessWrapper::HandleRelayToOne(const std::string& sender,
                                           const std::string& receiver,
                                           const uint8_t* data,
                                           size_t length) {
  const std::string bytes =
      length ? std::string(reinterpret_cast<const char*>(data), length)
             : std::string();
  // Envelopes of other channels or versions, envelopes addressed to
  // somebody else and bytes that do not decode reach nobody; the codec's
  // result says which, and nobody needs it.
  relay_message()->Receive(sender, receiver, bytes);
}

void ConfBusinessWrapper::HandleVoteList(const std::vector<ConfVote>& votes) {
  std::vector<QConfVote> records;
  records.reserve(votes.size());
  for (const ConfVote& vote : votes)
    records.push_back(AdmitVote(vote));
  host_->ClearVotes();
  // Rooms whose start-up options keep votes out of the client still show
  // the entry's votes, but keep none of them.
  Base* engine = host_->GetEngine();
  if (engine && !engine->GetStartupOptions()->record_restriction_10()) {
    for (const QConfVote& vote : records)
      host_->AddOrUpdateVote(vote);
  }
  Notify(&Observer::OnVoteListLoaded, records);
}

void ConfBusinessWrapper::ForgetVote(uint64_t vote_id) {
  host_->RemoveVote(vote_id);
  if (refused_votes_.erase(vote_id))
    host_->SetVoteRefused(vote_id, false);
}

void ConfBusinessWrapper::HandleGroup(const ConfGroup& group) {
  const QConfGroup record(group);
  host_->SetCurrentGroup(record);
  Notify(&Observer::OnGroupDiscussionLoaded, record);
}

}  // namespace conf
