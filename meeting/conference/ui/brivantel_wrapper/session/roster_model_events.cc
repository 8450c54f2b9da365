// The room's events that change the roster's rows.
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"

namespace conf {

void RosterModel::OnExitConference(int32_t /*result*/) {
  // The engine dropped the room's records with the leave.
  Clear();
}

void RosterModel::OnSelfAttendeeEnter(const QConfAttendee& own) {
  const std::string& account = own.Get().base().account();
  const bool named = account != own_account_;
  own_account_ = account;
  const int before = RowOf(account);
  Put(own);
  // A row listed before the own record came becomes the own one.
  if (named && before >= 0)
    emit dataChanged(index(before), index(before), {kOwnRole});
}

void RosterModel::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  for (const QConfAttendee& attendee : attendees)
    Put(attendee);
}

void RosterModel::OnAttendeesRemoved(const std::vector<std::string>& accounts) {
  for (const std::string& account : accounts)
    Remove(account);
}

void RosterModel::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& /*old_records*/,
    const std::vector<QConfAttendee>& new_records) {
  for (const QConfAttendee& attendee : new_records)
    Put(attendee);
}

void RosterModel::OnNicknameChanged(const std::string& account,
                                    const std::string& /*old_nickname*/,
                                    const std::string& /*new_nickname*/) {
  Refresh(account);
}

void RosterModel::OnApplyKeynoteSpeakerResult(int32_t result,
                                              const std::string& account,
                                              uint32_t,
                                              uint32_t,
                                              bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnAuthorizeKeynoteSpeakerResult(int32_t result,
                                                  const std::string& account,
                                                  uint32_t,
                                                  uint32_t,
                                                  bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnKeynoteSpeakerChanged(const std::string& account,
                                          uint32_t,
                                          uint32_t,
                                          bool) {
  Refresh(account);
}

void RosterModel::OnApplySpeakResult(int32_t result,
                                     const std::string& account,
                                     uint32_t,
                                     uint32_t,
                                     bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnAuthorizeSpeakResult(int32_t result,
                                         const std::string& account,
                                         uint32_t,
                                         uint32_t,
                                         bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnSpeakStateChanged(const std::string& account,
                                      uint32_t,
                                      uint32_t,
                                      bool) {
  Refresh(account);
}

void RosterModel::OnApplyDataOperationResult(int32_t result,
                                             const std::string& account,
                                             uint32_t,
                                             uint32_t,
                                             bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnAuthorizeDataOperationResult(int32_t result,
                                                 const std::string& account,
                                                 uint32_t,
                                                 uint32_t,
                                                 bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnDataOperationChanged(const std::string& account,
                                         uint32_t,
                                         uint32_t,
                                         bool) {
  Refresh(account);
}

void RosterModel::OnApplySyncHostResult(int32_t result,
                                        const std::string& account,
                                        uint32_t,
                                        uint32_t,
                                        bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnAuthorizeSyncHostResult(int32_t result,
                                            const std::string& account,
                                            uint32_t,
                                            uint32_t,
                                            bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnSyncHostChanged(const std::string& account,
                                    uint32_t,
                                    uint32_t,
                                    bool) {
  Refresh(account);
}

void RosterModel::OnApplyAttendeeFlag6Result(int32_t result,
                                             const std::string& account,
                                             uint32_t,
                                             uint32_t,
                                             bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnSetTempAdministratorResult(int32_t result,
                                               const std::string& account,
                                               uint32_t,
                                               uint32_t,
                                               bool) {
  RefreshOnSuccess(result, account);
}

void RosterModel::OnTempAdministratorChanged(const std::string& account,
                                             uint32_t,
                                             uint32_t,
                                             bool) {
  // Carries the attendee's new role with its flags.
  Refresh(account);
}

}  // namespace conf
