// The room's layout synchronisation as one object: whether it runs, which
// account (the syncer) sends the layout the others follow, who holds or
// applies for the syncer right, whether the room forces it, and whether
// the own client follows; the own application, the grant to another
// account and the room's forced switch, each with the checks before it;
// whether the own client may send its layout and whether a received
// layout is taken (only the room's syncer's, never the own); and every
// change of that state, told by a signal, with each taken layout told
// once. The main frames fill and apply their own parts of a layout when
// the session says; it follows the business wrapper's synchronisation
// operations.
//
// The room's synchronisation state, run state and attendee records, and
// the own client's remembered refusal of an unforced synchronisation, are
// the data center's; the session reads them through Room at each
// question, so it never holds a copy that could fall behind.
//
// UI thread only, like the business wrapper whose observer it is.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_LAYOUT_SYNC_SESSION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_LAYOUT_SYNC_SESSION_H_

#include <cstdint>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"

namespace conf {

class LayoutSyncSession : public QObject, public ConfBusinessWrapper::Observer {
  Q_OBJECT

 public:
  // What the session reads of the room.
  class Room {
   public:
    // The room's synchronisation state; null outside the room.
    virtual std::optional<QConfSyncState> RoomSyncState() = 0;
    // Null before the room told its state.
    virtual std::optional<QConfRunState> RoomRunState() = 0;
    // The attendee record the room lists for the account.
    virtual std::optional<QConfAttendee> FindRoomAttendee(
        const std::string& account) = 0;
    // Empty while the own attendee is unknown.
    virtual std::string OwnAccount() = 0;
    // True when the own attendee exists and has this account.
    virtual bool IsOwnAccount(const std::string& account) = 0;
    // The own user keeps the whiteboard editable against the syncer's
    // layout (the refusal the main menu remembers); only a forced
    // synchronisation is followed then.
    virtual bool RefusesUnforcedSync() = 0;

   protected:
    virtual ~Room() = default;
  };

  // What the session follows and asks; each may be null.
  struct Parts {
    Business* business = nullptr;
    ConfBusinessWrapper* wrapper = nullptr;
    Room* room = nullptr;
  };

  // A request could not be sent: there is no business module, or (for the
  // attribute and a grant) no run state or no such attendee.
  static constexpr int32_t kNoEngine = -2000;
  // A layout is sent only while the room names the own account as syncer.
  static constexpr int32_t kNotSyncer = -2024;
  // The room attribute kind of the forced synchronisation.
  static constexpr int32_t kForcedSyncAttribute = 9;

  // `business` and `wrapper` may be null (no engine): nothing is sent and
  // nothing is told. `room` must outlive the session; without one nothing
  // synchronises.
  LayoutSyncSession(Business* business,
                    ConfBusinessWrapper* wrapper,
                    Room* room,
                    QObject* parent = nullptr);
  LayoutSyncSession(const LayoutSyncSession&) = delete;
  LayoutSyncSession& operator=(const LayoutSyncSession&) = delete;
  ~LayoutSyncSession() override;

  // --- State. ---
  // The room's synchronisation runs.
  bool syncing() const;
  // The account whose layout the others follow; empty while none runs.
  std::string syncer() const;
  // The own account is the syncer: the own client sends its layout.
  bool is_own_syncer() const;
  // Synchronisation runs and the syncer is not the own account: the own
  // frames take the syncer's layout (when they may, MayApply).
  bool another_syncs() const;
  // The room forces synchronisation (run-state bit 17): even a refusing
  // client follows.
  bool forced() const;
  // The own client follows another account's layout now: one syncs, and
  // the room forces it or the own user does not refuse it.
  bool follows() const;
  // The own user may refuse the synchronisation: another account syncs
  // and the room does not force it.
  bool may_refuse() const;
  // The account holds the syncer right (attendee flag 5) or applies for
  // it (flag 4); false for an account not in the room.
  bool IsAuthorised(const std::string& account) const;
  bool IsApplying(const std::string& account) const;
  // The room's latest layout (an empty record while there is none).
  ConfSyncState_Data layout() const;

  // --- Decisions. ---
  // The own application for the syncer right, or its withdrawal: 0 when
  // the own record shows it already (applied for or held), kNoEngine
  // without a business module, else the module's result.
  int32_t Apply(bool apply);
  // Grants or withdraws the syncer right of an account: kNoEngine when it
  // is not in the room or there is no business module, 0 when its record
  // shows the asked state already, else the module's result.
  int32_t Authorize(const std::string& account, bool on);
  // Forces the room's synchronisation or lets it go: kNoEngine without a
  // run state or business module, 0 when the run state shows it already,
  // else the module's result.
  int32_t SetForced(bool on);
  // Sends the own layout to the room: kNotSyncer unless the own account
  // syncs, kNoEngine without a business module, else the module's result.
  // A refusal of the room is told by sendRefused once for each syncer and
  // refusal code in a row.
  int32_t Send(const QConfSyncState& record);
  // The room's synchronisation turned on, from `previous` to `current`,
  // with the own account as syncer: the own frames send their layout at
  // once. Another syncer, or a state that was on before, wants nothing.
  bool WantsLayout(const QConfSyncState& previous,
                   const QConfSyncState& current) const;
  // The own client just came to hold the syncer right: by the room's
  // answer to the own application (`result` 0, `apply`), or by a grant to
  // the own `account`; `new_flags` is the record's flag word after it. The
  // own frames send their layout at once then.
  bool WantsLayoutAfterApply(int32_t result,
                             uint32_t new_flags,
                             bool apply) const;
  bool WantsLayoutAfterGrant(const std::string& account,
                             uint32_t new_flags,
                             bool on) const;
  // A layout is applied to the own frames: unless the room (in it) lets
  // the own user refuse an unforced synchronisation and the user does.
  bool MayApply() const;
  // While a desktop is shared in the room (run-state bit 16) the primary
  // frame keeps its own layout.
  bool KeepsPrimaryFrame() const;
  // The own user's refusal changed: follows() is checked again.
  void RecheckFollowing();

  // ConfBusinessWrapper::Observer. The room's synchronisation state
  // changes with the run state, the rights' answers and pushes and the
  // entry, which tell no state change of their own.
  void OnEnterConference(int32_t result) override;
  void OnExitConference(int32_t result) override;
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnSyncStateChanged(const QConfSyncState& previous,
                          const QConfSyncState& current) override;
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
  void OnSyncDataReceived(const std::string& sender,
                          const QConfSyncData& data) override;

 signals:
  // The syncer changed: another account, the own one, or none (empty).
  void syncerChanged(const QString& syncer);
  void forcedChanged(bool forced);
  void followsChanged(bool follows);
  // An account's syncer right or application changed.
  void authorisationChanged(const QString& account,
                            bool authorised,
                            bool applying);
  // A layout of the room's syncer arrived, the syncer being another
  // account: the frames follow it (MayApply and KeepsPrimaryFrame tell
  // how). Told once per layout received.
  void layoutReceived(const QConfSyncData& data);
  // The room refused the own layout (no syncer right any more, say).
  void sendRefused(int32_t result);

 private:
  bool FollowsUnder(const std::optional<QConfSyncState>& sync,
                    const std::optional<QConfRunState>& run_state) const;
  bool HasFlag(const std::string& account, uint32_t flag) const;
  // Tells what changed of the syncer, the forced switch and the following
  // since last told.
  void RecheckUnder(const std::optional<QConfSyncState>& sync,
                    const std::optional<QConfRunState>& run_state);
  void Recheck();
  // After a change of the account's syncer flags.
  void TellAuthorisation(const std::string& account, uint32_t flags);

  Business* const business_;
  ConfBusinessWrapper* const wrapper_;
  Room* const room_;
  // What the change signals last told (or the start's answers).
  std::string syncer_;
  bool forced_ = false;
  bool follows_ = false;
  // The refusal last told, so that a syncer whose layouts the room refuses
  // is told once for each syncer and code, not for every layout.
  struct ToldRefusal {
    std::string syncer;
    int32_t code = 0;
  };
  std::optional<ToldRefusal> told_refusal_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_LAYOUT_SYNC_SESSION_H_
