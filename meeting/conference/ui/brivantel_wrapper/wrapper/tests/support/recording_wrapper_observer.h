// A business observer that writes one line per call: the operation's name
// and its arguments (records by the fields that tell them apart). Vote
// calls add the host's vote list as the observer found it during the call,
// removals whether the accounts' information was still there, and the
// loaded group the host's current group.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_RECORDING_WRAPPER_OBSERVER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_RECORDING_WRAPPER_OBSERVER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/test_wrapper_host.h"

namespace conf {

class RecordingWrapperObserver : public ConfBusinessWrapper::Observer {
 public:
  explicit RecordingWrapperObserver(TestWrapperHost* host) : host_(host) {}

  void OnConnectionStateChanged(int32_t result) override;
  void OnEnterConference(int32_t result) override;
  void OnExitConference(int32_t result) override;
  void OnAttributeChanged(const QConfAttribute& previous,
                          const QConfAttribute& current) override;
  void OnRunStateChanged(const QConfRunState& previous,
                         const QConfRunState& current) override;
  void OnSyncStateChanged(const QConfSyncState& previous,
                          const QConfSyncState& current) override;
  void OnConferenceDeleted(uint32_t conference_id) override;
  void OnConferenceEndTimeChanged(uint32_t conference_id,
                                  int32_t value) override;
  void OnSelfAttendeeEnter(const QConfAttendee& own) override;
  void OnAttendeesAdded(const std::vector<QConfAttendee>& attendees) override;
  void OnAttendeesRemoved(const std::vector<std::string>& accounts) override;
  void OnAttendeesUpdated(const std::vector<QConfAttendee>& old_records,
                          const std::vector<QConfAttendee>& records) override;
  void OnApplyKeynoteSpeakerResult(int32_t result,
                                   const std::string& account,
                                   uint32_t old_flags,
                                   uint32_t new_flags,
                                   bool apply) override;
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
  void OnApplySyncHostResult(int32_t result,
                             const std::string& account,
                             uint32_t old_flags,
                             uint32_t new_flags,
                             bool apply) override;
  void OnSetTempAdministratorResult(int32_t result,
                                    const std::string& account,
                                    uint32_t old_flags,
                                    uint32_t new_flags,
                                    bool grant) override;
  void OnAuthorizeScreenShareResult(int32_t result,
                                    const std::string& account,
                                    bool grant) override;
  void OnApplyTempAdministratorResult(int32_t result,
                                      const std::string& account) override;
  void OnRoomOperationResult(int32_t result,
                             const std::string& account,
                             int32_t operation) override;
  void OnKickedOut(const std::string& by,
                   const std::string& own,
                   int32_t reason) override;
  void OnNicknameChanged(const std::string& account,
                         const std::string& old_nickname,
                         const std::string& new_nickname) override;
  void OnPrivateTextMessage(const std::string& sender,
                            const std::string& receiver,
                            const QConfTextMessage& message) override;
  void OnTextMessage(const std::string& sender,
                     const QConfTextMessage& message) override;
  void OnCustomDataReceived(const std::string& sender,
                            const std::string& data) override;
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override;
  void OnChangeRemoteSettingRespond(const std::string& sender,
                                    int32_t result) override;
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& preset_info,
                                  int32_t max_pan_speed,
                                  int32_t max_tilt_speed,
                                  int32_t max_zoom_speed) override;
  void OnPtzControlRespond(const std::string& sender, int32_t result) override;
  void OnSetRoomAttributeResult(int32_t result,
                                int32_t kind,
                                int32_t value) override;
  void OnRoomAttributeChanged(const std::string& by,
                              int32_t kind,
                              int32_t value) override;
  void OnRequestScreenShareResult(int32_t result) override;
  void OnScreenShareStarted(const std::string& account) override;
  void OnStopScreenShareResult(int32_t result) override;
  void OnScreenShareStopped(const std::string& account) override;
  void OnRemoteControlRequest(const std::string& requester,
                              const std::string& own) override;
  void OnStartMediaPlayResult(int32_t result,
                              const std::string& path,
                              int32_t value) override;
  void OnMediaPlayStarted(const std::string& account,
                          const std::string& path,
                          int32_t value) override;
  void OnMuteAccountResult(int32_t result,
                           const std::string& target,
                           bool microphone,
                           bool mute) override;
  void OnCreateVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteCreated(const std::string& account,
                     const QConfVote& vote) override;
  void OnModifyVoteResult(int32_t result, const QConfVote& vote) override;
  void OnVoteModified(const std::string& account,
                      const QConfVote& vote) override;
  void OnDeleteVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteDeleted(const std::string& account, uint64_t vote_id) override;
  void OnStartVoteResult(int32_t result,
                         uint64_t vote_id,
                         const base::Time& time) override;
  void OnVoteStarted(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& time) override;
  void OnStopVoteResult(int32_t result,
                        uint64_t vote_id,
                        const base::Time& time) override;
  void OnVoteStopped(const std::string& account,
                     uint64_t vote_id,
                     const base::Time& time) override;
  void OnPublishVoteResult(int32_t result, uint64_t vote_id) override;
  void OnVoteResultPublished(const std::string& account,
                             uint64_t vote_id) override;
  void OnSubmitVoteResult(int32_t result,
                          uint64_t vote_id,
                          const std::vector<int32_t>& choices,
                          const base::Time& time) override;
  void OnVoteSubmitted(const std::string& account,
                       uint64_t vote_id,
                       const std::vector<int32_t>& choices,
                       const base::Time& time) override;
  void OnVoteListLoaded(const std::vector<QConfVote>& votes) override;
  void OnWaitingAttendeeChanged(const std::string& account,
                                const std::string& name,
                                bool flag,
                                int32_t value) override;
  void OnGetWaitingListResult(
      int32_t result,
      const std::vector<QConfWaitEntryAttendee>& waiting) override;
  void OnWaitingRoomMessage(const std::string& text) override;
  void OnStartGroupDiscussionResult(int32_t result,
                                    const QConfGroup& group) override;
  void OnGroupDiscussionStarted(const std::string& account,
                                const QConfGroup& group) override;
  void OnStopGroupDiscussionResult(int32_t result) override;
  void OnGroupDiscussionStopped(const std::string& account) override;
  void OnGetGroupDiscussionResult(int32_t result,
                                  const QConfGroup& group) override;
  void OnAccountMovedToGroup(const std::string& account,
                             uint32_t group_id) override;
  void OnGroupDiscussionLoaded(const QConfGroup& group) override;

  // Every line so far.
  std::vector<std::string> lines;
  // Runs after each line is written (may be empty).
  std::function<void(const std::string&)> on_line;

 private:
  void Add(const std::string& line);
  std::string Votes() const;

  TestWrapperHost* const host_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_TESTS_SUPPORT_RECORDING_WRAPPER_OBSERVER_H_
