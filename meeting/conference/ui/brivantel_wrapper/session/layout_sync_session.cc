/*
 * Tracks whose layout the room follows and whether the own client goes along, and checks what the
 * own user asks or sends. Questions are answered from the Room each time; syncer_, forced_ and
 * follows_ hold what was last told. State callbacks end in RecheckUnder, which compares the
 * present answers with these and emits a signal for each difference. Layout data takes its own
 * path through OnSyncDataReceived. Apply, Authorize and SetForced send no request when the room's
 * records show the wanted state already.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/run_state_wrapper.h"

namespace conf {
namespace {

// The room of a session made without one: no room, nobody.
class NoSyncRoom : public LayoutSyncSession::Room {
 public:
  std::optional<QConfSyncState> RoomSyncState() override {
    return std::nullopt;
  }
  std::optional<QConfRunState> RoomRunState() override { return std::nullopt; }
  std::optional<QConfAttendee> FindRoomAttendee(
      const std::string& /*account*/) override {
    return std::nullopt;
  }
  std::string OwnAccount() override { return std::string(); }
  bool IsOwnAccount(const std::string& /*account*/) override { return false; }
  bool RefusesUnforcedSync() override { return false; }
};

LayoutSyncSession::Room* TheNoSyncRoom() {
  static NoSyncRoom room;
  return &room;
}

// A missing state and one that is off read alike. A true result also proves that the optional
// holds a value, which the callers rely on when they dereference it.
bool IsSyncing(const std::optional<QConfSyncState>& sync) {
  return sync && sync->Get().syncing();
}

// The account in a record that is not syncing is ignored, so the end of a synchronisation shows as
// a change to the empty account.
std::string SyncerOf(const std::optional<QConfSyncState>& sync) {
  return IsSyncing(sync) ? sync->Get().syncer() : std::string();
}

bool IsForced(const std::optional<QConfRunState>& run_state) {
  return run_state && run_state->IsForceSync();
}

}  // namespace

LayoutSyncSession::LayoutSyncSession(Business* business,
                                     ConfBusinessWrapper* wrapper,
                                     Room* room,
                                     QObject* parent)
    : QObject(parent),
      business_(business),
      wrapper_(wrapper),
      room_(room ? room : TheNoSyncRoom()) {
  // Starting from the present answers means that a synchronisation already running at construction
  // raises no signal; only a later difference does.
  syncer_ = syncer();
  forced_ = forced();
  follows_ = follows();
  if (wrapper_)
    wrapper_->AddObserver(this);
}

LayoutSyncSession::~LayoutSyncSession() {
  if (wrapper_)
    wrapper_->RemoveObserver(this);
}

bool LayoutSyncSession::syncing() const {
  return IsSyncing(room_->RoomSyncState());
}

std::string LayoutSyncSession::syncer() const {
  return SyncerOf(room_->RoomSyncState());
}

bool LayoutSyncSession::is_own_syncer() const {
  // Read once, so that the running flag and the account come from the same record.
  const std::optional<QConfSyncState> sync = room_->RoomSyncState();
  return IsSyncing(sync) && room_->IsOwnAccount(sync->Get().syncer());
}

bool LayoutSyncSession::another_syncs() const {
  const std::optional<QConfSyncState> sync = room_->RoomSyncState();
  // Not the opposite of is_own_syncer: while nothing synchronises, both are false.
  return IsSyncing(sync) && !room_->IsOwnAccount(sync->Get().syncer());
}

bool LayoutSyncSession::forced() const {
  return IsForced(room_->RoomRunState());
}

bool LayoutSyncSession::FollowsUnder(
    const std::optional<QConfSyncState>& sync,
    const std::optional<QConfRunState>& run_state) const {
  if (!IsSyncing(sync) || room_->IsOwnAccount(sync->Get().syncer()))
    return false;
  // The refusal counts only under a known run state that does not force. With the state unknown
  // the client follows, even if the user refuses.
  return !run_state || run_state->IsForceSync() ||
         !room_->RefusesUnforcedSync();
}

bool LayoutSyncSession::follows() const {
  return FollowsUnder(room_->RoomSyncState(), room_->RoomRunState());
}

bool LayoutSyncSession::may_refuse() const {
  const std::optional<QConfRunState> run_state = room_->RoomRunState();
  // An unknown run state gives false here, although FollowsUnder follows then: the user cannot
  // refuse before the state is known.
  return run_state && !run_state->IsForceSync() && another_syncs();
}

bool LayoutSyncSession::HasFlag(const std::string& account,
                                uint32_t flag) const {
  const std::optional<QConfAttendee> attendee =
      room_->FindRoomAttendee(account);
  // One bit of the mask is enough, which lets Apply ask for two flags at once.
  return attendee && (attendee->Get().flags() & flag) != 0;
}

bool LayoutSyncSession::IsAuthorised(const std::string& account) const {
  return HasFlag(account, kAttendeeSync);
}

bool LayoutSyncSession::IsApplying(const std::string& account) const {
  return HasFlag(account, kAttendeeApplyingSync);
}

ConfSyncState_Data LayoutSyncSession::layout() const {
  const std::optional<QConfSyncState> sync = room_->RoomSyncState();
  // The syncing flag is not tested, so a layout held by a state that is off is returned as well.
  return sync ? sync->Get().data() : ConfSyncState_Data();
}

int32_t LayoutSyncSession::Apply(bool apply) {
  const std::string self = room_->OwnAccount();
  // Applied for and held count as one state, so applying again sends nothing, while a withdrawal
  // goes out from either. With the own account unknown this is false, and a withdrawal then
  // returns 0.
  const bool in_state =
      !self.empty() && HasFlag(self, kAttendeeApplyingSync | kAttendeeSync);
  if (in_state == apply)
    return 0;
  return business_ ? business_->ApplySyncRight(apply) : kNoEngine;
}

int32_t LayoutSyncSession::Authorize(const std::string& account, bool on) {
  // This must come before the comparison: an unlisted account reads as not authorised, and
  // withdrawing its right would return 0 instead of kNoEngine.
  if (!room_->FindRoomAttendee(account))
    return kNoEngine;
  if (IsAuthorised(account) == on)
    return 0;
  return business_ ? business_->AuthorizeSyncRight(account, on) : kNoEngine;
}

int32_t LayoutSyncSession::SetForced(bool on) {
  const std::optional<QConfRunState> run_state = room_->RoomRunState();
  if (!run_state)
    return kNoEngine;
  // Compared before the business module is looked at, so a switch that already stands as asked
  // gives 0 even without a module.
  if (run_state->IsForceSync() == on)
    return 0;
  return business_
             ? business_->SetRoomAttribute(kForcedSyncAttribute, on ? 1 : 0)
             : kNoEngine;
}

int32_t LayoutSyncSession::Send(const QConfSyncState& record) {
  const std::optional<QConfSyncState> sync = room_->RoomSyncState();
  // Tested before the module, so a client that is not the syncer gets kNotSyncer even when there
  // is no engine.
  if (!IsSyncing(sync) || !room_->IsOwnAccount(sync->Get().syncer()))
    return kNotSyncer;
  if (!business_)
    return kNoEngine;
  const int32_t result = business_->SendSyncState(record);
  if (result == 0)
    return result;
  const ToldRefusal refusal{sync->Get().syncer(), result};
  // Only the last refusal told is remembered: for one syncer, refusals 7, 7, 9, 7 are told as 7,
  // 9, 7.
  if (told_refusal_ && told_refusal_->syncer == refusal.syncer &&
      told_refusal_->code == refusal.code) {
    return result;
  }
  // Stored before the signal, so that a slot which sends again and meets the same refusal does not
  // set it off once more.
  told_refusal_ = refusal;
  emit sendRefused(result);
  return result;
}

bool LayoutSyncSession::WantsLayout(const QConfSyncState& previous,
                                    const QConfSyncState& current) const {
  // Only the turn from off to on counts; a right gained while synchronisation runs is the matter
  // of the two methods below.
  return current.Get().syncing() && !previous.Get().syncing() &&
         room_->IsOwnAccount(current.Get().syncer());
}

bool LayoutSyncSession::WantsLayoutAfterApply(int32_t result,
                                              uint32_t new_flags,
                                              bool apply) const {
  // A result of 0 is not enough: an application accepted but still waiting has no kAttendeeSync in
  // its flags and gives false.
  return apply && result == 0 && (new_flags & kAttendeeSync) != 0;
}

bool LayoutSyncSession::WantsLayoutAfterGrant(const std::string& account,
                                              uint32_t new_flags,
                                              bool on) const {
  return on && (new_flags & kAttendeeSync) != 0 && room_->IsOwnAccount(account);
}

// The same test as the end of FollowsUnder, without asking who syncs. It is true while nobody
// does, so it is no sign that a layout is being followed.
bool LayoutSyncSession::MayApply() const {
  const std::optional<QConfRunState> run_state = room_->RoomRunState();
  return !run_state || run_state->IsForceSync() ||
         !room_->RefusesUnforcedSync();
}

bool LayoutSyncSession::KeepsPrimaryFrame() const {
  const std::optional<QConfRunState> run_state = room_->RoomRunState();
  return run_state && run_state->IsScreenSharing();
}

// The refusal is kept behind Room and no callback handled here tells of it. Whoever changes it has
// to call this, or followsChanged waits for the next recheck.
void LayoutSyncSession::RecheckFollowing() {
  Recheck();
}

void LayoutSyncSession::Recheck() {
  RecheckUnder(room_->RoomSyncState(), room_->RoomRunState());
}

void LayoutSyncSession::RecheckUnder(
    const std::optional<QConfSyncState>& sync,
    const std::optional<QConfRunState>& run_state) {
  // All three answers come from the same two records and are told in a fixed order: syncer,
  // forced, follows. Each is stored before its signal, so a nested recheck does not repeat it.
  const std::string syncer = SyncerOf(sync);
  if (syncer != syncer_) {
    syncer_ = syncer;
    emit syncerChanged(QString::fromStdString(syncer));
  }
  const bool forced = IsForced(run_state);
  if (forced != forced_) {
    forced_ = forced;
    emit forcedChanged(forced);
  }
  // When the own account takes over from a followed syncer, this turns from true to false after
  // syncerChanged has told the new account.
  const bool follows = FollowsUnder(sync, run_state);
  if (follows != follows_) {
    follows_ = follows;
    emit followsChanged(follows);
  }
}

void LayoutSyncSession::OnEnterConference(int32_t /*result*/) {
  Recheck();
}

void LayoutSyncSession::OnExitConference(int32_t /*result*/) {
  // If the room gives no synchronisation state by now, a running one is told as ended:
  // syncerChanged with an empty account, then followsChanged(false) if it was followed.
  Recheck();
}

void LayoutSyncSession::OnRunStateChanged(const QConfRunState& /*previous*/,
                                          const QConfRunState& current) {
  // The new state is passed in and only the other one is read from the room, so the change counts
  // even if the room still shows the old record. OnSyncStateChanged does the same the other way
  // round.
  RecheckUnder(room_->RoomSyncState(), current);
}

void LayoutSyncSession::OnSyncStateChanged(const QConfSyncState& /*previous*/,
                                           const QConfSyncState& current) {
  RecheckUnder(current, room_->RoomRunState());
}

void LayoutSyncSession::TellAuthorisation(const std::string& account,
                                          uint32_t flags) {
  // Rechecked first, so a change of syncer or following that the right brings is told before the
  // right itself.
  Recheck();
  // The old flags are not compared, so this is told even when neither bit differs from before.
  emit authorisationChanged(QString::fromStdString(account),
                            (flags & kAttendeeSync) != 0,
                            (flags & kAttendeeApplyingSync) != 0);
}

void LayoutSyncSession::OnApplySyncHostResult(int32_t result,
                                              const std::string& account,
                                              uint32_t /*old_flags*/,
                                              uint32_t new_flags,
                                              bool /*apply*/) {
  // A failed request causes neither a recheck nor a signal.
  if (result == 0)
    TellAuthorisation(account, new_flags);
}

void LayoutSyncSession::OnAuthorizeSyncHostResult(int32_t result,
                                                  const std::string& account,
                                                  uint32_t /*old_flags*/,
                                                  uint32_t new_flags,
                                                  bool /*grant*/) {
  if (result == 0)
    TellAuthorisation(account, new_flags);
}

void LayoutSyncSession::OnSyncHostChanged(const std::string& account,
                                          uint32_t /*old_flags*/,
                                          uint32_t new_flags,
                                          bool /*on*/) {
  // This change comes without a result, so it is told unconditionally.
  TellAuthorisation(account, new_flags);
}

void LayoutSyncSession::OnSyncDataReceived(const std::string& sender,
                                           const QConfSyncData& data) {
  // Only the room's syncer arranges the others' frames; a layout from
  // anybody else (or the room's echo of the own one) is not taken.
  const std::optional<QConfSyncState> sync = room_->RoomSyncState();
  // With "a" syncing and "b" the own account, data from "a" passes and data from "c" stops at the
  // sender test. With "b" syncing, its own echo passes that test and is stopped by the last one.
  if (!IsSyncing(sync) || sync->Get().syncer() != sender ||
      room_->IsOwnAccount(sender)) {
    return;
  }
  emit layoutReceived(data);
}

}  // namespace conf
