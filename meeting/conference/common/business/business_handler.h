// The conference's one business connection to the access server: enters
// and leaves the room, keeps the session alive, sends the floor requests
// and turns the server's answers and pushes into changes of the room state
// it holds, notifications of the business observers and the callbacks of
// the engine wrapper.
//
// Lives on one thread (the UI thread); every operation and every session
// event is called there.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "meeting/common/server_address_list.h"
#include "meeting/conference/common/business/business_connection.h"
#include "meeting/conference/common/business/business_observer.h"
#include "meeting/conference/common/business/entry_answer.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"

namespace conf {

// Business command ids.
enum BusinessCommandId : uint16_t {
  kCmdEntryRequest = 576,
  kCmdEntryAnswer = 577,
  kCmdAttendeeEntered = 578,
  kCmdLeaveRequest = 579,
  kCmdLeaveAnswer = 580,
  kCmdAttendeeLeft = 581,
  kCmdKeepAlive = 582,
  kCmdKeepAliveAnswer = 583,
  kCmdApplySpeak = 590,
  kCmdApplySpeakAnswer = 591,
  kCmdControlSpeak = 592,
  kCmdControlSpeakAnswer = 593,
  kCmdSpeakChanged = 594,
};

// Handler states.
enum BusinessEntryState : int32_t {
  kEntryIdle = 0,
  kEntryEntering = 1,
  kEntryEntered = 2,
  kEntryLeaving = 3,
};

// Attendee flag bits the floor requests test.
constexpr uint32_t kFlagApplyingSpeech = 0x1;
constexpr uint32_t kFlagSpeaking = 0x2;
constexpr uint32_t kFlagKeynoteSpeaker = 0x100000;

// What the user interface fills in to enter a room.
struct EntryConfInfo {
  int64_t org_id = 0;
  int32_t conference_id = 0;
  // Non-zero: `password` is plain text and is turned into its digest.
  int32_t plain_password = 1;
  int32_t video_closed = 0;
  int32_t use_tcp = 1;
  // -1 invalid; 0 client kind 12; 2 client kind 9; else -1.
  int32_t user_type = 0;
  int32_t entry_value = 0;
  std::string server_addresses;
  std::string token;
  std::string password;
  std::string account;
  std::string nickname;
};

// The engine wrapper's callbacks the handler calls. Empty ones are skipped.
struct BusinessCallbacks {
  BusinessCallbacks();
  BusinessCallbacks(const BusinessCallbacks&);
  ~BusinessCallbacks();

  // 2: the entered room's connection was lost (error).
  std::function<void(int32_t)> on_connection_lost;
  // 3: outcome of an entry (0 entered, else the code).
  std::function<void(int32_t)> on_entry_result;
  // 4: outcome of a leave (0, or -2012 without an answer).
  std::function<void(int32_t)> on_exit_result;
  std::function<void(const ConfAttendee&)> on_attendee_entered;
  std::function<void(const std::string& account)> on_attendee_left;
  // Answer 591: result, apply.
  std::function<void(int32_t, bool)> on_apply_speak;
  // Answer 593: result.
  std::function<void(int32_t)> on_control_speak;
  // Push 594 (and 591 for the own record): account, new flag word.
  std::function<void(const std::string&, uint32_t)> on_speak_changed;
};

struct BusinessSettings {
  // 1 of the start options: an entered room survives a lost connection and
  // is entered again.
  bool auto_reconnect = false;
};

class BusinessHandler {
 public:
  BusinessHandler(BusinessConnector* connector,
                  const base::TickClock* clock,
                  const BusinessSettings& settings);
  BusinessHandler(const BusinessHandler&) = delete;
  BusinessHandler& operator=(const BusinessHandler&) = delete;
  ~BusinessHandler();

  void SetCallbacks(const BusinessCallbacks& callbacks);
  void AddObserver(BusinessObserver* observer);
  void RemoveObserver(BusinessObserver* observer);

  // 0 when the entry started (outcome through on_entry_result); -2042 bad
  // user type; -2008 not idle; -108 empty server list; -2004 a token or
  // password digest too short for the proof; -2009 no connection started.
  int32_t EntryConference(const EntryConfInfo& info);
  // 0 leave sent and `wait` (outcome through on_exit_result); -2000 left at
  // once; -2008 nothing to leave.
  int32_t ExitConference(bool wait);

  // The one-second tick.
  void OnTimer();

  // Session events.
  void OnConnect(int32_t result);
  void OnError(int32_t error);
  void OnUnrecvTimer();
  void OnKeepAliveTimer();
  // One received message. A body that does not parse is logged and
  // dropped without changing anything.
  void OnPdu(uint16_t command, const uint8_t* body, size_t length);

  // Floor requests: 0 sent, else the refusal code (nothing sent then), or
  // -2000 when the session did not take the message.
  int32_t ApplySpeak(bool apply);
  int32_t ControlAttendeeSpeak(const std::string& account, bool grant);

  bool IsEntered() const;
  int32_t entry_state() const { return entry_state_; }
  int32_t session_state() const { return session_state_; }
  const ConfAttendee& own() const { return own_; }
  // The other attendees by account.
  const std::map<std::string, ConfAttendee>& attendees() const {
    return attendees_;
  }
  // A known attendee (the own one for the own account), or null.
  const ConfAttendee* FindAttendee(const std::string& account) const;
  int32_t reconnect_times() const { return reconnect_times_; }

 private:
  // Handles one message; throws the byte stream's exception on a bad body.
  void Dispatch(uint16_t command, const uint8_t* body, size_t length);
  void HandleEntryRespond(const uint8_t* body, size_t length);
  void LoadRoom(EntryAnswerBody* answer);
  void HandleLeaveAnswer();
  void HandleAttendeeEntered(const uint8_t* body, size_t length);
  void HandleAttendeeLeft(const uint8_t* body, size_t length);
  void HandleApplySpeakAnswer(const uint8_t* body, size_t length);
  void HandleControlSpeakAnswer(const uint8_t* body, size_t length);
  void HandleSpeakChanged(const uint8_t* body, size_t length);

  bool SelectServer();
  bool ConnectAccessServer();
  int32_t SendEntryRequest();
  void CloseSession();
  void ProcressError(int32_t error);
  // Sends a request body written after the own identity; false when the
  // session did not take it.
  bool SendRequest(uint16_t command, const std::string& packet, int flags);
  void SetAttendeeFlags(const std::string& account, uint32_t flags);
  void ResetRoom();
  void Log(const std::string& line) const;

  BusinessConnector* const connector_;
  const base::TickClock* const clock_;
  const BusinessSettings settings_;
  BusinessCallbacks callbacks_;
  BusinessObserverList observers_;

  int32_t entry_state_ = kEntryIdle;
  // 0 none, 3 connecting, 6 connected, 8 entered.
  int32_t session_state_ = 0;
  int32_t connect_phase_ = 0;
  int32_t tick_count_ = -1;
  int32_t reconnect_times_ = 0;
  bool has_entry_conf_ = false;
  bool entered_once_ = false;
  bool entry_clock_armed_ = false;
  base::TimeTicks entry_attempt_start_;
  base::TimeTicks next_entry_request_ = base::TimeTicks::Max();
  base::TimeTicks leave_start_;

  std::vector<common::ServerAddressGroup> server_groups_;
  std::vector<common::ServerAddressGroup> candidate_groups_;
  std::string no_main_server_address_;
  std::string current_address_;
  int32_t current_port_ = 0;

  int32_t conference_id_ = 0;
  int32_t entry_value_ = 0;
  int32_t client_kind_ = -1;
  std::string conference_token_;
  std::string password_digest_;

  ConfAttendee own_;
  std::map<std::string, ConfAttendee> attendees_;
  EntryAnswerBody room_;

  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_HANDLER_H_
