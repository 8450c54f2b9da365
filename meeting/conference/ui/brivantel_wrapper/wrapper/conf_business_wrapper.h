// The user interface's end of the engine's business module. The wrapper
// hands the module one callback table whose entries are its handlers, and
// each handler passes its event on to every registered observer (the
// conference windows and dialogs) by one call of ConfBusinessWrapper::
// Observer. The vote and group handlers also keep the data center's vote
// list and current group in step (ConfWrapperHost).
//
// The wrapper is the answering side of the remote-setting relay and so owns
// the relay codec: outgoing relay messages go through the business
// module's relay request, relayed answers of other participants reach the
// observers, and relayed requests are applied through the host's
// remote-setting control and answered to their sender (requests of a
// sender without the right are dropped unanswered).
//
// Business requests do not pass through the wrapper: callers use the
// interface business() returns.
//
// Lives on the UI thread, where the business module runs its callbacks.
// The destructor gives the module an empty table first, so that no event
// reaches a destroyed wrapper.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_BUSINESS_WRAPPER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_BUSINESS_WRAPPER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/conf_relay_message.h"
#include "meeting/conference/common/remote_setting_responder.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_wrapper_host.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/wrapper_observer_list.h"

namespace conf {

class Business;
struct BusinessCallbacks;

class ConfBusinessWrapper : public RemoteSettingResponder {
 public:
  // Every operation has an empty body; observers override what they need.
  // Texts, records and lists are lent for the call. Flag words are the
  // attendee's 32-bit flags before and after the change.
  class Observer {
   public:
    // Connection, room and attendees.
    virtual void OnConnectionStateChanged(int32_t /*result*/) {}
    virtual void OnEnterConference(int32_t /*result*/) {}
    virtual void OnExitConference(int32_t /*result*/) {}
    virtual void OnAttributeChanged(const QConfAttribute& /*previous*/,
                                    const QConfAttribute& /*current*/) {}
    virtual void OnRunStateChanged(const QConfRunState& /*previous*/,
                                   const QConfRunState& /*current*/) {}
    virtual void OnSyncStateChanged(const QConfSyncState& /*previous*/,
                                    const QConfSyncState& /*current*/) {}
    virtual void OnConferenceDeleted(uint32_t /*conference_id*/) {}
    virtual void OnConferenceEndTimeChanged(uint32_t /*conference_id*/,
                                            int32_t /*value*/) {}
    virtual void OnSelfAttendeeEnter(const QConfAttendee& /*own*/) {}
    // Never called: the module has no such event.
    virtual void OnAttendeeLeave(int32_t /*value*/) {}
    virtual void OnAttendeesAdded(
        const std::vector<QConfAttendee>& /*attendees*/) {}
    virtual void OnAttendeesRemoved(
        const std::vector<std::string>& /*accounts*/) {}
    // Two lists of equal length, in the same order.
    virtual void OnAttendeesUpdated(
        const std::vector<QConfAttendee>& /*old_records*/,
        const std::vector<QConfAttendee>& /*new_records*/) {}

    // Keynote speaker, speech, data operation and layout synchronisation.
    virtual void OnApplyKeynoteSpeakerResult(int32_t /*result*/,
                                             const std::string& /*account*/,
                                             uint32_t /*old_flags*/,
                                             uint32_t /*new_flags*/,
                                             bool /*apply*/) {}
    virtual void OnAuthorizeKeynoteSpeakerResult(int32_t /*result*/,
                                                 const std::string& /*account*/,
                                                 uint32_t /*old_flags*/,
                                                 uint32_t /*new_flags*/,
                                                 bool /*grant*/) {}
    virtual void OnKeynoteSpeakerChanged(const std::string& /*account*/,
                                         uint32_t /*old_flags*/,
                                         uint32_t /*new_flags*/,
                                         bool /*on*/) {}
    virtual void OnApplySpeakResult(int32_t /*result*/,
                                    const std::string& /*account*/,
                                    uint32_t /*old_flags*/,
                                    uint32_t /*new_flags*/,
                                    bool /*apply*/) {}
    virtual void OnAuthorizeSpeakResult(int32_t /*result*/,
                                        const std::string& /*account*/,
                                        uint32_t /*old_flags*/,
                                        uint32_t /*new_flags*/,
                                        bool /*grant*/) {}
    virtual void OnSpeakStateChanged(const std::string& /*account*/,
                                     uint32_t /*old_flags*/,
                                     uint32_t /*new_flags*/,
                                     bool /*on*/) {}
    virtual void OnApplyDataOperationResult(int32_t /*result*/,
                                            const std::string& /*account*/,
                                            uint32_t /*old_flags*/,
                                            uint32_t /*new_flags*/,
                                            bool /*apply*/) {}
    virtual void OnAuthorizeDataOperationResult(int32_t /*result*/,
                                                const std::string& /*account*/,
                                                uint32_t /*old_flags*/,
                                                uint32_t /*new_flags*/,
                                                bool /*grant*/) {}
    virtual void OnDataOperationChanged(const std::string& /*account*/,
                                        uint32_t /*old_flags*/,
                                        uint32_t /*new_flags*/,
                                        bool /*on*/) {}
    // Flag bit 5 marks the host of layout synchronisation.
    virtual void OnApplySyncHostResult(int32_t /*result*/,
                                       const std::string& /*account*/,
                                       uint32_t /*old_flags*/,
                                       uint32_t /*new_flags*/,
                                       bool /*apply*/) {}
    virtual void OnAuthorizeSyncHostResult(int32_t /*result*/,
                                           const std::string& /*account*/,
                                           uint32_t /*old_flags*/,
                                           uint32_t /*new_flags*/,
                                           bool /*grant*/) {}
    virtual void OnSyncHostChanged(const std::string& /*account*/,
                                   uint32_t /*old_flags*/,
                                   uint32_t /*new_flags*/,
                                   bool /*on*/) {}
    virtual void OnSendSyncDataResult(int32_t /*result*/) {}
    virtual void OnSyncDataReceived(const std::string& /*sender*/,
                                    const QConfSyncData& /*data*/) {}

    // Administration.
    // Flag bit 6: applying for temporary administration.
    virtual void OnApplyAttendeeFlag6Result(int32_t /*result*/,
                                            const std::string& /*account*/,
                                            uint32_t /*old_flags*/,
                                            uint32_t /*new_flags*/,
                                            bool /*apply*/) {}
    virtual void OnSetTempAdministratorResult(int32_t /*result*/,
                                              const std::string& /*account*/,
                                              uint32_t /*old_flags*/,
                                              uint32_t /*new_flags*/,
                                              bool /*grant*/) {}
    virtual void OnApplyTempAdministratorResult(
        int32_t /*result*/,
        const std::string& /*own_account*/) {}
    virtual void OnTempAdministratorChanged(const std::string& /*account*/,
                                            uint32_t /*old_flags*/,
                                            uint32_t /*new_flags*/,
                                            bool /*granted*/) {}

    // Video devices of attendees.
    virtual void OnMainVideoDeviceChanged(const std::string& /*account*/,
                                          uint32_t /*old_device*/,
                                          uint32_t /*new_device*/) {}
    virtual void OnShareVideoChanged(const std::string& /*account*/,
                                     bool /*shared*/) {}
    virtual void OnVideoPreviewProhibitedChanged(const std::string& /*account*/,
                                                 uint32_t /*device*/,
                                                 bool /*prohibited*/) {}
    virtual void OnVideoDevicesChanged(
        const std::string& /*account*/,
        const std::vector<QVideoDeviceState>& /*old_devices*/,
        const std::vector<QVideoDeviceState>& /*new_devices*/,
        uint32_t /*old_main*/,
        uint32_t /*new_main*/) {}
    virtual void OnVideoDeviceShowTextChanged(const std::string& /*account*/,
                                              uint32_t /*device*/,
                                              const std::string& /*text*/) {}
    virtual void OnVideoDeviceNameChanged(const std::string& /*account*/,
                                          uint32_t /*device*/,
                                          const std::string& /*name*/) {}

    // Room operations, nicknames, texts and relayed data.
    // Operation 0 puts the account out, 2 ends the room, 3 clears it.
    virtual void OnRoomOperationResult(int32_t /*result*/,
                                       const std::string& /*account*/,
                                       int32_t /*operation*/) {}
    // Only when the own account is the target. Reason 0 or 3: put out by
    // an administrator; 1: about to quit; 2: the meeting ended; 4: only
    // default participants may stay.
    virtual void OnKickedOut(const std::string& /*operator_account*/,
                             const std::string& /*own_account*/,
                             int32_t /*reason*/) {}
    virtual void OnNicknameChanged(const std::string& /*account*/,
                                   const std::string& /*old_nickname*/,
                                   const std::string& /*new_nickname*/) {}
    virtual void OnPrivateTextMessage(const std::string& /*sender*/,
                                      const std::string& /*receiver*/,
                                      const QConfTextMessage& /*message*/) {}
    virtual void OnTextMessage(const std::string& /*sender*/,
                               const QConfTextMessage& /*message*/) {}
    // Never called.
    virtual void OnReservedEvent(int32_t /*value*/) {}
    // The raw bytes another attendee sent to everybody.
    virtual void OnCustomDataReceived(const std::string& /*sender*/,
                                      const std::string& /*data*/) {}

    // Relayed answers of other participants.
    virtual void OnGetRemoteSettingRespond(
        const std::string& /*sender*/,
        const ConfRemoteSetting& /*setting*/) {}
    virtual void OnChangeRemoteSettingRespond(const std::string& /*sender*/,
                                              int32_t /*result*/) {}
    virtual void OnRemoteMonitorReport(const std::string& /*account*/,
                                       const QConfRemoteMonitor& /*report*/) {}
    virtual void OnGetPtzControlInfoRespond(
        const std::string& /*sender*/,
        int32_t /*result*/,
        const PtzPresetInfo& /*preset_info*/,
        int32_t /*max_pan_speed*/,
        int32_t /*max_tilt_speed*/,
        int32_t /*max_zoom_speed*/) {}
    virtual void OnPtzControlRespond(const std::string& /*sender*/,
                                     int32_t /*result*/) {}

    // Room attributes.
    virtual void OnSetRoomAttributeResult(int32_t /*result*/,
                                          int32_t /*kind*/,
                                          int32_t /*value*/) {}
    virtual void OnRoomAttributeChanged(const std::string& /*operator_account*/,
                                        int32_t /*kind*/,
                                        int32_t /*value*/) {}

    // Screen share and remote control.
    virtual void OnRequestScreenShareResult(int32_t /*result*/) {}
    virtual void OnScreenShareStarted(const std::string& /*account*/) {}
    virtual void OnStopScreenShareResult(int32_t /*result*/) {}
    virtual void OnScreenShareStopped(const std::string& /*account*/) {}
    virtual void OnApplyRemoteControlResult(int32_t /*result*/,
                                            const std::string& /*account*/) {}
    // Only while the own attendee shares its screen (flag bit 11) and is
    // not controlled (flag bit 15).
    virtual void OnRemoteControlRequest(const std::string& /*requester*/,
                                        const std::string& /*own_account*/) {}
    virtual void OnAnswerRemoteControlResult(int32_t /*result*/,
                                             const std::string& /*account*/) {}
    virtual void OnRemoteControlStopped(const std::string& /*controller*/,
                                        const std::string& /*sharer*/) {}
    virtual void OnRemoteControlStarted(int32_t /*result*/,
                                        const std::string& /*account*/,
                                        bool /*on*/) {}
    virtual void OnRemoteControlAnswer(const std::string& /*requester*/,
                                       const std::string& /*sharer*/,
                                       bool /*agreed*/) {}
    virtual void OnTakeBackRemoteControlResult(int32_t /*result*/,
                                               const std::string& /*account*/) {
    }
    virtual void OnRemoteControlTakenBack(const std::string& /*controller*/,
                                          const std::string& /*sharer*/) {}
    virtual void OnAuthorizeRemoteControlResult(
        int32_t /*result*/,
        const std::string& /*account*/) {}
    virtual void OnRemoteControlGiven(const std::string& /*controller*/,
                                      const std::string& /*sharer*/) {}

    // Sign-in.
    virtual void OnSigninStartStopResult(int32_t /*result*/,
                                         bool /*start*/,
                                         const base::Time& /*time*/) {}
    virtual void OnSigninStateChanged(const std::string& /*account*/,
                                      bool /*start*/,
                                      const base::Time& /*time*/) {}
    virtual void OnSigninResult(int32_t /*result*/) {}
    virtual void OnAttendeeSignedIn(const std::string& /*account*/,
                                    const base::Time& /*time*/) {}
    // The records only with result 0.
    virtual void OnGetSigninRecord(
        int32_t /*result*/,
        const std::string& /*launcher*/,
        const std::vector<QSigninInfo>& /*records*/) {}
    virtual void OnAuthorizeScreenShareResult(int32_t /*result*/,
                                              const std::string& /*account*/,
                                              bool /*grant*/) {}
    // Only when the own account is the target.
    virtual void OnScreenShareAuthorityChanged(
        const std::string& /*operator_account*/,
        const std::string& /*own_account*/,
        bool /*on*/) {}

    // Server recording; `room` is true when the room's run state changed,
    // false when the own attendee's flags did.
    virtual void OnStartServerRecordResult(int32_t /*result*/, bool /*room*/) {}
    virtual void OnServerRecordStarted(const std::string& /*account*/,
                                       bool /*room*/) {}
    virtual void OnStopServerRecordResult(int32_t /*result*/, bool /*room*/) {}
    virtual void OnServerRecordStopped(const std::string& /*account*/,
                                       bool /*room*/) {}
    virtual void OnSetServerOptionResult(int32_t /*result*/,
                                         bool /*room*/,
                                         bool /*on*/) {}
    virtual void OnServerOptionChanged(const std::string& /*account*/,
                                       bool /*room*/,
                                       bool /*on*/) {}
    virtual void OnRecordServerState(uint32_t /*value*/, bool /*valid*/) {}

    // Conference playback and media play.
    virtual void OnStartPlaybackResult(int32_t /*result*/,
                                       const std::string& /*name*/) {}
    virtual void OnPlaybackStarted(const std::string& /*account*/) {}
    virtual void OnStopPlaybackResult(int32_t /*result*/) {}
    virtual void OnPlaybackStopped(const std::string& /*account*/) {}
    virtual void OnSetPlaybackStateResult(int32_t /*result*/, bool /*on*/) {}
    virtual void OnPlaybackStateChanged(const std::string& /*account*/,
                                        bool /*on*/) {}
    virtual void OnStartMediaPlayResult(int32_t /*result*/,
                                        const std::string& /*media_path*/,
                                        int32_t /*value*/) {}
    virtual void OnMediaPlayStarted(const std::string& /*account*/,
                                    const std::string& /*media_path*/,
                                    int32_t /*value*/) {}
    virtual void OnStopMediaPlayResult(int32_t /*result*/) {}
    virtual void OnMediaPlayStopped(const std::string& /*account*/) {}
    virtual void OnSetMediaPlayStateResult(int32_t /*result*/, bool /*on*/) {}
    virtual void OnMediaPlayStateChanged(const std::string& /*account*/,
                                         bool /*on*/) {}

    // Subtitles and muting; `microphone` is false for the loudspeaker.
    virtual void OnSetSubtitleResult(int32_t /*result*/,
                                     const std::string& /*text*/) {}
    virtual void OnSubtitleChanged(const std::string& /*account*/,
                                   const std::string& /*text*/) {}
    virtual void OnMuteAccountResult(int32_t /*result*/,
                                     const std::string& /*target*/,
                                     bool /*microphone*/,
                                     bool /*mute*/) {}
    virtual void OnMutedByAdministrator(const std::string& /*operator_account*/,
                                        const std::string& /*own_account*/,
                                        bool /*microphone*/,
                                        bool /*mute*/) {}

    // Votes. The data center's vote list already holds the change when
    // these are called, except for deletions, which follow the calls.
    virtual void OnCreateVoteResult(int32_t /*result*/,
                                    const QConfVote& /*vote*/) {}
    virtual void OnVoteCreated(const std::string& /*account*/,
                               const QConfVote& /*vote*/) {}
    virtual void OnModifyVoteResult(int32_t /*result*/,
                                    const QConfVote& /*vote*/) {}
    virtual void OnVoteModified(const std::string& /*account*/,
                                const QConfVote& /*vote*/) {}
    virtual void OnDeleteVoteResult(int32_t /*result*/, uint64_t /*vote_id*/) {}
    virtual void OnVoteDeleted(const std::string& /*account*/,
                               uint64_t /*vote_id*/) {}
    virtual void OnStartVoteResult(int32_t /*result*/,
                                   uint64_t /*vote_id*/,
                                   const base::Time& /*start_time*/) {}
    virtual void OnVoteStarted(const std::string& /*account*/,
                               uint64_t /*vote_id*/,
                               const base::Time& /*start_time*/) {}
    virtual void OnStopVoteResult(int32_t /*result*/,
                                  uint64_t /*vote_id*/,
                                  const base::Time& /*end_time*/) {}
    virtual void OnVoteStopped(const std::string& /*account*/,
                               uint64_t /*vote_id*/,
                               const base::Time& /*end_time*/) {}
    virtual void OnPublishVoteResult(int32_t /*result*/, uint64_t /*vote_id*/) {
    }
    virtual void OnVoteResultPublished(const std::string& /*account*/,
                                       uint64_t /*vote_id*/) {}
    virtual void OnSubmitVoteResult(int32_t /*result*/,
                                    uint64_t /*vote_id*/,
                                    const std::vector<int32_t>& /*choices*/,
                                    const base::Time& /*time*/) {}
    virtual void OnVoteSubmitted(const std::string& /*account*/,
                                 uint64_t /*vote_id*/,
                                 const std::vector<int32_t>& /*choices*/,
                                 const base::Time& /*time*/) {}
    // The votes only with result 0.
    virtual void OnGetVoteListResult(int32_t /*result*/,
                                     uint64_t /*value*/,
                                     const std::vector<QConfVote>& /*votes*/) {}
    virtual void OnVoteListLoaded(const std::vector<QConfVote>& /*votes*/) {}

    // Shared files.
    virtual void OnApplyAddUploadTaskResult(
        int32_t /*result*/,
        const QFileStore& /*file*/,
        const std::vector<std::string>& /*receivers*/) {}
    virtual void OnUploadTaskAdded(
        const QFileStore& /*file*/,
        const std::vector<std::string>& /*receivers*/) {}
    virtual void OnRemoveFileShareResult(int32_t /*result*/,
                                         const QFileStore& /*file*/) {}
    virtual void OnFileShareRemoved(const std::string& /*account*/,
                                    const QFileStore& /*file*/) {}
    virtual void OnUpdateFileShareResult(int32_t /*result*/,
                                         const QFileStore& /*file*/) {}
    virtual void OnFileShareUpdated(const QFileStore& /*file*/) {}
    virtual void OnGetUploadFileList(int32_t /*result*/,
                                     const std::vector<QFileStore>& /*files*/) {
    }
    virtual void OnModifyFileShareReceiverResult(int32_t /*result*/,
                                                 const QFileStore& /*file*/) {}
    virtual void OnFileShareReceiverModified(
        const std::string& /*account*/,
        const QFileStore& /*file*/,
        const std::vector<std::string>& /*receivers*/) {}
    virtual void OnApplyDownloadResult(int32_t /*result*/,
                                       const QFileStore& /*file*/,
                                       const std::string& /*first*/,
                                       const std::string& /*second*/) {}
    virtual void OnDownloadApplied(const QFileStore& /*file*/) {}
    virtual void OnDownloadCompletedResult(int32_t /*result*/,
                                           const QFileStore& /*file*/) {}
    virtual void OnGetUploadFileInfo(
        int32_t /*result*/,
        const QFileStore& /*file*/,
        bool /*first_flag*/,
        bool /*second_flag*/,
        const std::vector<QFileDownloadState>& /*downloads*/) {}

    // Waiting room.
    virtual void OnWaitingAttendeeChanged(const std::string& /*account*/,
                                          const std::string& /*name*/,
                                          bool /*flag*/,
                                          int32_t /*value*/) {}
    virtual void OnGetWaitingListResult(
        int32_t /*result*/,
        const std::vector<QConfWaitEntryAttendee>& /*waiting*/) {}
    // Also before the room is entered.
    virtual void OnWaitingRoomMessage(const std::string& /*text*/) {}

    // Group discussion.
    virtual void OnStartGroupDiscussionResult(int32_t /*result*/,
                                              const QConfGroup& /*group*/) {}
    virtual void OnGroupDiscussionStarted(const std::string& /*account*/,
                                          const QConfGroup& /*group*/) {}
    virtual void OnStopGroupDiscussionResult(int32_t /*result*/) {}
    virtual void OnGroupDiscussionStopped(const std::string& /*account*/) {}
    virtual void OnGetGroupDiscussionResult(int32_t /*result*/,
                                            const QConfGroup& /*group*/) {}
    virtual void OnAccountMovedToGroup(const std::string& /*account*/,
                                       uint32_t /*group_id*/) {}
    // The data center's current group already follows `group`.
    virtual void OnGroupDiscussionLoaded(const QConfGroup& /*group*/) {}

   protected:
    // Observers are never deleted through this interface.
    ~Observer() = default;
  };

  // `business` and `host` must outlive the wrapper; neither is owned.
  ConfBusinessWrapper(Business* business, ConfWrapperHost* host);
  ConfBusinessWrapper(const ConfBusinessWrapper&) = delete;
  ConfBusinessWrapper& operator=(const ConfBusinessWrapper&) = delete;
  virtual ~ConfBusinessWrapper();

  // 0 in every case; a second add of the same observer changes nothing.
  int AddObserver(Observer* observer);
  // 0 in every case; an observer that is not listed is ignored.
  int RemoveObserver(Observer* observer);

  Business* business() const { return business_; }
  // relay_message() is the codec through which the remote-setting pages
  // send their requests.

  // ConfRelayMessage::Observer: the transport, through the business
  // module: -2020 when `target` is not in the room, -2008 when not entered.
  int SendRelayData(const std::string& target,
                    const std::string& bytes) override;
  bool IsOwnAccount(const std::string& account) override;
  void OnGetRemoteSettingRespond(const std::string& sender,
                                 const ConfRemoteSetting& setting) override;
  void OnSettingRespond(const std::string& sender, int32_t result) override;
  void OnGetPtzControlInfoRespond(const std::string& sender,
                                  int32_t result,
                                  const PtzPresetInfo& preset_info,
                                  int32_t max_pan_speed,
                                  int32_t max_tilt_speed,
                                  int32_t max_zoom_speed) override;
  void OnPtzRespond(const std::string& sender, int32_t result) override;

 private:
  // The table of handlers, one per bound entry (business_wrapper_table.cc).
  BusinessCallbacks MakeCallbacks();

  // Handlers that do more than pass their arguments on.
  void HandleAttendeesRemoved(const std::vector<std::string>& accounts);
  void HandleRelayToOne(const std::string& sender,
                        const std::string& receiver,
                        const uint8_t* data,
                        size_t length);
  void HandleVoteList(const std::vector<ConfVote>& votes);
  // The record that is kept and shown for an arriving vote: the vote
  // itself when it is within the limits of conf_vote_limits.h, else its
  // refused stub, which the host is told of (and the log once).
  QConfVote AdmitVote(const ConfVote& vote);
  void ForgetVote(uint64_t vote_id);
  // A stopped or published vote's ballots are asked for with the vote
  // list; its answer hands them to the listed votes.
  void AskForBallots(uint64_t vote_id);
  void TakeBallots(const std::vector<ConfVote>& votes);
  void HandleGroup(const ConfGroup& group);

  // Calls `method` on every observer; false when an observer destroyed the
  // wrapper meanwhile (the caller must then return at once).
  template <typename Method, typename... Args>
  bool Notify(Method method, const Args&... args) {
    base::WeakPtr<ConfBusinessWrapper> alive = weak_factory_.GetWeakPtr();
    observers_.Notify(method, args...);
    return static_cast<bool>(alive);
  }

  Business* const business_;
  ConfWrapperHost* const host_;
  WrapperObserverList<Observer> observers_;
  // The listed votes that are kept as refused stubs.
  std::set<uint64_t> refused_votes_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<ConfBusinessWrapper> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_BUSINESS_WRAPPER_H_
