// The conference's one business connection to the access server: resolves
// and speed-tests the access servers, enters and leaves the room, keeps the
// session alive, sends the business requests and turns the server's
// answers and pushes into changes of the shared conference data,
// notifications of the business observers and the callbacks of the engine
// wrapper.
//
// Lives on one thread (the UI thread); every operation and every event of
// the connector is called there.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/sequence_checker.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "meeting/common/server_address_list.h"
#include "meeting/conference/common/business/business_answer_callbacks.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/business/business_connection.h"
#include "meeting/conference/common/business/business_observer.h"
#include "meeting/conference/common/business/business_record_sink.h"
#include "meeting/conference/common/business/entry_answer.h"
#include "meeting/conference/common/conf_shared_data.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/pb/conf_sync_state.pb.h"

namespace conf {

class BusinessBodyReader;
class BusinessBodyWriter;

// Handler states.
enum BusinessEntryState : int32_t {
  kEntryIdle = 0,
  kEntryEntering = 1,
  kEntryEntered = 2,
  kEntryLeaving = 3,
};

// Session states as the handler keeps them.
enum BusinessSessionState : int32_t {
  kBusinessSessionNone = 0,
  kBusinessSessionConnecting = 3,
  kBusinessSessionConnected = 6,
  kBusinessSessionEntered = 8,
};

// What the user interface fills in to enter a room.
struct EntryConfInfo {
  int64_t org_id = 0;
  int32_t conference_id = 0;
  // Non-zero: `password` is plain text and is turned into its digest.
  int32_t plain_password = 1;
  // Copied into the own attendee's video_closed.
  int32_t video_closed = 0;
  // Non-zero: business session and speed tests over TCP only.
  int32_t use_tcp = 1;
  // -1 invalid; 0 client kind 12; 2 client kind 9; else -1.
  int32_t user_type = 0;
  int32_t entry_value = 0;
  std::string server_addresses;
  std::string token;
  std::string password;
  std::string account;
  std::string nickname;
  // Kept in the own attendee by the room store.
  uint32_t entry_type = 0;
  uint32_t role = 0;
  std::string client_version;
  std::string client_language;
  std::string guid;
  std::string extensions;
};

// The engine wrapper's callbacks the handler calls, by their entry in the
// wrapper's table. Empty ones are skipped.
struct BusinessCallbacks : BusinessAnswerCallbacks {
  BusinessCallbacks();
  BusinessCallbacks(const BusinessCallbacks&);
  BusinessCallbacks& operator=(const BusinessCallbacks&);
  ~BusinessCallbacks();

  // 2: the entered room's connection was lost (error).
  std::function<void(int32_t)> on_connection_lost;
  // 3: outcome of an entry (0 entered, else the code).
  std::function<void(int32_t)> on_entry_result;
  // 4: outcome of a leave (0, or -2012 without an answer).
  std::function<void(int32_t)> on_exit_result;
  // 8: old and current attribute, after an entry.
  std::function<void(const QConfAttribute&, const QConfAttribute&)>
      on_attribute_changed;
  // 9: old and current run state.
  std::function<void(const QConfRunState&, const QConfRunState&)>
      on_run_state_changed;
  // 10: old and current sync state, after an entry.
  std::function<void(const QConfSyncState&, const QConfSyncState&)>
      on_sync_state_changed;
  // 13: the own attendee, after an entry.
  std::function<void(const QConfAttendee&)> on_own_attendee;
  // 15: attendees added.
  std::function<void(const std::vector<QConfAttendee>&)> on_attendees_added;
  // 16: accounts removed.
  std::function<void(const std::vector<std::string>&)> on_attendees_removed;
  // 17: stored and received records of attendees whose identity changed.
  std::function<void(const std::vector<QConfAttendee>&,
                     const std::vector<QConfAttendee>&)>
      on_attendees_changed;
  // 129: the votes of an entry answer, when there are any.
  std::function<void(const std::vector<ConfVote>&)> on_votes;
  // 152: the group of an entry answer.
  std::function<void(const ConfGroup&)> on_group;
  // Media play, playback, sign-in and server recording. Answers pass the
  // result first, pushes the acting account; `old`/`now` are the acting
  // attendee's flag words before and after (equal when nothing changed).
  // 84 / 85: a sign-in period started (true) or stopped, with its time.
  std::function<void(int32_t, bool, base::Time)> on_sign_in_period;
  std::function<void(const std::string&, bool, base::Time)>
      on_sign_in_period_push;
  // 86 / 87: the own sign-in; another attendee signed in at a time.
  std::function<void(int32_t)> on_sign_in;
  std::function<void(const std::string&, base::Time)> on_signed_in;
  // 88: result, the period's launcher, the records.
  std::function<
      void(int32_t, const std::string&, const std::vector<SigninInfo>&)>
      on_sign_in_records;
  // 91-94: server recording started / stopped; the bool is `room`.
  std::function<void(int32_t, bool)> on_server_recording_started;
  std::function<void(const std::string&, bool)>
      on_server_recording_started_push;
  std::function<void(int32_t, bool)> on_server_recording_stopped;
  std::function<void(const std::string&, bool)>
      on_server_recording_stopped_push;
  // 95 / 96: command 705: room, flag.
  std::function<void(int32_t, bool, bool)> on_command705;
  std::function<void(const std::string&, bool, bool)> on_command705_push;
  // 97: the recording server's state: value, valid.
  std::function<void(uint32_t, bool)> on_record_server_state;
  // 98-101: playback started (with its path) / stopped.
  std::function<void(int32_t, const std::string&, uint32_t, uint32_t)>
      on_playback_started;
  AccountFlagsCallback on_playback_started_push;
  ResultFlagsCallback on_playback_stopped;
  AccountFlagsCallback on_playback_stopped_push;
  // 102 / 103: command 699 with its flag.
  std::function<void(int32_t, bool, uint32_t, uint32_t)> on_command699;
  std::function<void(const std::string&, bool, uint32_t, uint32_t)>
      on_command699_push;
  // 104-107: media play started (path, playlist entry) / stopped.
  std::function<void(int32_t, const std::string&, int32_t, uint32_t, uint32_t)>
      on_media_play_started;
  std::function<
      void(const std::string&, const std::string&, int32_t, uint32_t, uint32_t)>
      on_media_play_started_push;
  ResultFlagsCallback on_media_play_stopped;
  AccountFlagsCallback on_media_play_stopped_push;
  // 108 / 109: media play paused (false) or going on (true).
  std::function<void(int32_t, bool, uint32_t, uint32_t)> on_media_play_state;
  std::function<void(const std::string&, bool, uint32_t, uint32_t)>
      on_media_play_state_push;

  // Votes (114-128): answers pass the result, pushes the acting account.
  std::function<void(int32_t, const ConfVote&)> on_vote_created;
  std::function<void(const std::string&, const ConfVote&)> on_vote_created_push;
  std::function<void(int32_t, const ConfVote&)> on_vote_modified;
  std::function<void(const std::string&, const ConfVote&)>
      on_vote_modified_push;
  std::function<void(int32_t, uint64_t)> on_vote_deleted;
  std::function<void(const std::string&, uint64_t)> on_vote_deleted_push;
  std::function<void(int32_t, uint64_t, base::Time)> on_vote_started;
  std::function<void(const std::string&, uint64_t, base::Time)>
      on_vote_started_push;
  std::function<void(int32_t, uint64_t, base::Time)> on_vote_stopped;
  std::function<void(const std::string&, uint64_t, base::Time)>
      on_vote_stopped_push;
  std::function<void(int32_t, uint64_t)> on_vote_published;
  std::function<void(const std::string&, uint64_t)> on_vote_published_push;
  // The answer of the own submission with the choices it sent (empty
  // when none is known for the vote).
  std::function<
      void(int32_t, uint64_t, base::Time, const std::vector<int32_t>&)>
      on_vote_submitted;
  std::function<void(const std::string&, uint64_t, base::Time)>
      on_vote_submitted_push;
  std::function<void(int32_t, uint64_t, const std::vector<ConfVote>&)>
      on_vote_list;
  // Shared files (130-142).
  std::function<
      void(int32_t, const FileStore&, const std::vector<std::string>&)>
      on_file_added;
  std::function<void(const FileStore&, const std::vector<std::string>&)>
      on_file_added_push;
  std::function<void(int32_t, const FileStore&)> on_file_removed;
  std::function<void(const std::string&, const FileStore&)>
      on_file_removed_push;
  std::function<void(int32_t, const FileStore&)> on_file_updated;
  std::function<void(const FileStore&)> on_file_updated_push;
  std::function<void(int32_t, const std::vector<FileStore>&)> on_file_list;
  std::function<void(int32_t, const FileStore&)> on_file_receivers_modified;
  std::function<void(const std::string&,
                     const FileStore&,
                     const std::vector<std::string>&)>
      on_file_receivers_modified_push;
  // 139: result, file and the two texts of the request.
  std::function<
      void(int32_t, const FileStore&, const std::string&, const std::string&)>
      on_file_download;
  std::function<void(const FileStore&)> on_file_download_push;
  std::function<void(int32_t, const FileStore&)> on_file_download_completed;
  // 142: result, file, the two flags and the downloads.
  std::function<void(int32_t,
                     const FileStore&,
                     bool,
                     bool,
                     const std::vector<FileDownloadState>&)>
      on_file_info;
  // Group discussion (146-151).
  std::function<void(int32_t, const ConfGroup&)> on_group_started;
  std::function<void(const std::string&, const ConfGroup&)>
      on_group_started_push;
  std::function<void(int32_t)> on_group_stopped;
  std::function<void(const std::string&)> on_group_stopped_push;
  std::function<void(int32_t, const ConfGroup&)> on_group_query;
  std::function<void(const std::string&, uint32_t)> on_moved_to_group;
};

struct BusinessSettings {
  // An entered room survives a lost connection and is entered again.
  bool auto_reconnect = false;
};

class BusinessHandler {
 public:
  // `shared_data` is the room's store; the handler is its only writer.
  BusinessHandler(BasicConfSharedData* shared_data,
                  BusinessConnector* connector,
                  const base::TickClock* clock,
                  const BusinessSettings& settings);
  BusinessHandler(const BusinessHandler&) = delete;
  BusinessHandler& operator=(const BusinessHandler&) = delete;
  ~BusinessHandler();

  // The handling of the answers and pushes of the floor, the room, the
  // video devices, remote control, the data servers and the relayed
  // content: one object per message (business_answers.h).
  class Answers;

  void SetCallbacks(const BusinessCallbacks& callbacks);
  // The local recording that layouts and text messages are copied into
  // (null: none) and its two stream ids (-1: that stream is not recorded).
  void SetRecorder(BusinessRecordSink* recorder,
                   int32_t text_stream,
                   int32_t layout_stream);
  void SetRecordPaused(bool paused);
  void AddObserver(BusinessObserver* observer);
  void RemoveObserver(BusinessObserver* observer);

  // 0 when the entry started (outcome through on_entry_result); -2042 bad
  // user type; -2008 not idle; -108 empty server list; -2004 a token or
  // password digest too short for the proof; -2009 neither resolution nor
  // server selection could start.
  int32_t EntryConference(const EntryConfInfo& info);
  // 0 leave sent and `wait` (outcome through on_exit_result); -2000 left at
  // once; -2008 nothing to leave.
  int32_t ExitConference(bool wait);

  // The one-second tick.
  void OnTimer();
  // Gives up everything in flight, as the service's end does.
  void Stop();

  // Connector events.
  void OnHostResolved(int32_t request_id,
                      const std::vector<BusinessResolvedHost>& results);
  // `best` is the index of the best result or -1; `error` 0 when the test
  // ran.
  void OnTestSpeed(int32_t test_id,
                   const std::vector<BusinessTestResult>& results,
                   int32_t best,
                   int32_t error);
  void OnConnect(int32_t result);
  void OnError(int32_t error);
  void OnUnrecvTimer();
  void OnKeepAliveTimer();
  // One received message of the business session. A body that does not
  // parse is logged and dropped without changing anything.
  void OnPdu(uint16_t command, const uint8_t* body, size_t length);

  // Latency to the access server, measured every fifth tick while on.
  void EnableLatencyProbe(bool enable);
  // The last round trip in milliseconds while connected, else -1.
  int32_t GetLatency() const;

  // Requests. Each returns 0 when sent, the code of its first failing
  // guard (nothing sent then), or -2000 when the session did not take the
  // message.
  // 590: apply for (true) or cancel (false) speech.
  int32_t ApplySpeak(bool apply);
  // 592: grant or revoke speech of an account.
  int32_t ControlAttendeeSpeak(const std::string& account, bool grant);
  // 616 / 618: the data-operation right.
  int32_t ApplyDataOperation(bool apply);
  int32_t SetAttendeeFlag3(const std::string& account, bool grant);
  // 621 / 623: the sync right.
  int32_t ApplySyncRight(bool apply);
  int32_t AuthorizeSyncRight(const std::string& account, bool grant);
  // 626: the room's synchronised layout; needs the own sync right.
  int32_t SendRoomCommand626(const ConfSyncState_Data& data);
  // 629: take (true) or give up (false) the administrator status.
  int32_t RequestFlag6(bool take);
  // 631: make an account temporary administrator or not.
  int32_t SendAttendeeSwitch631(const std::string& account, bool grant);
  // 633: apply with the administrator's application code (only its MD5
  // text goes out; neither is kept).
  int32_t ApplyTempAdministrator(const std::string& code);
  // 810 / 812: the keynote-speaker role.
  int32_t ApplyKeynoteSpeaker(bool apply);
  int32_t SetSpeakerAuthority(const std::string& account, bool grant);
  // 610: the own video devices and the main device, as the own record
  // holds them; only the entered test.
  int32_t SendVideoDeviceList();
  // 595 / 598: open (watch) and close a video device of another attendee.
  int32_t SendAttendeeValue595(const std::string& account,
                               uint32_t device_id,
                               uint64_t value);
  // Tells the observers first (the account must be known), then sends.
  int32_t CloseAttendeeVideo(const std::string& account,
                             uint32_t device_id,
                             uint64_t value);
  // Ends the own screen share locally (the own flag, the room's sharer
  // when it is the own attendee), tells the observers, then asks the
  // server to stop it (652 with false).
  int32_t ClearLocalScreenShare();
  // 825: the traffic statistics of the data channels, as the store fills
  // them; sent by the tick every 20 s unless the room turns it off.
  int32_t SendFlowStatistics();
  // 826: the own voice is (not) being sent.
  int32_t SetVoiceActive(bool active);
  // 652 / 678: own screen sharing, and another attendee's.
  int32_t RequestScreenShare(bool request);
  int32_t AuthorizeScreenShare(const std::string& account, bool grant);

  // The own video devices and the own record. These change the own record
  // (a new identity sequence, the observers told) even while not entered,
  // send only when entered and return 0 either way (ShareVideo: -1 when
  // the video already is as asked).
  // 601: the caller stored the new main device first.
  int32_t SwitchMainVideo(uint32_t device_id);
  // 601 alone: -2008 not entered, -2000 the own attendee lacks the device.
  int32_t SendSwitchMainVideo(uint32_t device_id);
  // 604: share (true) or stop sharing the own video.
  int32_t ShareVideo(bool share);
  // 607: whether others may preview the device.
  int32_t SetRemotePreviewPermission(uint32_t device_id, bool prohibit);
  // 613 / 715: the device's show name and its name.
  int32_t ChangeVideoShowName(uint32_t device_id, const std::string& name);
  int32_t ChangeVideoDeviceName(uint32_t device_id, const std::string& name);
  // 767: the device value kept in device flag bits 16-18.
  int32_t SetVideoDeviceLevel(uint32_t device_id, int32_t value);
  // 770: rotation and the two mirror flags, stored by the caller first.
  int32_t SetVideoDeviceOrientation(uint32_t device_id,
                                    int32_t rotation,
                                    bool first,
                                    bool second);
  // 778: the own preview of the device runs or not.
  int32_t SetVideoDevicePreview(uint32_t device_id, bool previewing);
  // 639: the own nickname (an empty one goes out as the own account).
  int32_t ModifyNickname(const std::string& nickname);
  // 636: 0 put the account out, 2 end the room, 3 clear it (account empty).
  int32_t RoomOperation(const std::string& account, int32_t operation);
  // 708: mute the microphone (true) or loudspeaker of an account; the own
  // account's bit is set at once, also while not entered.
  int32_t MuteAccount(const std::string& account, bool microphone, bool mute);

  // Room requests.
  // 646: kind 0-9 of the room attributes; locking (kind 0, value not 0)
  // also lists the accounts admitted while the own lock held.
  int32_t SetRoomAttribute(int32_t kind, int32_t value);
  // 805: become (true) or stop being the conference launcher.
  int32_t SetConferenceLauncher(bool launcher);
  // 649: only the MD5 text of the new password goes out.
  int32_t SetManagerPassword(const std::string& password);
  // 816.
  int32_t SendRunStateRequest816();
  // 702: start (flag, true, text) or stop (flag, false, "") the server
  // recording; stopping with `flag` tells the observers first.
  int32_t SetServerRecording(bool flag, bool start, const std::string& text);
  // 705.
  int32_t SetServerRecording705(bool flag, bool start);
  // 658: play a media file to the room.
  int32_t ApplyMediaPlay(const std::string& path, int32_t entry_id);
  // Ends the own media play locally (the own flag, the room's media play
  // when it is the own one), then sends the stop (658 with false).
  int32_t ReleaseMediaPlay();
  // 661.
  int32_t SetMediaPlayPaused(bool paused);
  // 681: start (path) or stop the playback of a recorded file.
  int32_t SetPlayback(const std::string& path, bool start);
  // 699.
  int32_t SetPlaybackFlag699(bool flag);
  // 696.
  int32_t SetSubtitles(const std::string& text);
  // 664 / 667 / 670: the sign-in period (privileged), the own sign-in and
  // the records (-2403 when no sign-in period ever started).
  int32_t SetSignIn(bool start);
  int32_t SignIn();
  int32_t QuerySignInRecords();
  // 774: admit (true) or reject a waiting account.
  int32_t AdmitWaitingAttendee(const std::string& account, bool admit);
  // 781 / 776.
  int32_t QueryVideoShowers(const std::string& account);
  int32_t QueryVideoDevice776(const std::string& account, uint32_t device_id);
  // 655.
  int32_t SendCommand655(uint64_t value, const std::string& text);
  // 582 as the bare header: no guard, no identity.
  int32_t QueryAccessServerRunState();

  // Text, waiting room, remote control and relay.
  // 642 / 644: to one known account, or to everybody.
  int32_t SendPrivateTextMessage(const std::string& account,
                                 const ConfTextMessage& message);
  int32_t SendTextMessage(const ConfTextMessage& message);
  // 829 / 831: the waiting room's list, a text to one of it (or all when
  // `receiver` is empty).
  int32_t QueryWaitingRoom();
  int32_t SendWaitingRoomText(const std::string& receiver,
                              const std::string& text);
  // 684 / 687 / 690 / 693 / 712: the remote desktop dialogue. Stopping and
  // taking back tell the observers first; taking back needs no known
  // account.
  int32_t ApplyRemoteControl(const std::string& account);
  int32_t StopRemoteControl(const std::string& account);
  int32_t ReplyRemoteControl(const std::string& account, bool allow);
  int32_t TakeBackRemoteControl(const std::string& account);
  int32_t AuthorizeRemoteControl(const std::string& account);
  // 819 / 821: relay blocks to one known account or to everybody.
  int32_t SendRelayData(const std::string& account, const std::string& data);
  int32_t BroadcastRelayData(const std::string& data);
  // 823: ask a known account for its monitor information.
  int32_t QueryRemoteMonitor(const std::string& account);

  // Votes, group discussion and shared files: only the entered test.
  int32_t CreateVote(const ConfVote& vote);
  int32_t ModifyVote(const ConfVote& vote);
  int32_t DeleteVote(uint64_t vote_id);
  int32_t StartVote(uint64_t vote_id);
  int32_t StopVote(uint64_t vote_id);
  int32_t PublishVoteResult(uint64_t vote_id);
  // The caller checks the number of choices against the vote.
  int32_t SubmitVote(uint64_t vote_id, const std::vector<int32_t>& choices);
  // Asks for the room's vote list (command 739, answered by 740) from the
  // given vote on.
  int32_t SendVoteCommand739(uint64_t vote_id);
  int32_t StartGroupDiscussion(const ConfGroup& group);
  int32_t StopGroupDiscussion();
  int32_t QueryGroupDiscussion();
  // (account, group id) pairs in list order.
  int32_t MoveAttendeesToGroups(
      const std::vector<std::pair<std::string, uint32_t>>& moves);
  int32_t AddFileShare(const FileStore& file,
                       const std::vector<std::string>& receivers);
  int32_t RemoveFileShare(const FileStore& file);
  int32_t UpdateFileShare(const FileStore& file);
  int32_t QueryFileShareList();
  // The two texts come back unchanged in the answer.
  int32_t ApplyFileShareDownload(const FileStore& file,
                                 const std::string& first,
                                 const std::string& second);
  int32_t ModifyFileShareReceivers(const FileStore& file,
                                   const std::vector<std::string>& receivers);
  int32_t CompleteFileShareDownload(const FileStore& file);
  int32_t QueryFileShareInfo(const FileStore& file, bool flag);
  int32_t SendCommand808(uint32_t value, const std::string& bytes);

  // Handler state 2 and session state 8.
  bool IsEntered() const;
  int32_t entry_state() const { return entry_state_; }
  int32_t session_state() const { return session_state_; }
  int32_t connect_phase() const { return connect_phase_; }
  bool use_udp() const { return use_udp_; }
  int32_t reconnect_times() const { return reconnect_times_; }
  const BusinessServer& current_server() const { return current_server_; }
  BasicConfSharedData* shared_data() const { return shared_; }
  // Accounts that asked to enter while the own attendee holds the lock.
  const std::vector<std::string>& lock_request_list() const {
    return lock_request_list_;
  }

 private:
  using PduHandler = void (BusinessHandler::*)(const uint8_t*, size_t);
  struct PduRoute {
    uint16_t command;
    PduHandler handler;
    // False: the handler runs in every state (entry and leave answers).
    bool entered_only;
  };
  static const PduRoute kPduRoutes[];
  // A right that attendees apply for and the privileged grant: the
  // commands, the applying and granted bits and the state error.
  struct RightRequest {
    uint16_t apply_command;
    uint16_t grant_command;
    uint32_t applying;
    uint32_t granted;
    int32_t state_error;
  };
  static const RightRequest kSpeechRight;
  static const RightRequest kDataOperationRight;
  static const RightRequest kSyncRight;

  // Entering and leaving.
  bool ResolveServerHosts();
  // Closes the session and starts choosing a server again from `groups`.
  void RestartSelection(std::vector<common::ServerAddressGroup> groups);
  bool SelectServer();
  bool ConnectAccessServer();
  int32_t SendEntryRequest();
  void CloseSession();
  // An entry answer that could not be read: leaves, forgets the room and
  // reports `error` as the entry's result.
  void AbandonEntry(int32_t error);
  void ProcressError(int32_t error);
  void CancelHostResolve();
  void RunLatencyProbe();

  // Answers and pushes.
  void HandleEntryRespond(const uint8_t* body, size_t length);
  void LoadRoom(EntryAnswerBody* answer);
  void ReconcileAttendees(std::vector<ConfAttendee>* received);
  void HandleLeaveAnswer(const uint8_t* body, size_t length);
  void OnAttendeeEnterPush(const uint8_t* body, size_t length);
  void OnAttendeeLeavePush(const uint8_t* body, size_t length);
  // The plain acknowledgements: result, then on success the own identity.
  void OnIdentityAnswer(const uint8_t* body, size_t length);

  // Votes, shared files and group discussion: the rows that only read
  // their fields in order and hand them to one callback. `kKnown`: the
  // first field is an identity whose attendee must be in the room.
  template <auto kCallback, bool kKnown, typename... Fields>
  void OnFieldsMessage(const uint8_t* body, size_t length);
  static const PduRoute kCollaborationRoutes[];
  void OnVoteListAnswer(const uint8_t* body, size_t length);
  void OnSubmitVoteAnswer(const uint8_t* body, size_t length);
  void OnAddFileShareAnswer(const uint8_t* body, size_t length);
  void OnFileShareListAnswer(const uint8_t* body, size_t length);
  void OnDownloadFileSharePush(const uint8_t* body, size_t length);
  void OnFileShareInfoAnswer(const uint8_t* body, size_t length);
  void OnGroupDiscussionAnswer(const uint8_t* body, size_t length);

  // Media play, playback, sign-in and server recording.
  static const PduRoute kMediaRoutes[];
  // Stores a received run state, the own identity and the own flag word.
  void ApplyOwnAndRoom(const ConfRunState& run_state,
                       const ConfAttendeeBase& identity,
                       uint32_t flags);
  // Reads the own identity, the own flag word and a run state and applies
  // them; returns the flag word.
  uint32_t ReadOwnAndRoom(BusinessBodyReader& reader);
  // Replaces the run state, then stores `identity` and `flags` in the
  // attendee's record: its old flag word, or nothing when it is not in the
  // room.
  std::optional<uint32_t> ApplyAttendeeAndRoom(const ConfAttendeeBase& identity,
                                               uint32_t flags,
                                               const ConfRunState& run_state);
  // 662 and 700, 663 and 701 (`media_play`: 662 and 663).
  void HandleStateAnswer(const uint8_t* body, size_t length, bool media_play);
  void HandleStatePush(const uint8_t* body, size_t length, bool media_play);
  // Writes a changed attendee back: the own one or one of the map.
  void WriteAttendee(const QConfAttendee& attendee);
  // Stores `flags` (and `identity` when given) in the attendee's record,
  // after `change` (when given) ran on it.
  void StoreAttendee(
      QConfAttendee attendee,
      const ConfAttendeeBase* identity,
      uint32_t flags,
      const std::function<void(ConfAttendee*)>& change = nullptr);
  // The same for the attendee with the received identity: its old flag
  // word, or nothing when it is not in the room.
  std::optional<uint32_t> SetAttendeeFlags(
      const ConfAttendeeBase& identity,
      uint32_t flags,
      const std::function<void(ConfAttendee*)>& change = nullptr);
  // Callback 9 with the old and the current run state.
  void RunStateChanged(const QConfRunState& old_run_state);
  void OnMediaPlayAnswer(const uint8_t* body, size_t length);
  void OnMediaPlayStateAnswer(const uint8_t* body, size_t length);
  void OnPlaybackAnswer(const uint8_t* body, size_t length);
  void OnCommand699Answer(const uint8_t* body, size_t length);
  void OnMediaPlayPush(const uint8_t* body, size_t length);
  void OnMediaPlayStatePush(const uint8_t* body, size_t length);
  void OnPlaybackPush(const uint8_t* body, size_t length);
  void OnCommand699Push(const uint8_t* body, size_t length);
  void OnSetSignInAnswer(const uint8_t* body, size_t length);
  void OnSetSignInPush(const uint8_t* body, size_t length);
  void OnSignInPush(const uint8_t* body, size_t length);
  void OnSignInListAnswer(const uint8_t* body, size_t length);
  void OnServerRecordingAnswer(const uint8_t* body, size_t length);
  void OnServerRecordingPush(const uint8_t* body, size_t length);
  void OnCommand705Answer(const uint8_t* body, size_t length);
  void OnCommand705Push(const uint8_t* body, size_t length);
  // 703 and 706 (`with_text`: 703's text, else 706's value); 704 and 707.
  void HandleRecordingAnswer(const uint8_t* body,
                             size_t length,
                             bool with_text);
  void HandleRecordingPush(const uint8_t* body, size_t length, bool with_text);
  void OnRecordServerStatePush(const uint8_t* body, size_t length);
  void NotifyServerRecordState(int32_t result,
                               const std::string& previous,
                               const std::string& account,
                               int32_t started);

  // Request frame.
  int32_t CheckEntered() const;
  int32_t CheckPrivilege(const QConfAttendee& own) const;
  // The privilege test, then the lookup of `account` into `target`.
  int32_t CheckPrivilegedTarget(const std::string& account,
                                std::optional<QConfAttendee>* target) const;
  // A body that starts with the own identity record.
  BusinessBodyWriter RequestBody() const;
  // The body of 646: kind and value, and for a lock the accounts that the
  // own previous lock admitted.
  BusinessBodyWriter RoomAttributeBody(int32_t kind, int32_t value) const;
  // 0, or -2000 when the session did not take the message.
  int32_t SendBody(uint16_t command, const BusinessBodyWriter& body);
  int32_t ApplyRight(const RightRequest& right, bool apply);
  int32_t GrantRight(const RightRequest& right,
                     const std::string& account,
                     bool grant);
  // A local change of the own record: `change` runs on it, the identity
  // sequence goes up and the record is stored. Returns the own account.
  std::string ChangeOwnRecord(const std::function<void(ConfAttendee*)>& change);
  // The send of a local-first request: only when entered; always 0.
  int32_t SendWhenEntered(uint16_t command, const BusinessBodyWriter& body);
  // The entered test, then the send.
  int32_t SendEntered(uint16_t command, const BusinessBodyWriter& body);
  // `flags` with the microphone's (else the loudspeaker's) muted bit set
  // or cleared.
  static uint32_t MutedFlags(uint32_t flags, bool microphone, bool mute);
  // The lookup of a known account (-2020), then the entered test.
  int32_t CheckTarget(const std::string& account,
                      std::optional<QConfAttendee>* target) const;

  // Notifications.
  StartworkInfo MakeStartworkInfo(bool with_select_type) const;
  void NotifyRightsChanged();
  void NotifySpeakState(const std::string& account, uint32_t state);
  // Copies `entry` into stream `stream` of the local recording when one
  // runs, is not paused and records that stream (-1: it does not).
  void RecordEntry(int32_t stream, const BusinessBodyWriter& entry);
  // A text the own attendee sent, as the recording keeps texts: the own
  // name, the receiver's (empty: everybody), the message.
  void RecordSentText(const std::string& receiver_name,
                      const ConfTextMessage& message);
  void Log(const std::string& line) const;

  BasicConfSharedData* const shared_;
  BusinessConnector* const connector_;
  const base::TickClock* const clock_;
  const BusinessSettings settings_;
  BusinessCallbacks callbacks_;
  BusinessObserverList observers_;
  // The choices of the own submissions that await their answer, by vote:
  // the server's answer does not repeat them.
  std::map<uint64_t, std::vector<int32_t>> submitted_choices_;
  BusinessRecordSink* recorder_ = nullptr;
  int32_t text_record_stream_ = -1;
  int32_t layout_record_stream_ = -1;
  bool record_paused_ = false;

  int32_t entry_state_ = kEntryIdle;
  int32_t session_state_ = kBusinessSessionNone;
  bool hosts_resolved_ = false;
  bool first_selection_ = true;
  int32_t tick_count_ = -1;
  bool use_udp_ = true;
  // 0 nothing running, 1 speed test running, 2 connection to
  // `current_server_` pending.
  int32_t connect_phase_ = 0;
  int32_t speed_test_id_ = -1;
  int32_t host_resolve_id_ = -1;
  bool latency_probe_enabled_ = false;
  int32_t latency_ms_ = -1;
  int32_t latency_probe_id_ = -1;
  int32_t reconnect_times_ = 0;
  bool entry_clock_armed_ = false;
  base::TimeTicks entry_attempt_start_;
  base::TimeTicks leave_start_;
  base::TimeTicks next_entry_request_ = base::TimeTicks::Max();

  BusinessServer current_server_;
  std::vector<common::ServerAddressGroup> server_groups_;
  std::vector<common::ServerAddressGroup> candidate_groups_;
  std::string no_main_server_address_;

  bool use_tcp_ = true;
  int32_t client_kind_ = -1;
  int32_t entry_value_ = 0;
  int32_t conference_id_ = -1;
  std::string conference_token_;
  std::string password_digest_;
  // Accounts admitted while the own lock held the room; sent with the next
  // lock of the room.
  std::vector<std::string> lock_request_list_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_
