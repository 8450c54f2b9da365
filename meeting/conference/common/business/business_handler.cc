#include "meeting/conference/common/business/business_handler.h"

#include <utility>

#include "base/logging.h"
#include "core/jbase/byte_stream_exception.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/entry_proof.h"
#include "net/net_errors.h"

namespace conf {

namespace {

// An entry answered "wait" this often ends with the operation timed out.
constexpr int32_t kMaxWaitAnswers = 9;
constexpr base::TimeDelta kLeaveTimeout = base::TimeDelta::FromSeconds(5);
constexpr base::TimeDelta kEntryAttemptTimeout =
    base::TimeDelta::FromSeconds(10);

}  // namespace

BusinessCallbacks::BusinessCallbacks() = default;
BusinessCallbacks::BusinessCallbacks(const BusinessCallbacks&) = default;
BusinessCallbacks::~BusinessCallbacks() = default;

BusinessHandler::BusinessHandler(BusinessConnector* connector,
                                 const base::TickClock* clock,
                                 const BusinessSettings& settings)
    : connector_(connector), clock_(clock), settings_(settings) {}

BusinessHandler::~BusinessHandler() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (session_state_ != 0)
    connector_->Close();
}

void BusinessHandler::SetCallbacks(const BusinessCallbacks& callbacks) {
  callbacks_ = callbacks;
}

void BusinessHandler::AddObserver(BusinessObserver* observer) {
  observers_.Add(observer);
}

void BusinessHandler::RemoveObserver(BusinessObserver* observer) {
  observers_.Remove(observer);
}

void BusinessHandler::Log(const std::string& line) const {
  LOG(INFO) << "business_mgr " << line << " time="
            << (clock_->NowTicks() - base::TimeTicks()).InMilliseconds();
}

bool BusinessHandler::IsEntered() const {
  return entry_state_ == kEntryEntered && session_state_ == 8;
}

const ConfAttendee* BusinessHandler::FindAttendee(
    const std::string& account) const {
  if (account == own_.base().account())
    return &own_;
  auto it = attendees_.find(account);
  return it == attendees_.end() ? nullptr : &it->second;
}

int32_t BusinessHandler::EntryConference(const EntryConfInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (info.user_type == -1)
    return common::USER_TYPE;
  if (entry_state_ != kEntryIdle) {
    Log("EntryConference EntryConfState error.");
    return common::ENTRY_CONFERENCE_STATE;
  }
  std::vector<common::ServerAddressGroup> groups =
      common::ParseServerAddressList(info.server_addresses, 0);
  for (auto it = groups.begin(); it != groups.end();) {
    it = it->hosts.empty() ? groups.erase(it) : it + 1;
  }
  if (groups.empty())
    return net::ERR_ADDRESS_INVALID;
  std::string digest =
      info.plain_password ? PasswordDigest(info.password) : info.password;
  std::string proof;
  if (!ComputeEntryProof(info.token, digest, &proof)) {
    Log("EntryConference token or password too short for the proof.");
    return common::PASSWORD;
  }
  candidate_groups_ = groups;
  server_groups_ = std::move(groups);
  no_main_server_address_.clear();
  entry_value_ = info.entry_value;
  conference_id_ = info.conference_id;
  conference_token_ = info.token;
  client_kind_ = info.user_type == 0 ? 12 : info.user_type == 2 ? 9 : -1;
  password_digest_ = std::move(digest);
  own_.Clear();
  own_.set_name(info.nickname);
  own_.set_video_closed(info.video_closed != 0);
  own_.mutable_base()->set_account(info.account);
  own_.mutable_base()->set_conf_id(static_cast<uint32_t>(info.conference_id));
  entry_state_ = kEntryEntering;
  has_entry_conf_ = false;
  entered_once_ = false;
  if (!SelectServer()) {
    Log("EntryConference TestSpeed error.");
    entry_state_ = kEntryIdle;
    return common::NET;
  }
  Log("EntryConference address=" + info.server_addresses + " ConfId=" +
      std::to_string(info.conference_id) + " Account=" + info.account +
      " Name=" + info.nickname + " OrgId=" + std::to_string(info.org_id));
  return common::OK;
}

bool BusinessHandler::SelectServer() {
  if (entry_state_ == kEntryIdle || connect_phase_ != 0)
    return false;
  for (const common::ServerAddressGroup& group : candidate_groups_) {
    bool avoided = false;
    for (const std::string& host : group.hosts)
      avoided = avoided || host == no_main_server_address_;
    if (avoided)
      continue;
    current_address_ = group.hosts.front();
    current_port_ = group.port & 0xFFFF;
    connect_phase_ = 2;
    return ConnectAccessServer();
  }
  return false;
}

bool BusinessHandler::ConnectAccessServer() {
  if (connect_phase_ != 2 || session_state_ != 0)
    return false;
  session_state_ = 3;
  reconnect_times_ = 0;
  if (!connector_->Connect(current_address_, current_port_)) {
    Log("ConnectAccessServer connect error Address=" + current_address_);
    session_state_ = 0;
    connect_phase_ = 0;
    return false;
  }
  return true;
}

void BusinessHandler::OnConnect(int32_t result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (session_state_ != 3)
    return;
  if (result == 0 || result == -1) {
    if (entry_clock_armed_)
      entry_attempt_start_ = base::TimeTicks();
    session_state_ = 6;
    SendEntryRequest();
    return;
  }
  Log("OnConnect error " + std::to_string(result));
  ProcressError(result);
  if (entry_clock_armed_ && entry_attempt_start_.is_null())
    entry_attempt_start_ = clock_->NowTicks();
}

int32_t BusinessHandler::SendEntryRequest() {
  if (session_state_ != 6)
    return -1;
  next_entry_request_ = base::TimeTicks::Max();
  ++reconnect_times_;
  own_.set_lan_address(connector_->LocalAddresses());
  own_.clear_gateway_address();
  std::string proof;
  ComputeEntryProof(conference_token_, password_digest_, &proof);
  BusinessBodyWriter body;
  body.I32(entry_value_)
      .I32(-1)
      .I32(client_kind_)
      .Record(own_)
      .I32(static_cast<int32_t>(proof.size()))
      .Raw(proof);
  if (!SendRequest(kCmdEntryRequest, body.packet(), kSendCompressed)) {
    ProcressError(common::FAILED);
    return common::FAILED;
  }
  return common::OK;
}

bool BusinessHandler::SendRequest(uint16_t command,
                                  const std::string& packet,
                                  int flags) {
  if (!connector_->Send(command, packet, flags)) {
    Log("Send failed command=" + std::to_string(command));
    return false;
  }
  return true;
}

void BusinessHandler::CloseSession() {
  if (session_state_ != 0)
    connector_->Close();
  session_state_ = 0;
  connect_phase_ = 0;
  reconnect_times_ = 0;
  next_entry_request_ = base::TimeTicks::Max();
}

void BusinessHandler::ResetRoom() {
  attendees_.clear();
  room_ = EntryAnswerBody();
}

void BusinessHandler::ProcressError(int32_t error) {
  const bool avoided = !no_main_server_address_.empty();
  no_main_server_address_.clear();
  CloseSession();
  const int32_t state = entry_state_;
  if (state == kEntryEntered) {
    entry_state_ = settings_.auto_reconnect ? kEntryEntering : kEntryIdle;
    if (callbacks_.on_connection_lost)
      callbacks_.on_connection_lost(error);
    observers_.Notify([](BusinessObserver* o) { o->OnConnectionLost(); });
  } else if (state == kEntryEntering) {
    if (!avoided) {
      if (!(has_entry_conf_ && settings_.auto_reconnect))
        entry_state_ = kEntryIdle;
      if (callbacks_.on_entry_result)
        callbacks_.on_entry_result(error);
    }
  } else if (state == kEntryIdle) {
    if (callbacks_.on_entry_result)
      callbacks_.on_entry_result(error);
  }
  Log("ProcressError error=" + std::to_string(error) +
      " entry_state=" + std::to_string(entry_state_) +
      " has_no_main_server_address=" + std::to_string(avoided) +
      " has_entry_conf=" + std::to_string(has_entry_conf_));
}

void BusinessHandler::OnError(int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Log("OnError " + std::to_string(error));
  if (session_state_ != 0)
    ProcressError(error);
}

void BusinessHandler::OnUnrecvTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Log("OnUnrecvTimer");
  if (session_state_ != 0)
    ProcressError(net::ERR_CONNECTION_TIMED_OUT);
}

void BusinessHandler::OnKeepAliveTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (session_state_ >= 6)
    SendRequest(kCmdKeepAlive, BusinessBodyWriter().packet(), 0);
}

void BusinessHandler::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeTicks now = clock_->NowTicks();
  if (entry_clock_armed_ && !entry_attempt_start_.is_null() &&
      now - entry_attempt_start_ >= kEntryAttemptTimeout) {
    // The relocated server cannot be reached: start over from the list of
    // the entry.
    entry_clock_armed_ = false;
    entry_attempt_start_ = base::TimeTicks();
    CloseSession();
    candidate_groups_ = server_groups_;
    no_main_server_address_.clear();
    SelectServer();
    return;
  }
  if (connect_phase_ == 2)
    ConnectAccessServer();
  else
    SelectServer();
  if (entry_state_ == kEntryLeaving && now - leave_start_ >= kLeaveTimeout) {
    CloseSession();
    entry_state_ = kEntryIdle;
    if (callbacks_.on_exit_result)
      callbacks_.on_exit_result(common::OPER_TIMEOUT);
  }
  if (session_state_ == 6 && now >= next_entry_request_)
    SendEntryRequest();
  ++tick_count_;
  const int32_t tick = tick_count_;
  observers_.Notify([tick](BusinessObserver* o) { o->OnTimer(tick); });
}

int32_t BusinessHandler::ExitConference(bool wait) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (has_entry_conf_) {
    has_entry_conf_ = false;
    observers_.Notify([](BusinessObserver* o) { o->OnStopwork(); });
  }
  if (entry_state_ == kEntryIdle || entry_state_ == kEntryLeaving)
    return common::ENTRY_CONFERENCE_STATE;
  int32_t result = common::FAILED;
  if (session_state_ == 8) {
    entry_state_ = kEntryLeaving;
    leave_start_ = clock_->NowTicks();
    BusinessBodyWriter body;
    body.Record(own_.base());
    const bool sent = SendRequest(kCmdLeaveRequest, body.packet(), 0);
    if (!wait || !sent) {
      entry_state_ = kEntryIdle;
      CloseSession();
    } else {
      result = common::OK;
    }
  } else {
    entry_state_ = kEntryIdle;
    CloseSession();
  }
  ResetRoom();
  return result;
}

void BusinessHandler::OnPdu(uint16_t command,
                            const uint8_t* body,
                            size_t length) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  try {
    Dispatch(command, body, length);
  } catch (base::ByteStream::Exception* e) {
    Log("OnPdu dropped command=" + std::to_string(command) + " " +
        e->ToString());
    delete e;
  }
}

void BusinessHandler::Dispatch(uint16_t command,
                               const uint8_t* body,
                               size_t length) {
  switch (command) {
    case kCmdEntryAnswer:
      HandleEntryRespond(body, length);
      return;
    case kCmdLeaveAnswer:
      HandleLeaveAnswer();
      return;
    case kCmdKeepAliveAnswer:
      return;
    default:
      break;
  }
  // Everything else belongs to an entered room.
  if (!IsEntered() && entry_state_ != kEntryLeaving) {
    Log("OnPdu not entered command=" + std::to_string(command));
    return;
  }
  switch (command) {
    case kCmdAttendeeEntered:
      HandleAttendeeEntered(body, length);
      return;
    case kCmdAttendeeLeft:
      HandleAttendeeLeft(body, length);
      return;
    case kCmdApplySpeakAnswer:
      HandleApplySpeakAnswer(body, length);
      return;
    case kCmdControlSpeakAnswer:
      HandleControlSpeakAnswer(body, length);
      return;
    case kCmdSpeakChanged:
      HandleSpeakChanged(body, length);
      return;
    default:
      Log("OnPdu unknown command=" + std::to_string(command));
      return;
  }
}

void BusinessHandler::HandleEntryRespond(const uint8_t* body, size_t length) {
  if (entry_state_ == kEntryLeaving || session_state_ != 6)
    return;
  EntryAnswerBody answer;
  std::string error;
  if (!ParseEntryAnswer(body, length, &answer, &error)) {
    Log("HandleEntryRespond bad body " + error);
    return;
  }
  const int32_t result = answer.result;
  if (result == common::OK) {
    LoadRoom(&answer);
    return;
  }
  if (result == common::RELOCATE_ROUTER_SERVER) {
    std::vector<common::ServerAddressGroup> groups =
        common::ParseServerAddressList(answer.relocation, 0);
    for (auto it = groups.begin(); it != groups.end();) {
      it = it->hosts.empty() ? groups.erase(it) : it + 1;
    }
    CloseSession();
    if (!groups.empty())
      candidate_groups_ = std::move(groups);
    no_main_server_address_.clear();
    entry_clock_armed_ = true;
    SelectServer();
    return;
  }
  if (result == common::WAIT_ENTRY_LOCK_STATE) {
    if (callbacks_.on_entry_result)
      callbacks_.on_entry_result(result);
    return;
  }
  if (result == common::NO_MAIN_SERVER) {
    Log("HandleEntryRespondresult error "
        "result=globalerror::ERR_NO_MAIN_SERVER");
    CloseSession();
    no_main_server_address_ = current_address_;
    return;
  }
  if (result == common::WAIT && reconnect_times_ <= kMaxWaitAnswers) {
    Log("HandleEntryRespond error result=globalerror::ERR_WAIT re connect "
        "times=" +
        std::to_string(reconnect_times_));
    next_entry_request_ = clock_->NowTicks() + base::TimeDelta::FromSeconds(
                                                   2 * reconnect_times_ + 2);
    if (reconnect_times_ == 1 && callbacks_.on_entry_result)
      callbacks_.on_entry_result(result);
    return;
  }
  const int32_t reported =
      result == common::WAIT ? common::OPER_TIMEOUT : result;
  Log("HandleEntryRespondresult error result=" + std::to_string(reported));
  CloseSession();
  if (entry_state_ != kEntryEntered)
    entry_state_ = kEntryIdle;
  ResetRoom();
  if (callbacks_.on_entry_result)
    callbacks_.on_entry_result(reported);
}

void BusinessHandler::LoadRoom(EntryAnswerBody* answer) {
  const bool reentry = entered_once_;
  // The server's record of the own attendee; the name and addresses the
  // entry gave stay where the server left them empty.
  ConfAttendee own = std::move(answer->own);
  if (own.name().empty())
    own.set_name(own_.name());
  if (own.lan_address().empty())
    own.set_lan_address(own_.lan_address());
  if (own.base().account().empty())
    own.mutable_base()->set_account(own_.base().account());
  own_ = std::move(own);
  attendees_.clear();
  for (ConfAttendee& attendee : answer->attendees) {
    const std::string account = attendee.base().account();
    attendees_[account] = std::move(attendee);
  }
  answer->attendees.clear();
  room_ = std::move(*answer);
  entry_state_ = kEntryEntered;
  session_state_ = 8;
  has_entry_conf_ = true;
  entered_once_ = true;
  entry_clock_armed_ = false;
  Log("HandleEntryRespond entered attendees=" +
      std::to_string(attendees_.size()));
  if (callbacks_.on_entry_result)
    callbacks_.on_entry_result(common::OK);
  observers_.Notify(
      [reentry](BusinessObserver* o) { o->OnStartwork(reentry); });
}

void BusinessHandler::HandleLeaveAnswer() {
  if (entry_state_ != kEntryLeaving)
    return;
  CloseSession();
  entry_state_ = kEntryIdle;
  if (callbacks_.on_exit_result)
    callbacks_.on_exit_result(common::OK);
}

void BusinessHandler::HandleAttendeeEntered(const uint8_t* body,
                                            size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendee attendee;
  reader.Record(&attendee);
  const std::string account = attendee.base().account();
  if (account.empty() || account == own_.base().account())
    return;
  attendees_[account] = attendee;
  if (callbacks_.on_attendee_entered)
    callbacks_.on_attendee_entered(attendee);
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnAttendeeEntered(account); });
}

void BusinessHandler::HandleAttendeeLeft(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase base;
  reader.Record(&base);
  ConfRunState run_state;
  reader.Record(&run_state);
  const std::string account = base.account();
  if (attendees_.erase(account) == 0)
    return;
  room_.run_state = run_state;
  if (callbacks_.on_attendee_left)
    callbacks_.on_attendee_left(account);
  observers_.Notify(
      [&account](BusinessObserver* o) { o->OnAttendeeLeft(account); });
}

void BusinessHandler::SetAttendeeFlags(const std::string& account,
                                       uint32_t flags) {
  ConfAttendee* attendee = nullptr;
  if (account == own_.base().account()) {
    attendee = &own_;
  } else {
    auto it = attendees_.find(account);
    if (it != attendees_.end())
      attendee = &it->second;
  }
  if (!attendee)
    return;
  attendee->set_flags(flags);
  if (callbacks_.on_speak_changed)
    callbacks_.on_speak_changed(account, flags);
}

void BusinessHandler::HandleApplySpeakAnswer(const uint8_t* body,
                                             size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  const bool apply = reader.Bool();
  if (result == common::OK) {
    ConfAttendeeBase base;
    reader.Record(&base);
    const uint32_t flags = reader.U32();
    SetAttendeeFlags(own_.base().account(), flags);
  }
  if (callbacks_.on_apply_speak)
    callbacks_.on_apply_speak(result, apply);
}

void BusinessHandler::HandleControlSpeakAnswer(const uint8_t* body,
                                               size_t length) {
  BusinessBodyReader reader(body, length);
  const int32_t result = reader.I32();
  if (callbacks_.on_control_speak)
    callbacks_.on_control_speak(result);
}

void BusinessHandler::HandleSpeakChanged(const uint8_t* body, size_t length) {
  BusinessBodyReader reader(body, length);
  ConfAttendeeBase base;
  reader.Record(&base);
  const uint32_t flags = reader.U32();
  reader.Bool();
  SetAttendeeFlags(base.account(), flags);
}

int32_t BusinessHandler::ApplySpeak(bool apply) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool holds =
      (own_.flags() & (kFlagApplyingSpeech | kFlagSpeaking)) != 0;
  if (apply == holds)
    return common::SPEAK_STATE;
  if (!IsEntered())
    return common::ENTRY_CONFERENCE_STATE;
  BusinessBodyWriter body;
  body.Record(own_.base()).Bool(apply);
  return SendRequest(kCmdApplySpeak, body.packet(), 0) ? common::OK
                                                       : common::FAILED;
}

int32_t BusinessHandler::ControlAttendeeSpeak(const std::string& account,
                                              bool grant) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const uint32_t role = own_.role();
  const bool privileged = (role != 0 && role != 1 && role != 6) ||
                          (own_.flags() & kFlagKeynoteSpeaker) != 0;
  if (!privileged)
    return common::ADMIN_PRIVILEGE;
  const ConfAttendee* target = FindAttendee(account);
  if (!target)
    return common::USER_NO_EXIST;
  const uint32_t flags = target->flags();
  if (grant ? (flags & kFlagSpeaking) != 0
            : (flags & (kFlagApplyingSpeech | kFlagSpeaking)) == 0) {
    return common::SPEAK_STATE;
  }
  if (!IsEntered())
    return common::ENTRY_CONFERENCE_STATE;
  BusinessBodyWriter body;
  body.Record(own_.base()).Record(target->base()).Bool(grant);
  return SendRequest(kCmdControlSpeak, body.packet(), 0) ? common::OK
                                                         : common::FAILED;
}

}  // namespace conf
