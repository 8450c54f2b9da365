// The business module's callback table as the wrapper fills it: one
// handler per entry that feeds an observer operation. Entries 0, 1, 5, 6,
// 18 to 21, 40 to 46, 53 to 55, 66 to 69 and 143 stay empty, so the module
// skips those events.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "base/logging.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_vote_limits.h"

namespace conf {
namespace {

// The module lends plain messages; the observers take the shared records.
template <typename Record, typename Message>
std::vector<Record> Records(const std::vector<Message>& messages) {
  // The result has the same length and order as the input, so observers can match records by
  // position, and an empty input gives an empty vector. A Record type has to be constructible from
  // a reference to its Message type; emplace_back also accepts an explicit constructor.
  std::vector<Record> records;
  records.reserve(messages.size());
  for (const Message& message : messages)
    records.emplace_back(message);
  return records;
}

}  // namespace

// Called once observers have heard of a stop or a publication. It only sends the request: the
// ballots come back later through on_vote_list, which passes them to TakeBallots, so the caller
// must not expect them when this returns.
void ConfBusinessWrapper::AskForBallots(uint64_t vote_id) {
  if (business_)
    business_->SendVoteCommand739(vote_id);
}

// Hands fetched ballots to the host for votes that are already listed. Votes are matched against
// refused_votes_ by id alone: with 5 in that set, a list of votes 4, 5 and 6 gives the host the
// ballots of 4 and 6.
void ConfBusinessWrapper::TakeBallots(const std::vector<ConfVote>& votes) {
  for (const ConfVote& vote : votes) {
    // A refused vote is kept without ballots, as without options.
    if (!refused_votes_.count(vote.vote_id()))
      host_->TakeVoteBallots(vote);
  }
}

// Turns a vote from the module into the record that is listed and shown, and keeps refused_votes_
// and the host's refused mark in step. Say vote 7 arrives over a limit twice and then within the
// limits: the first arrival logs and sets the mark, the second only returns the stub, and the
// third clears the mark and returns the full record.
QConfVote ConfBusinessWrapper::AdmitVote(const ConfVote& vote) {
  const std::string breach = VoteLimitBreach(vote);
  // An empty breach text means that the vote keeps the limits; any other text is the reason that
  // goes into the log.
  if (breach.empty()) {
    // erase() returns the number of ids removed, so the host is told only when this vote was
    // refused until now, not for each ordinary vote.
    if (refused_votes_.erase(vote.vote_id()))
      host_->SetVoteRefused(vote.vote_id(), false);
    return QConfVote(vote);
  }
  // Every later push of the same vote is refused again, silently.
  if (refused_votes_.insert(vote.vote_id()).second) {
    // The creator's name comes with the vote and may have any length, so at most its first 64
    // bytes go into the log line.
    LOG(WARNING) << "The vote " << vote.vote_id() << " of \""
                 << vote.creator().substr(0, 64)
                 << "\" is refused and listed without its content: "
                 << breach;
    // The id is already in refused_votes_ here, so set and mark agree by the time the host reacts.
    host_->SetVoteRefused(vote.vote_id(), true);
  }
  // A refused vote still yields a record, so callers list it and tell the observers in the same
  // way as an admitted one.
  return QConfVote(RefusedVoteStub(vote));
}

// Builds the table that the constructor gives to the module. The handlers hold a plain pointer to
// this wrapper, and that is why the destructor has to replace the table before the object goes
// away. Most entries only forward through Notify; those that also change the host's data are
// written out, because there the order of steps matters. The number behind an entry is its place
// in the table.
BusinessCallbacks ConfBusinessWrapper::MakeCallbacks() {
  using O = Observer;
  // An entry whose arguments pass to the operation unchanged.
  const auto pass = [self = this](auto method) {
    // The inner lambda is generic and takes whatever arguments its entry is called with, so one
    // helper serves entries of different signatures. It holds the wrapper pointer and the method
    // by value, since the locals of MakeCallbacks are gone when the module calls it.
    return
        [self, method](const auto&... args) { self->Notify(method, args...); };
  };
  // An entry whose two trailing flag words the observers do not get.
  const auto result_without_flags = [self = this](auto method) {
    // The parameter list is fixed here, so the helper fits only entries of exactly a result and
    // two words. An entry with a further argument in between, such as 98 or 102, needs its own
    // lambda.
    return [self, method](int32_t result, uint32_t, uint32_t) {
      self->Notify(method, result);
    };
  };
  const auto account_without_flags = [self = this](auto method) {
    // The counterpart for pushes, which name an account where an answer has a result.
    return [self, method](const std::string& account, uint32_t, uint32_t) {
      self->Notify(method, account);
    };
  };

  BusinessCallbacks t;
  // Connection, room and attendees.
  t.on_connection_lost = pass(&O::OnConnectionStateChanged);      // 2
  t.on_entry_result = pass(&O::OnEnterConference);                // 3
  t.on_exit_result = pass(&O::OnExitConference);                  // 4
  t.on_room_notice = pass(&O::OnWaitingAttendeeChanged);          // 7
  t.on_attribute_changed = pass(&O::OnAttributeChanged);          // 8
  t.on_run_state_changed = pass(&O::OnRunStateChanged);           // 9
  t.on_sync_state_changed = pass(&O::OnSyncStateChanged);         // 10
  t.on_command774_answer = pass(&O::OnConferenceEndTimeChanged);  // 11
  t.on_conference_deleted = pass(&O::OnConferenceDeleted);        // 12
  t.on_own_attendee = pass(&O::OnSelfAttendeeEnter);              // 13
  t.on_attendees_added = pass(&O::OnAttendeesAdded);              // 15
  // Not a plain pass: HandleAttendeesRemoved also erases the accounts' information from the host,
  // and does so after the observers have been told.
  t.on_attendees_removed = [this](const std::vector<std::string>& a) {
    HandleAttendeesRemoved(a);  // 16
  };
  t.on_attendees_changed = pass(&O::OnAttendeesUpdated);  // 17

  // Keynote speaker, speech, data operation, synchronisation.
  t.on_apply_keynote_speaker = pass(&O::OnApplyKeynoteSpeakerResult);  // 22
  t.on_keynote_speaker_authority =
      pass(&O::OnAuthorizeKeynoteSpeakerResult);                     // 23
  t.on_keynote_speaker_changed = pass(&O::OnKeynoteSpeakerChanged);  // 24
  t.on_apply_speak = pass(&O::OnApplySpeakResult);                   // 25
  t.on_control_speak = pass(&O::OnAuthorizeSpeakResult);             // 26
  t.on_speak_changed = pass(&O::OnSpeakStateChanged);                // 27
  t.on_apply_data_operation = pass(&O::OnApplyDataOperationResult);  // 28
  t.on_authorize_data_operation =
      pass(&O::OnAuthorizeDataOperationResult);                     // 29
  t.on_data_operation_changed = pass(&O::OnDataOperationChanged);   // 30
  t.on_apply_sync_right = pass(&O::OnApplySyncHostResult);          // 31
  t.on_authorize_sync_right = pass(&O::OnAuthorizeSyncHostResult);  // 32
  t.on_sync_right_changed = pass(&O::OnSyncHostChanged);            // 33
  t.on_send_layout = pass(&O::OnSendSyncDataResult);                // 34
  // The observers take QConfSyncData rather than the module's message, so the data is converted
  // before Notify and the sender passes unchanged.
  t.on_sync_layout = [this](const std::string& sender,
                            const ConfSyncState_Data& data) {
    Notify(&O::OnSyncDataReceived, sender, QConfSyncData(data));  // 35
  };
  t.on_administrator_status = pass(&O::OnApplyAttendeeFlag6Result);  // 36
  t.on_temp_administrator = pass(&O::OnSetTempAdministratorResult);  // 37
  t.on_apply_temp_administrator =
      pass(&O::OnApplyTempAdministratorResult);                            // 38
  t.on_temp_administrator_changed = pass(&O::OnTempAdministratorChanged);  // 39

  // Video devices.
  t.on_main_video_changed = pass(&O::OnMainVideoDeviceChanged);  // 47
  t.on_video_share_changed = pass(&O::OnShareVideoChanged);      // 48
  t.on_remote_preview_permission =
      pass(&O::OnVideoPreviewProhibitedChanged);                  // 49
  t.on_video_device_list = pass(&O::OnVideoDevicesChanged);       // 50
  t.on_video_show_name = pass(&O::OnVideoDeviceShowTextChanged);  // 51
  t.on_video_device_name = pass(&O::OnVideoDeviceNameChanged);    // 52

  // Room operations, nicknames, texts, relays, monitoring, attributes.
  t.on_room_operation_answer = pass(&O::OnRoomOperationResult);  // 56
  t.on_room_operation = pass(&O::OnKickedOut);                   // 57
  t.on_nickname_changed = pass(&O::OnNicknameChanged);           // 58
  // Sender and receiver both go on, so an observer can tell which conversation the text belongs
  // to; entry 60 has no receiver to pass.
  t.on_private_text = [this](const std::string& sender,
                             const std::string& receiver,
                             const ConfTextMessage& message) {
    Notify(&O::OnPrivateTextMessage, sender, receiver,
           QConfTextMessage(message));  // 59
  };
  t.on_text_to_all = [this](const std::string& sender,
                            const ConfTextMessage& message) {
    Notify(&O::OnTextMessage, sender, QConfTextMessage(message));  // 60
  };
  // This one does not notify observers directly. HandleRelayToOne copies the bytes and gives them
  // to the relay codec, which drops envelopes meant for somebody else.
  t.on_relay_to_one = [this](const std::string& sender,
                             const std::string& receiver, const uint8_t* data,
                             size_t length) {
    HandleRelayToOne(sender, receiver, data, length);  // 61
  };
  t.on_relay_to_all = [this](const std::string& sender, const uint8_t* data,
                             size_t length) {
    // The pointer is not read when the length is 0, so it may then be null. Building the string
    // with an explicit length keeps zero bytes inside the data: the three bytes 41 00 42 give a
    // string of length 3, not 1.
    const std::string bytes =
        length ? std::string(reinterpret_cast<const char*>(data), length)
               : std::string();
    Notify(&O::OnCustomDataReceived, sender, bytes);  // 62
  };
  t.on_remote_monitor = [this](const std::string& account,
                               const ConfRemoteMonitor& report) {
    Notify(&O::OnRemoteMonitorReport, account,
           QConfRemoteMonitor(report));  // 63
  };
  t.on_set_room_attribute_answer = pass(&O::OnSetRoomAttributeResult);  // 64
  t.on_set_room_attribute = pass(&O::OnRoomAttributeChanged);           // 65

  // Screen share and remote control.
  t.on_screen_share_started_answer =
      result_without_flags(&O::OnRequestScreenShareResult);  // 70
  t.on_screen_share_started =
      account_without_flags(&O::OnScreenShareStarted);  // 71
  t.on_screen_share_stopped_answer =
      result_without_flags(&O::OnStopScreenShareResult);  // 72
  t.on_screen_share_stopped =
      account_without_flags(&O::OnScreenShareStopped);               // 73
  t.on_apply_remote_control = pass(&O::OnApplyRemoteControlResult);  // 74
  t.on_remote_control_request = pass(&O::OnRemoteControlRequest);    // 75
  t.on_stop_remote_control_answer =
      pass(&O::OnAnswerRemoteControlResult);                            // 76
  t.on_remote_control_stopped = pass(&O::OnRemoteControlStopped);       // 77
  t.on_reply_remote_control_answer = pass(&O::OnRemoteControlStarted);  // 78
  t.on_remote_control_replied = pass(&O::OnRemoteControlAnswer);        // 79
  t.on_take_back_control_answer =
      pass(&O::OnTakeBackRemoteControlResult);                   // 80
  t.on_control_taken_back = pass(&O::OnRemoteControlTakenBack);  // 81
  t.on_authorize_remote_control_answer =
      pass(&O::OnAuthorizeRemoteControlResult);                     // 82
  t.on_remote_control_authorized = pass(&O::OnRemoteControlGiven);  // 83

  // Sign-in and screen-share authority.
  t.on_sign_in_period = pass(&O::OnSigninStartStopResult);    // 84
  t.on_sign_in_period_push = pass(&O::OnSigninStateChanged);  // 85
  t.on_sign_in = pass(&O::OnSigninResult);                    // 86
  t.on_signed_in = pass(&O::OnAttendeeSignedIn);              // 87
  // The records are converted and passed whatever the result is, so an observer has to look at the
  // result before it relies on them.
  t.on_sign_in_records = [this](int32_t result, const std::string& launcher,
                                const std::vector<SigninInfo>& records) {
    Notify(&O::OnGetSigninRecord, result, launcher,
           Records<QSigninInfo>(records));  // 88
  };
  t.on_authorize_screen_share_answer =
      pass(&O::OnAuthorizeScreenShareResult);                              // 89
  t.on_screen_share_authorized = pass(&O::OnScreenShareAuthorityChanged);  // 90

  // Server recording, playback, media play.
  t.on_server_recording_started = pass(&O::OnStartServerRecordResult);   // 91
  t.on_server_recording_started_push = pass(&O::OnServerRecordStarted);  // 92
  t.on_server_recording_stopped = pass(&O::OnStopServerRecordResult);    // 93
  t.on_server_recording_stopped_push = pass(&O::OnServerRecordStopped);  // 94
  t.on_command705 = pass(&O::OnSetServerOptionResult);                   // 95
  t.on_command705_push = pass(&O::OnServerOptionChanged);                // 96
  t.on_record_server_state = pass(&O::OnRecordServerState);              // 97
  // The name between the result and the two flag words keeps this entry from using
  // result_without_flags.
  t.on_playback_started = [this](int32_t result, const std::string& name,
                                 uint32_t, uint32_t) {
    Notify(&O::OnStartPlaybackResult, result, name);  // 98
  };
  t.on_playback_started_push =
      account_without_flags(&O::OnPlaybackStarted);  // 99
  t.on_playback_stopped =
      result_without_flags(&O::OnStopPlaybackResult);  // 100
  t.on_playback_stopped_push =
      account_without_flags(&O::OnPlaybackStopped);  // 101
  t.on_command699 = [this](int32_t result, bool on, uint32_t, uint32_t) {
    Notify(&O::OnSetPlaybackStateResult, result, on);  // 102
  };
  t.on_command699_push = [this](const std::string& account, bool on, uint32_t,
                                uint32_t) {
    Notify(&O::OnPlaybackStateChanged, account, on);  // 103
  };
  // Only the last two words are dropped here; the int32_t before them belongs to the observer's
  // operation and must be passed on.
  t.on_media_play_started = [this](int32_t result, const std::string& path,
                                   int32_t value, uint32_t, uint32_t) {
    Notify(&O::OnStartMediaPlayResult, result, path, value);  // 104
  };
  t.on_media_play_started_push = [this](const std::string& account,
                                        const std::string& path, int32_t value,
                                        uint32_t, uint32_t) {
    Notify(&O::OnMediaPlayStarted, account, path, value);  // 105
  };
  t.on_media_play_stopped =
      result_without_flags(&O::OnStopMediaPlayResult);  // 106
  t.on_media_play_stopped_push =
      account_without_flags(&O::OnMediaPlayStopped);  // 107
  t.on_media_play_state = [this](int32_t result, bool on, uint32_t, uint32_t) {
    Notify(&O::OnSetMediaPlayStateResult, result, on);  // 108
  };
  t.on_media_play_state_push = [this](const std::string& account, bool on,
                                      uint32_t, uint32_t) {
    Notify(&O::OnMediaPlayStateChanged, account, on);  // 109
  };

  // Subtitles and muting.
  t.on_set_subtitles_answer = pass(&O::OnSetSubtitleResult);  // 110
  t.on_subtitles = pass(&O::OnSubtitleChanged);               // 111
  // Of six arguments four go on. The two booleans have the same type, so a swap would compile
  // unnoticed; keep microphone before mute, here and in entry 113.
  t.on_mute_answer = [this](int32_t result, const std::string& target,
                            bool microphone, bool mute, uint32_t, uint32_t) {
    Notify(&O::OnMuteAccountResult, result, target, microphone, mute);  // 112
  };
  t.on_mute = [this](const std::string& by, const std::string& own,
                     bool microphone, bool mute, uint32_t, uint32_t) {
    Notify(&O::OnMutedByAdministrator, by, own, microphone, mute);  // 113
  };

  // Votes: the data center's list changes before the observers are told,
  // except that a deleted vote stays listed while they are.
  t.on_vote_created = [this](int32_t result, const ConfVote& vote) {
    // The vote is admitted whatever the result, because the observers receive the record with a
    // failure too.
    const QConfVote record = AdmitVote(vote);
    // A failed creation must not put a vote on the list. The observers still hear of it below,
    // with the result that says why.
    if (result == 0)
      host_->AddOrUpdateVote(record);
    Notify(&O::OnCreateVoteResult, result, record);  // 114
  };
  // A push has no result: it reports something that has already happened, so the list is updated
  // without a condition.
  t.on_vote_created_push = [this](const std::string& account,
                                  const ConfVote& vote) {
    const QConfVote record = AdmitVote(vote);
    host_->AddOrUpdateVote(record);
    Notify(&O::OnVoteCreated, account, record);  // 115
  };
  t.on_vote_modified = [this](int32_t result, const ConfVote& vote) {
    // A change can move a vote across the limits in either direction. One refused at its creation
    // gets its full content back here once it keeps them, and one admitted before is cut down to
    // the stub.
    const QConfVote record = AdmitVote(vote);
    if (result == 0)
      host_->AddOrUpdateVote(record);
    Notify(&O::OnModifyVoteResult, result, record);  // 116
  };
  t.on_vote_modified_push = [this](const std::string& account,
                                   const ConfVote& vote) {
    const QConfVote record = AdmitVote(vote);
    host_->AddOrUpdateVote(record);
    Notify(&O::OnVoteModified, account, record);  // 117
  };
  t.on_vote_deleted = [this](int32_t result, uint64_t id) {
    // Notify stands first on purpose: the observers are told of a failed deletion too, and with
    // the operands swapped they would not be. The vote is forgotten only if Notify returns true
    // and the deletion succeeded.
    if (Notify(&O::OnDeleteVoteResult, result, id) && result == 0)  // 118
      ForgetVote(id);
  };
  t.on_vote_deleted_push = [this](const std::string& account, uint64_t id) {
    // ForgetVote also drops the id from refused_votes_ and clears the host's mark, so no refusal
    // is left behind for a vote that is gone.
    if (Notify(&O::OnVoteDeleted, account, id))  // 119
      ForgetVote(id);
  };
  t.on_vote_started = [this](int32_t result, uint64_t id, base::Time time) {
    // The list is changed first, so an observer that looks the vote up during the call below finds
    // it started at the same time it is told.
    if (result == 0)
      host_->StartVote(id, time);
    Notify(&O::OnStartVoteResult, result, id, time);  // 120
  };
  t.on_vote_started_push = [this](const std::string& account, uint64_t id,
                                  base::Time time) {
    host_->StartVote(id, time);
    Notify(&O::OnVoteStarted, account, id, time);  // 121
  };
  t.on_vote_stopped = [this](int32_t result, uint64_t id, base::Time time) {
    if (result == 0)
      host_->StopVote(id, time);
    Notify(&O::OnStopVoteResult, result, id, time);  // 122
    // Ballots are fetched last and only after a successful stop, so the observers see the stopped
    // vote first and its ballots when the list arrives. With result 0 the order is StopVote,
    // Notify, request; with any other result only Notify runs.
    if (result == 0)
      AskForBallots(id);
  };
  t.on_vote_stopped_push = [this](const std::string& account, uint64_t id,
                                  base::Time time) {
    host_->StopVote(id, time);
    Notify(&O::OnVoteStopped, account, id, time);  // 123
    // The client that did not stop the vote itself needs the ballots as well, so the push asks for
    // them too.
    AskForBallots(id);
  };
  t.on_vote_published = [this](int32_t result, uint64_t id) {
    if (result == 0)
      host_->PublishVote(id);
    Notify(&O::OnPublishVoteResult, result, id);  // 124
    // A publication asks again, even though the stop before it already did: each request brings
    // the ballots as the server holds them at that moment.
    if (result == 0)
      AskForBallots(id);
  };
  t.on_vote_published_push = [this](const std::string& account, uint64_t id) {
    host_->PublishVote(id);
    Notify(&O::OnVoteResultPublished, account, id);  // 125
    AskForBallots(id);
  };
  // The server's answer to the own submission carries no choices: the
  // business module hands over those it sent. Another attendee's push
  // carries none either; the ballots come with the vote list that a stop
  // or a publication asks for.
  t.on_vote_submitted = [this](int32_t result, uint64_t id, base::Time time,
                               const std::vector<int32_t>& choices) {
    // The record goes under the own account, since the answer names none. A refused vote is listed
    // without options that the choices could refer to, so nothing is recorded, but the observers
    // still get the result.
    if (result == 0 && !refused_votes_.count(id))
      host_->AddVoteRecord(id, host_->GetSelfAccount(), choices, time);
    Notify(&O::OnSubmitVoteResult, result, id, choices, time);  // 126
  };
  t.on_vote_submitted_push = [this](const std::string& account, uint64_t id,
                                    base::Time time) {
    // Deliberately empty: it records that the account voted and when, not what it chose. The
    // observers get the same empty list and must not read it as an abstention.
    const std::vector<int32_t> choices;
    if (!refused_votes_.count(id))
      host_->AddVoteRecord(id, account, choices, time);
    Notify(&O::OnVoteSubmitted, account, id, choices, time);  // 127
  };
  t.on_vote_list = [this](int32_t result, uint64_t value,
                          const std::vector<ConfVote>& votes) {
    // The server's records of listed votes hold their ballots.
    if (result == 0)
      TakeBallots(votes);
    // Unlike entry 129, this answer leaves the set of listed votes alone: it adds ballots to them
    // and gives the observers the list as received.
    Notify(&O::OnGetVoteListResult, result, value,
           Records<QConfVote>(votes));  // 128
  };
  t.on_votes = [this](const std::vector<ConfVote>& votes) {
    // Replaces the whole list: HandleVoteList admits each vote, clears the host's votes, refills
    // them unless the start-up options forbid it, and then tells the observers.
    HandleVoteList(votes);  // 129
  };

  // Shared files.
  t.on_file_added = [this](int32_t result, const FileStore& file,
                           const std::vector<std::string>& receivers) {
    // The handlers for shared files keep nothing in the host. They convert the message and notify,
    // so an observer that needs a file later has to store it or ask for the list.
    Notify(&O::OnApplyAddUploadTaskResult, result, QFileStore(file),
           receivers);  // 130
  };
  t.on_file_added_push = [this](const FileStore& file,
                                const std::vector<std::string>& receivers) {
    Notify(&O::OnUploadTaskAdded, QFileStore(file), receivers);  // 131
  };
  t.on_file_removed = [this](int32_t result, const FileStore& file) {
    Notify(&O::OnRemoveFileShareResult, result, QFileStore(file));  // 132
  };
  t.on_file_removed_push = [this](const std::string& account,
                                  const FileStore& file) {
    Notify(&O::OnFileShareRemoved, account, QFileStore(file));  // 133
  };
  t.on_file_updated = [this](int32_t result, const FileStore& file) {
    Notify(&O::OnUpdateFileShareResult, result, QFileStore(file));  // 134
  };
  t.on_file_updated_push = [this](const FileStore& file) {
    Notify(&O::OnFileShareUpdated, QFileStore(file));  // 135
  };
  t.on_file_list = [this](int32_t result, const std::vector<FileStore>& files) {
    Notify(&O::OnGetUploadFileList, result,
           Records<QFileStore>(files));  // 136
  };
  t.on_file_receivers_modified = [this](int32_t result, const FileStore& file) {
    Notify(&O::OnModifyFileShareReceiverResult, result,
           QFileStore(file));  // 137
  };
  // The receivers travel as their own argument beside the file record, and both have to be passed
  // on.
  t.on_file_receivers_modified_push =
      [this](const std::string& account, const FileStore& file,
             const std::vector<std::string>& receivers) {
        Notify(&O::OnFileShareReceiverModified, account, QFileStore(file),
               receivers);  // 138
      };
  t.on_file_download = [this](int32_t result, const FileStore& file,
                              const std::string& first,
                              const std::string& second) {
    Notify(&O::OnApplyDownloadResult, result, QFileStore(file), first,
           second);  // 139
  };
  t.on_file_download_push = [this](const FileStore& file) {
    Notify(&O::OnDownloadApplied, QFileStore(file));  // 140
  };
  t.on_file_download_completed = [this](int32_t result, const FileStore& file) {
    Notify(&O::OnDownloadCompletedResult, result, QFileStore(file));  // 141
  };
  t.on_file_info = [this](int32_t result, const FileStore& file, bool first,
                          bool second,
                          const std::vector<FileDownloadState>& downloads) {
    // The two booleans pass in the order they came; only the file and the download states are
    // converted.
    Notify(&O::OnGetUploadFileInfo, result, QFileStore(file), first, second,
           Records<QFileDownloadState>(downloads));  // 142
  };

  // Waiting room.
  t.on_waiting_room_list =
      [this](int32_t result,
             const std::vector<ConfWaitEntryAttendee>& waiting) {
        // The waiting attendees are converted even when the result reports a failure; an empty
        // list arrives as an empty vector.
        Notify(&O::OnGetWaitingListResult, result,
               Records<QConfWaitEntryAttendee>(waiting));  // 144
      };
  t.on_waiting_room_text = pass(&O::OnWaitingRoomMessage);  // 145

  // Group discussion.
  t.on_group_started = [this](int32_t result, const ConfGroup& group) {
    // Start, stop and query only inform the observers. The host's current group is set by entry
    // 152 alone.
    Notify(&O::OnStartGroupDiscussionResult, result,
           QConfGroup(group));  // 146
  };
  t.on_group_started_push = [this](const std::string& account,
                                   const ConfGroup& group) {
    Notify(&O::OnGroupDiscussionStarted, account, QConfGroup(group));  // 147
  };
  t.on_group_stopped = pass(&O::OnStopGroupDiscussionResult);    // 148
  t.on_group_stopped_push = pass(&O::OnGroupDiscussionStopped);  // 149
  t.on_group_query = [this](int32_t result, const ConfGroup& group) {
    Notify(&O::OnGetGroupDiscussionResult, result, QConfGroup(group));  // 150
  };
  t.on_moved_to_group = pass(&O::OnAccountMovedToGroup);                // 151
  // HandleGroup stores the group in the host before it notifies, so observers that ask the host
  // during the call already find the new one.
  t.on_group = [this](const ConfGroup& group) { HandleGroup(group); };  // 152
  return t;
}

}  // namespace conf
