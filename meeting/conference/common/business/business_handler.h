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
#include <optional>
#include <string>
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

  // Request frame.
  int32_t CheckEntered() const;
  int32_t CheckPrivilege(const QConfAttendee& own) const;
  // The privilege test, then the lookup of `account` into `target`.
  int32_t CheckPrivilegedTarget(const std::string& account,
                                std::optional<QConfAttendee>* target) const;
  // A body that starts with the own identity record.
  BusinessBodyWriter RequestBody() const;
  // 0, or -2000 when the session did not take the message.
  int32_t SendBody(uint16_t command, const BusinessBodyWriter& body);
  int32_t ApplyRight(const RightRequest& right, bool apply);
  int32_t GrantRight(const RightRequest& right,
                     const std::string& account,
                     bool grant);

  // Notifications.
  StartworkInfo MakeStartworkInfo(bool with_select_type) const;
  void NotifyRightsChanged();
  void NotifySpeakState(const std::string& account, uint32_t state);
  // Copies `entry` into stream `stream` of the local recording when one
  // runs, is not paused and records that stream (-1: it does not).
  void RecordEntry(int32_t stream, const BusinessBodyWriter& entry);
  void Log(const std::string& line) const;

  BasicConfSharedData* const shared_;
  BusinessConnector* const connector_;
  const base::TickClock* const clock_;
  const BusinessSettings settings_;
  BusinessCallbacks callbacks_;
  BusinessObserverList observers_;
  std::vector<std::string> lock_request_list_;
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

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_
