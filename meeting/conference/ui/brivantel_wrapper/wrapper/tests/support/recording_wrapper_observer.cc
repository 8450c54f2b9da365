/*
 * Writes each conference event as one line of text, so that a test can compare a whole run of
 * events with a list of strings. An event method passes its name and arguments to Line, which
 * formats them through the Text overloads, and Add stores the result and then calls the test's
 * hook. Vote events, removed attendees and a loaded group discussion also read the host's state
 * while the event is running, so their lines show what a window would find at that moment. The
 * host must therefore be alive whenever those events arrive.
 */
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/recording_wrapper_observer.h"

#include <sstream>
#include <type_traits>

namespace conf {
namespace {

// An empty string is written as '' so that it keeps a visible place in the line: an empty sender
// with result 0 gives "OnPtzControlRespond '' 0".
std::string Text(const std::string& s) {
  return s.empty() ? std::string("''") : s;
}
// Needed for literals such as "known". Without it a pointer would convert to bool sooner than to
// std::string, and the word would come out as "1".
std::string Text(const char* s) {
  return s;
}
std::string Text(bool b) {
  return b ? "1" : "0";
}
// Takes integers of any width except bool by exact match. Without it an int argument would convert
// to bool, and 7 would be written as "1". Small types such as uint8_t come out as numbers, not as
// characters.
template <typename N,
          typename = std::enable_if_t<std::is_integral_v<N> &&
                                      !std::is_same_v<N, bool>>>
std::string Text(N n) {
  return std::to_string(n);
}
// {"ann", "bob"} gives "[ann,bob]" and an empty list "[]". The comma goes in front of an element
// once there is text before it. Elements are added as they are, without the '' mark.
std::string Text(const std::vector<std::string>& list) {
  std::string text;
  for (const std::string& s : list)
    text += (text.empty() ? "" : ",") + s;
  return "[" + text + "]";
}
// Same form as the list of strings: {0, 2} gives "[0,2]".
std::string Text(const std::vector<int32_t>& list) {
  std::string text;
  for (int32_t n : list)
    text += (text.empty() ? "" : ",") + std::to_string(n);
  return "[" + text + "]";
}
// Only the accounts are written, so a change in another field of a record does not show in the
// line.
std::string Text(const std::vector<QConfAttendee>& list) {
  std::vector<std::string> accounts;
  for (const QConfAttendee& a : list)
    accounts.push_back(a->base().account());
  return Text(accounts);
}
// Vote 7 with the topic "lunch" gives "7/lunch". The handle is dereferenced unchecked, so it must
// be set; the same holds for the attendee, group and message overloads.
std::string Text(const QConfVote& vote) {
  return std::to_string(vote->vote_id()) + "/" + vote->topic();
}
// Shows who created the group and not its members; an empty creater gives "group('')".
std::string Text(const QConfGroup& group) {
  return "group(" + Text(group->creater()) + ")";
}
// Texts are told apart by their font face.
std::string Text(const QConfTextMessage& message) {
  return message->font_facename();
}

// Puts one space before each argument, from left to right: "OnKickedOut", "ann", "bob" and 3 give
// "OnKickedOut ann bob 3". Text overloads must be declared above this template, since for built-in
// and std types only those declared before it are found. A missing one may fail to compile or fall
// back to a conversion.
template <typename... Args>
std::string Line(const char* name, const Args&... args) {
  std::string line = name;
  ((line += " " + Text(args)), ...);
  return line;
}

}  // namespace

// The line is stored before the hook runs, so the hook finds it as the last of `lines`. The hook
// runs inside the event, which lets a test act in the middle of a notification; the text is
// complete by then and is not affected by what the hook does.
void RecordingWrapperObserver::Add(const std::string& line) {
  lines.push_back(line);
  if (on_line)
    on_line(line);
}

// Reads the host's votes anew on each call, so the part after the bar is the state during the
// event and not the one at the end of the test.
std::string RecordingWrapperObserver::Votes() const {
  return " | " + host_->VotesText();
}

void RecordingWrapperObserver::OnConnectionStateChanged(int32_t result) {
  Add(Line("OnConnectionStateChanged", result));
}
void RecordingWrapperObserver::OnEnterConference(int32_t result) {
  Add(Line("OnEnterConference", result));
}
void RecordingWrapperObserver::OnExitConference(int32_t result) {
  Add(Line("OnExitConference", result));
}
// The old and new values are not written, here and in the next two methods. A test that cares
// about them has to look elsewhere; the line only proves that the event came, and when.
void RecordingWrapperObserver::OnAttributeChanged(const QConfAttribute&,
                                                  const QConfAttribute&) {
  Add("OnAttributeChanged");
}
void RecordingWrapperObserver::OnRunStateChanged(const QConfRunState&,
                                                 const QConfRunState&) {
  Add("OnRunStateChanged");
}
void RecordingWrapperObserver::OnSyncStateChanged(const QConfSyncState&,
                                                  const QConfSyncState&) {
  Add("OnSyncStateChanged");
}
void RecordingWrapperObserver::OnConferenceDeleted(uint32_t id) {
  Add(Line("OnConferenceDeleted", id));
}
void RecordingWrapperObserver::OnConferenceEndTimeChanged(uint32_t id,
                                                          int32_t value) {
  Add(Line("OnConferenceEndTimeChanged", id, value));
}
void RecordingWrapperObserver::OnSelfAttendeeEnter(const QConfAttendee& own) {
  Add(Line("OnSelfAttendeeEnter", own->base().account()));
}
void RecordingWrapperObserver::OnAttendeesAdded(
    const std::vector<QConfAttendee>& attendees) {
  Add(Line("OnAttendeesAdded", attendees));
}
// With accounts ann and bob, of which the host still has details of ann only, the line is
// "OnAttendeesRemoved [ann,bob] known [ann]". It thereby shows whether the details are dropped
// before or after the observers are told.
void RecordingWrapperObserver::OnAttendeesRemoved(
    const std::vector<std::string>& accounts) {
  // The windows still find what they kept about the accounts.
  std::vector<std::string> known;
  for (const std::string& account : accounts) {
    // count() looks without inserting, so recording the event leaves the host's map as it was.
    if (host_->account_info.count(account))
      known.push_back(account);
  }
  Add(Line("OnAttendeesRemoved", accounts, "known", known));
}
// Old records come first, then new ones. Both appear as accounts only, so the line shows which
// attendees changed and that the two lists match, but not what changed.
void RecordingWrapperObserver::OnAttendeesUpdated(
    const std::vector<QConfAttendee>& old_records,
    const std::vector<QConfAttendee>& records) {
  Add(Line("OnAttendeesUpdated", old_records, records));
}
// Flags are written in decimal, old before new, and the apply flag last: result 0 for bob going
// from 0 to 4 on applying gives "OnApplyKeynoteSpeakerResult 0 bob 0 4 1". The speak, data, sync
// and administrator results with flags follow the same order.
void RecordingWrapperObserver::OnApplyKeynoteSpeakerResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool apply) {
  Add(Line("OnApplyKeynoteSpeakerResult", result, account, old_flags, new_flags,
           apply));
}
void RecordingWrapperObserver::OnApplySpeakResult(int32_t result,
                                                  const std::string& account,
                                                  uint32_t old_flags,
                                                  uint32_t new_flags,
                                                  bool apply) {
  Add(Line("OnApplySpeakResult", result, account, old_flags, new_flags, apply));
}
void RecordingWrapperObserver::OnAuthorizeSpeakResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool grant) {
  Add(Line("OnAuthorizeSpeakResult", result, account, old_flags, new_flags,
           grant));
}
// Carries no result, so the account comes right after the name.
void RecordingWrapperObserver::OnSpeakStateChanged(const std::string& account,
                                                   uint32_t old_flags,
                                                   uint32_t new_flags,
                                                   bool on) {
  Add(Line("OnSpeakStateChanged", account, old_flags, new_flags, on));
}
void RecordingWrapperObserver::OnApplyDataOperationResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool apply) {
  Add(Line("OnApplyDataOperationResult", result, account, old_flags, new_flags,
           apply));
}
void RecordingWrapperObserver::OnApplySyncHostResult(int32_t result,
                                                     const std::string& account,
                                                     uint32_t old_flags,
                                                     uint32_t new_flags,
                                                     bool apply) {
  Add(Line("OnApplySyncHostResult", result, account, old_flags, new_flags,
           apply));
}
void RecordingWrapperObserver::OnSetTempAdministratorResult(
    int32_t result,
    const std::string& account,
    uint32_t old_flags,
    uint32_t new_flags,
    bool grant) {
  Add(Line("OnSetTempAdministratorResult", result, account, old_flags,
           new_flags, grant));
}
// Unlike the results above that carry flags, this one has just the account and the grant.
void RecordingWrapperObserver::OnAuthorizeScreenShareResult(
    int32_t result,
    const std::string& account,
    bool grant) {
  Add(Line("OnAuthorizeScreenShareResult", result, account, grant));
}
void RecordingWrapperObserver::OnApplyTempAdministratorResult(
    int32_t result,
    const std::string& account) {
  Add(Line("OnApplyTempAdministratorResult", result, account));
}
void RecordingWrapperObserver::OnRoomOperationResult(int32_t result,
                                                     const std::string& account,
                                                     int32_t operation) {
  Add(Line("OnRoomOperationResult", result, account, operation));
}
void RecordingWrapperObserver::OnKickedOut(const std::string& by,
                                           const std::string& own,
                                           int32_t reason) {
  Add(Line("OnKickedOut", by, own, reason));
}
void RecordingWrapperObserver::OnNicknameChanged(const std::string& account,
                                                 const std::string& old_name,
                                                 const std::string& name) {
  Add(Line("OnNicknameChanged", account, old_name, name));
}
// Sender before receiver, then the message's font face: a message in "f1" from ann to bob gives
// "OnPrivateTextMessage ann bob f1". The text of the message itself is not written.
void RecordingWrapperObserver::OnPrivateTextMessage(
    const std::string& sender,
    const std::string& receiver,
    const QConfTextMessage& message) {
  Add(Line("OnPrivateTextMessage", sender, receiver, message));
}
void RecordingWrapperObserver::OnTextMessage(const std::string& sender,
                                             const QConfTextMessage& message) {
  Add(Line("OnTextMessage", sender, message));
}
// The data goes in unescaped, so spaces or zero bytes in it end up in the line as they are.
void RecordingWrapperObserver::OnCustomDataReceived(const std::string& sender,
                                                    const std::string& data) {
  Add(Line("OnCustomDataReceived", sender, data));
}
// Tells only whether the general part is present. The two literals differ in length, so the choice
// between them yields a const char*, which the overload for literals takes.
void RecordingWrapperObserver::OnGetRemoteSettingRespond(
    const std::string& sender,
    const ConfRemoteSetting& setting) {
  Add(Line("OnGetRemoteSettingRespond", sender,
           setting.has_general() ? "general" : "no-general"));
}
void RecordingWrapperObserver::OnChangeRemoteSettingRespond(
    const std::string& sender,
    int32_t result) {
  Add(Line("OnChangeRemoteSettingRespond", sender, result));
}
// Of the preset info only the default position is written, followed by the pan, tilt and zoom
// limits in that order. Distinct test values reveal two that were swapped.
void RecordingWrapperObserver::OnGetPtzControlInfoRespond(
    const std::string& sender,
    int32_t result,
    const PtzPresetInfo& preset_info,
    int32_t max_pan_speed,
    int32_t max_tilt_speed,
    int32_t max_zoom_speed) {
  Add(Line("OnGetPtzControlInfoRespond", sender, result,
           preset_info.default_position(), max_pan_speed, max_tilt_speed,
           max_zoom_speed));
}
void RecordingWrapperObserver::OnPtzControlRespond(const std::string& sender,
                                                   int32_t result) {
  Add(Line("OnPtzControlRespond", sender, result));
}
void RecordingWrapperObserver::OnSetRoomAttributeResult(int32_t result,
                                                        int32_t kind,
                                                        int32_t value) {
  Add(Line("OnSetRoomAttributeResult", result, kind, value));
}
void RecordingWrapperObserver::OnRoomAttributeChanged(const std::string& by,
                                                      int32_t kind,
                                                      int32_t value) {
  Add(Line("OnRoomAttributeChanged", by, kind, value));
}
void RecordingWrapperObserver::OnRequestScreenShareResult(int32_t result) {
  Add(Line("OnRequestScreenShareResult", result));
}
void RecordingWrapperObserver::OnScreenShareStarted(
    const std::string& account) {
  Add(Line("OnScreenShareStarted", account));
}
void RecordingWrapperObserver::OnStopScreenShareResult(int32_t result) {
  Add(Line("OnStopScreenShareResult", result));
}
void RecordingWrapperObserver::OnScreenShareStopped(
    const std::string& account) {
  Add(Line("OnScreenShareStopped", account));
}
void RecordingWrapperObserver::OnRemoteControlRequest(
    const std::string& requester,
    const std::string& own) {
  Add(Line("OnRemoteControlRequest", requester, own));
}
void RecordingWrapperObserver::OnStartMediaPlayResult(int32_t result,
                                                      const std::string& path,
                                                      int32_t value) {
  Add(Line("OnStartMediaPlayResult", result, path, value));
}
void RecordingWrapperObserver::OnMediaPlayStarted(const std::string& account,
                                                  const std::string& path,
                                                  int32_t value) {
  Add(Line("OnMediaPlayStarted", account, path, value));
}
// Two flags stand side by side, microphone first: unmuting bob's microphone with result 0 gives
// "OnMuteAccountResult 0 bob 1 0".
void RecordingWrapperObserver::OnMuteAccountResult(int32_t result,
                                                   const std::string& target,
                                                   bool microphone,
                                                   bool mute) {
  Add(Line("OnMuteAccountResult", result, target, microphone, mute));
}
// The host's votes follow the bar, whatever the result is. A failed creation thus shows whether
// the list was left alone, and a successful one whether the vote was already in it when the
// observer heard.
void RecordingWrapperObserver::OnCreateVoteResult(int32_t result,
                                                  const QConfVote& vote) {
  Add(Line("OnCreateVoteResult", result, vote) + Votes());
}
void RecordingWrapperObserver::OnVoteCreated(const std::string& account,
                                             const QConfVote& vote) {
  Add(Line("OnVoteCreated", account, vote) + Votes());
}
void RecordingWrapperObserver::OnModifyVoteResult(int32_t result,
                                                  const QConfVote& vote) {
  Add(Line("OnModifyVoteResult", result, vote) + Votes());
}
void RecordingWrapperObserver::OnVoteModified(const std::string& account,
                                              const QConfVote& vote) {
  Add(Line("OnVoteModified", account, vote) + Votes());
}
// Only the id is left to name the vote here; whether it is still listed can be seen after the bar.
void RecordingWrapperObserver::OnDeleteVoteResult(int32_t result,
                                                  uint64_t vote_id) {
  Add(Line("OnDeleteVoteResult", result, vote_id) + Votes());
}
void RecordingWrapperObserver::OnVoteDeleted(const std::string& account,
                                             uint64_t vote_id) {
  Add(Line("OnVoteDeleted", account, vote_id) + Votes());
}
// The time is left out in the start, stop and submit events, so expected lines do not depend on
// the clock.
void RecordingWrapperObserver::OnStartVoteResult(int32_t result,
                                                 uint64_t vote_id,
                                                 const base::Time&) {
  Add(Line("OnStartVoteResult", result, vote_id) + Votes());
}
void RecordingWrapperObserver::OnVoteStarted(const std::string& account,
                                             uint64_t vote_id,
                                             const base::Time&) {
  Add(Line("OnVoteStarted", account, vote_id) + Votes());
}
void RecordingWrapperObserver::OnStopVoteResult(int32_t result,
                                                uint64_t vote_id,
                                                const base::Time&) {
  Add(Line("OnStopVoteResult", result, vote_id) + Votes());
}
void RecordingWrapperObserver::OnVoteStopped(const std::string& account,
                                             uint64_t vote_id,
                                             const base::Time&) {
  Add(Line("OnVoteStopped", account, vote_id) + Votes());
}
void RecordingWrapperObserver::OnPublishVoteResult(int32_t result,
                                                   uint64_t vote_id) {
  Add(Line("OnPublishVoteResult", result, vote_id) + Votes());
}
void RecordingWrapperObserver::OnVoteResultPublished(const std::string& account,
                                                     uint64_t vote_id) {
  Add(Line("OnVoteResultPublished", account, vote_id) + Votes());
}
// Choices keep the order in which they were given: 0 and 2 for vote 7 with result 0 begin the line
// as "OnSubmitVoteResult 0 7 [0,2]".
void RecordingWrapperObserver::OnSubmitVoteResult(
    int32_t result,
    uint64_t vote_id,
    const std::vector<int32_t>& choices,
    const base::Time&) {
  Add(Line("OnSubmitVoteResult", result, vote_id, choices) + Votes());
}
void RecordingWrapperObserver::OnVoteSubmitted(
    const std::string& account,
    uint64_t vote_id,
    const std::vector<int32_t>& choices,
    const base::Time&) {
  Add(Line("OnVoteSubmitted", account, vote_id, choices) + Votes());
}
// There is no Text overload for a list of votes, so each is turned into text first and the list of
// strings does the rest, as in "[7/lunch,8/tea]". The loaded votes stand before the bar and the
// host's own after it, so the two can be compared.
void RecordingWrapperObserver::OnVoteListLoaded(
    const std::vector<QConfVote>& votes) {
  std::vector<std::string> ids;
  for (const QConfVote& vote : votes)
    ids.push_back(Text(vote));
  Add(Line("OnVoteListLoaded", ids) + Votes());
}
void RecordingWrapperObserver::OnWaitingAttendeeChanged(
    const std::string& account,
    const std::string& name,
    bool flag,
    int32_t value) {
  Add(Line("OnWaitingAttendeeChanged", account, name, flag, value));
}
// Only the number waiting is written, so two different lists of the same length give the same
// line.
void RecordingWrapperObserver::OnGetWaitingListResult(
    int32_t result,
    const std::vector<QConfWaitEntryAttendee>& waiting) {
  Add(Line("OnGetWaitingListResult", result, waiting.size()));
}
void RecordingWrapperObserver::OnWaitingRoomMessage(const std::string& text) {
  Add(Line("OnWaitingRoomMessage", text));
}
// The group is shown by its creater alone, also when the result is a failure, so the handle must
// be set then too.
void RecordingWrapperObserver::OnStartGroupDiscussionResult(
    int32_t result,
    const QConfGroup& group) {
  Add(Line("OnStartGroupDiscussionResult", result, group));
}
void RecordingWrapperObserver::OnGroupDiscussionStarted(
    const std::string& account,
    const QConfGroup& group) {
  Add(Line("OnGroupDiscussionStarted", account, group));
}
void RecordingWrapperObserver::OnStopGroupDiscussionResult(int32_t result) {
  Add(Line("OnStopGroupDiscussionResult", result));
}
void RecordingWrapperObserver::OnGroupDiscussionStopped(
    const std::string& account) {
  Add(Line("OnGroupDiscussionStopped", account));
}
void RecordingWrapperObserver::OnGetGroupDiscussionResult(
    int32_t result,
    const QConfGroup& group) {
  Add(Line("OnGetGroupDiscussionResult", result, group));
}
void RecordingWrapperObserver::OnAccountMovedToGroup(const std::string& account,
                                                     uint32_t group_id) {
  Add(Line("OnAccountMovedToGroup", account, group_id));
}
// The one group event that adds the host's own view. It shows that the host had taken over the
// loaded group, or had not, by the time its observers were told.
void RecordingWrapperObserver::OnGroupDiscussionLoaded(
    const QConfGroup& group) {
  Add(Line("OnGroupDiscussionLoaded", group) + " | " + host_->GroupText());
}

}  // namespace conf
