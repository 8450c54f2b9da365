// The room's attendees as an item model: one row per attendee the room
// lists, the own one included, ordered by account. Each row's roles are
// its account, its name as shown, its role, its flag word, its terminal
// type and whether it is the own attendee. The room's events change it:
// an entry or a join inserts rows, a leave removes them, a new name, a
// new role or new flags change a row (dataChanged names the roles that
// changed), and leaving the room empties it (modelReset).
//
// The rows are copies of the engine's attendee records, which the
// business module keeps: each event that tells a change of a record makes
// the model read that record again, so a row is the record as it was at
// the last event about it.
//
// The windows that list the room's attendees ask it (which accounts are in
// the room, with or without the own one); what a window lets the user
// arrange of them (the speaker seats placed by hand, the discussion groups
// being planned) stays the window's.
//
// UI thread only, like the business wrapper whose observer it is.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_ROSTER_MODEL_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_ROSTER_MODEL_H_

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QHash>
#include <QVariant>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class RosterModel : public QAbstractListModel,
                    public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  enum Role {
    // QString; Qt::DisplayRole gives the name as shown (the record's name,
    // else "Account(<account>)").
    kAccountRole = Qt::UserRole + 1,
    kNameRole,          // QString, the record's name as it is
    kRoleRole,          // uint, the attendee's role number
    kFlagsRole,         // uint, the attendee's flag word
    kTerminalTypeRole,  // uint
    kOwnRole,           // bool, the own attendee
  };

  // What the model follows and reads the attendee records from.
  struct Parts {
    ConfBusinessWrapper* wrapper = nullptr;
    Base* engine = nullptr;
  };

  // Follows `wrapper`'s attendee events and reads the records again from
  // `engine`; either may be null (no engine): the model stays empty.
  RosterModel(ConfBusinessWrapper* wrapper,
              Base* engine,
              QObject* parent = nullptr);
  RosterModel(const RosterModel&) = delete;
  RosterModel& operator=(const RosterModel&) = delete;
  ~RosterModel() override;

  // QAbstractItemModel.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index,
                int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

  // The row of the account; -1 when the room does not list it.
  int RowOf(const std::string& account) const;
  std::optional<QConfAttendee> Find(const std::string& account) const;
  // Empty until the own attendee entered.
  const std::string& own_account() const { return own_account_; }
  // The accounts in the room, ordered by account; the own one only when
  // `include_own`.
  std::vector<std::string> Accounts(bool include_own) const;
  // Appends Accounts(include_own) to `list`: the room's answer to the
  // control center's question for the accounts in the room.
  void AppendAccounts(std::list<std::string>& list, bool include_own) const;

  // Forgets every row: the engine dropped its records without telling,
  // as it does when the own client leaves for another room.
  void Clear();

  // ConfBusinessWrapper::Observer: the events that change attendees.
  void OnExitConference(int32_t result) override;
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnAttendeesUpdated(
      const std::vector<QConfAttendee>& old_records,
      const std::vector<QConfAttendee>& new_records) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
  void OnAuthorizeKeynoteSpeakerResult(int32_t result,
                                       const std::string& account,
                                       uint32_t old_flags,
                                       uint32_t new_flags,
                                       bool grant) override;
  void OnKeynoteSpeakerChanged(const std::string& account,
                               uint32_t old_flags,
                               uint32_t new_flags,
                               bool on) override;
  void OnApplySpeakResult(int32_t result,
                          const std::string& account,
                          uint32_t old_flags,
                          uint32_t new_flags,
                          bool apply) override;
  void OnAuthorizeSpeakResult(int32_t result,
                              const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool grant) override;
  void OnSpeakStateChanged(const std::string& account,
                           uint32_t old_flags,
                           uint32_t new_flags,
                           bool on) override;
  void OnApplyDataOperationResult(int32_t result,
                                  const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool apply) override;
  void OnAuthorizeDataOperationResult(int32_t result,
                                      const std::string& account,
                                      uint32_t old_flags,
                                      uint32_t new_flags,
                                      bool grant) override;
  void OnDataOperationChanged(const std::string& account,
                              uint32_t old_flags,
                              uint32_t new_flags,
                              bool on) override;
  void OnApplySyncHostResult(int32_t result,
                             const std::string& account,
                             uint32_t old_flags,
                             uint32_t new_flags,
                             bool apply) override;
  void OnAuthorizeSyncHostResult(int32_t result,
                                 const std::string& account,
                                 uint32_t old_flags,
                                 uint32_t new_flags,
                                 bool grant) override;
  void OnSyncHostChanged(const std::string& account,
                         uint32_t old_flags,
                         uint32_t new_flags,
                         bool on) override;
  void OnApplyAttendeeFlag6Result(int32_t result,
                                  const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool apply) override;
  void OnSetTempAdministratorResult(int32_t result,
                                    const std::string& account,
                                    uint32_t old_flags,
                                    uint32_t new_flags,
                                    bool grant) override;
  void OnTempAdministratorChanged(const std::string& account,
                                  uint32_t old_flags,
                                  uint32_t new_flags,
                                  bool granted) override;

 private:
  // Inserts the record's row, or changes it to the record.
  void Put(const QConfAttendee& attendee);
  void Remove(const std::string& account);
  // Reads the account's record from the engine again, if it has a row.
  void Refresh(const std::string& account);
  // A request's answer: the record changed only when it succeeded.
  void RefreshOnSuccess(int32_t result, const std::string& account);
  // The first row whose account is not below `account`.
  size_t LowerBound(const std::string& account) const;

  ConfBusinessWrapper* const wrapper_;
  Base* const engine_;
  std::string own_account_;
  // Ordered by account.
  std::vector<QConfAttendee> rows_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_ROSTER_MODEL_H_
