// Entering and leaving the room: the entry record, the server list and its
// resolution, the speed test that chooses the access server (with the
// switch to TCP when reliable UDP gets nothing through), the connection,
// the entry request and the results of its answer other than success, the
// session's errors and the leave.
#include <cstring>
#include <utility>

#include "base/logging.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/entry_proof.h"
#include "net/net_errors.h"

namespace conf {

namespace {

// An entry answered "wait" more often than this ends timed out.
constexpr int32_t kMaxEntryWaits = 9;
constexpr int32_t kFirstSelectionRounds = 8;
constexpr int32_t kSelectionRounds = 5;
constexpr int32_t kSelectionSize = 100;
constexpr int32_t kClientKindUser = 12;
constexpr int32_t kClientKindOther = 9;

// The parsed list without the groups that name no host.
std::vector<common::ServerAddressGroup> ParseEntryServers(
    const std::string& text) {
  std::vector<common::ServerAddressGroup> groups =
      common::ParseServerAddressList(text, 0);
  for (auto it = groups.begin(); it != groups.end();)
    it = it->hosts.empty() ? groups.erase(it) : it + 1;
  return groups;
}

template <size_t N>
void CopyEntryText(char (&field)[N], const std::string& text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

}  // namespace

int32_t BusinessHandler::EntryConference(const EntryConfInfo& info) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (info.user_type == -1)
    return common::USER_TYPE;
  if (entry_state_ != kEntryIdle) {
    Log("EntryConference EntryConfState error.");
    return common::ENTRY_CONFERENCE_STATE;
  }
  std::vector<common::ServerAddressGroup> groups =
      ParseEntryServers(info.server_addresses);
  if (groups.empty())
    return net::ERR_ADDRESS_INVALID;
  std::string digest =
      info.plain_password ? PasswordDigest(info.password) : info.password;
  std::string proof;
  if (!ComputeEntryProof(info.token, digest, &proof)) {
    // The server cannot check a proof made of shorter texts.
    Log("EntryConference token or password too short for the proof.");
    return common::PASSWORD;
  }

  QAccessServerRunState access = shared_->GetAccessServerRunState();
  access.Mutable()->mutable_server_state()->set_address(info.server_addresses);
  shared_->SetAccessServerRunState(access);

  server_groups_ = groups;
  candidate_groups_ = std::move(groups);
  no_main_server_address_.clear();
  use_tcp_ = info.use_tcp != 0;
  entry_value_ = info.entry_value;
  conference_id_ = info.conference_id;
  conference_token_ = info.token;
  client_kind_ = info.user_type == 0   ? kClientKindUser
                 : info.user_type == 2 ? kClientKindOther
                                       : -1;
  password_digest_ = std::move(digest);

  EntryConferenceParams params;
  params.org_id = info.org_id;
  params.conf_id = static_cast<uint32_t>(info.conference_id);
  params.entry_type = info.entry_type;
  params.role = info.role;
  CopyEntryText(params.account, info.account);
  CopyEntryText(params.name, info.nickname);
  CopyEntryText(params.client_version, info.client_version);
  CopyEntryText(params.client_language, info.client_language);
  CopyEntryText(params.guid, info.guid);
  CopyEntryText(params.extensions, info.extensions);
  shared_->ApplyEntryParams(params);
  QConfAttendee own = shared_->GetOwnAttendee();
  own.Mutable()->set_video_closed(info.video_closed != 0);
  shared_->SetOwnAttendee(own);

  entry_state_ = kEntryEntering;
  shared_->SetEntered(false);
  hosts_resolved_ = false;
  first_selection_ = true;
  use_udp_ = !use_tcp_;
  if (ResolveServerHosts()) {
    if (SelectServer()) {
      Log("EntryConference address=" + info.server_addresses + " ConfId=" +
          std::to_string(info.conference_id) + " Account=" + info.account +
          " Name=" + info.nickname + " OrgId=" + std::to_string(info.org_id));
      return common::OK;
    }
    Log("EntryConference TestSpeed error.");
  }
  CancelHostResolve();
  entry_state_ = kEntryIdle;
  return common::NET;
}

bool BusinessHandler::ResolveServerHosts() {
  std::vector<std::string> hosts;
  for (const common::ServerAddressGroup& group : candidate_groups_)
    hosts.insert(hosts.end(), group.hosts.begin(), group.hosts.end());
  host_resolve_id_ = connector_->ResolveHosts(hosts);
  return host_resolve_id_ != -1;
}

void BusinessHandler::CancelHostResolve() {
  if (host_resolve_id_ != -1)
    connector_->CancelResolve(host_resolve_id_);
  host_resolve_id_ = -1;
  hosts_resolved_ = false;
}

void BusinessHandler::OnHostResolved(
    int32_t request_id,
    const std::vector<BusinessResolvedHost>& results) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (request_id != host_resolve_id_ || request_id == -1)
    return;
  std::vector<common::ServerAddressGroup> resolved;
  for (const common::ServerAddressGroup& group : candidate_groups_) {
    common::ServerAddressGroup out;
    out.port = group.port;
    out.key = group.key;
    for (const std::string& host : group.hosts) {
      for (const BusinessResolvedHost& result : results) {
        if (result.host != host)
          continue;
        if (result.error == 0) {
          out.hosts.insert(out.hosts.end(), result.addresses.begin(),
                           result.addresses.end());
        }
        break;
      }
    }
    if (!out.hosts.empty())
      resolved.push_back(std::move(out));
  }
  host_resolve_id_ = -1;
  if (resolved.empty()) {
    Log("OnHostResolved no address");
    entry_state_ = kEntryIdle;
    if (callbacks_.on_entry_result)
      callbacks_.on_entry_result(net::ERR_DNS_TIMED_OUT);
    return;
  }
  hosts_resolved_ = true;
  candidate_groups_ = std::move(resolved);
  SelectServer();
}

bool BusinessHandler::SelectServer() {
  if (!hosts_resolved_)
    return true;
  if (entry_state_ == kEntryIdle || connect_phase_ != 0)
    return false;
  std::vector<BusinessServer> candidates;
  size_t groups = 0;
  for (const common::ServerAddressGroup& group : candidate_groups_) {
    bool avoided = false;
    for (const std::string& host : group.hosts)
      avoided = avoided || host == no_main_server_address_;
    if (avoided)
      continue;
    ++groups;
    for (const std::string& host : group.hosts) {
      BusinessServer server;
      server.address = host;
      server.port = group.port & 0xFFFF;
      candidates.push_back(std::move(server));
    }
  }
  if (candidates.empty()) {
    // Every server is avoided: try them all again next time rather than
    // wait for ever.
    if (!no_main_server_address_.empty()) {
      Log("SelectServer no server besides " + no_main_server_address_);
      no_main_server_address_.clear();
    }
    return false;
  }
  if (candidates.size() == 1 && groups == 1 && !first_selection_) {
    current_server_ = candidates.front();
    connect_phase_ = 2;
    ConnectAccessServer();
    return true;
  }
  speed_test_id_ = connector_->StartSpeedTest(
      candidates, first_selection_ ? kFirstSelectionRounds : kSelectionRounds,
      kSelectionSize, use_udp_);
  if (speed_test_id_ == -1)
    return false;
  connect_phase_ = 1;
  return true;
}

void BusinessHandler::OnTestSpeed(
    int32_t test_id,
    const std::vector<BusinessTestResult>& results,
    int32_t best,
    int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const bool best_valid =
      best >= 0 && static_cast<size_t>(best) < results.size();
  if (test_id != -1 && test_id == latency_probe_id_) {
    latency_probe_id_ = -1;
    latency_ms_ = -1;
    if (error == 0 && best_valid && results[best].lost < results[best].sent) {
      latency_ms_ = static_cast<int32_t>(results[best].round_trip_ms + 0.999);
    }
    return;
  }
  if (test_id == -1 || test_id != speed_test_id_)
    return;
  speed_test_id_ = -1;
  if (connect_phase_ != 1) {
    connect_phase_ = 0;
    return;
  }
  if (error != 0 || !best_valid) {
    Log("OnTestSpeed Error " + std::to_string(error));
    connect_phase_ = 0;
    no_main_server_address_.clear();
    return;
  }
  const BusinessTestResult& chosen = results[best];
  if (first_selection_ && chosen.lost >= chosen.sent) {
    // Nothing came back over reliable UDP (or at all): the next tick
    // selects again over TCP.
    Log("OnTestSpeed every probe lost, use_udp=" + std::to_string(use_udp_));
    connect_phase_ = 0;
    use_udp_ = false;
    first_selection_ = false;
    return;
  }
  if (chosen.lost < chosen.sent || no_main_server_address_.empty()) {
    current_server_ = chosen.server;
    connect_phase_ = 2;
    ConnectAccessServer();
    return;
  }
  connect_phase_ = 0;
  no_main_server_address_.clear();
}

bool BusinessHandler::ConnectAccessServer() {
  if (connect_phase_ != 2 || session_state_ != kBusinessSessionNone)
    return false;
  if (!connector_->Connect(current_server_, use_udp_)) {
    Log("ConnectAccessServer connect error Address=" + current_server_.address);
    connector_->Close();
    if (!use_udp_)
      return false;
    // A server that answered the reliable-UDP probes is no use when no
    // reliable-UDP session can be made here: asking again each second
    // would never enter, so the same server is tried over TCP at once.
    Log("ConnectAccessServer no reliable UDP session, trying TCP");
    use_udp_ = false;
    if (!connector_->Connect(current_server_, false)) {
      Log("ConnectAccessServer connect error Address=" +
          current_server_.address);
      connector_->Close();
      return false;
    }
  }
  session_state_ = kBusinessSessionConnecting;
  reconnect_times_ = 0;
  return true;
}

void BusinessHandler::OnConnect(int32_t result) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (session_state_ != kBusinessSessionConnecting)
    return;
  if (result == 0 || result == -1) {
    if (entry_clock_armed_)
      entry_attempt_start_ = base::TimeTicks();
    session_state_ = kBusinessSessionConnected;
    SendEntryRequest();
    return;
  }
  Log("OnConnect error " + std::to_string(result));
  ProcressError(result);
  if (entry_clock_armed_ && entry_attempt_start_.is_null())
    entry_attempt_start_ = clock_->NowTicks();
}

int32_t BusinessHandler::SendEntryRequest() {
  if (session_state_ != kBusinessSessionConnected)
    return -1;
  next_entry_request_ = base::TimeTicks::Max();
  ++reconnect_times_;
  QConfAttendee own = shared_->GetOwnAttendee();
  own.Mutable()->set_lan_address(connector_->LocalAddresses());
  own.Mutable()->clear_gateway_address();
  shared_->SetOwnAttendee(own);
  std::string proof;
  ComputeEntryProof(conference_token_, password_digest_, &proof);
  BusinessBodyWriter body;
  body.I32(entry_value_)
      .I32(-1)
      .I32(client_kind_)
      .Record(own.Get())
      .I32(static_cast<int32_t>(proof.size()))
      .Raw(proof);
  if (!connector_->Send(kCmdEntryRequest, body.packet(), kSendCompressed)) {
    Log("SendEntryRequest send failed");
    ProcressError(common::FAILED);
    return common::FAILED;
  }
  return common::OK;
}

void BusinessHandler::HandleEntryRespond(const uint8_t* body, size_t length) {
  if (entry_state_ == kEntryLeaving ||
      session_state_ != kBusinessSessionConnected) {
    return;
  }
  EntryAnswerBody answer;
  std::string error;
  if (!ParseEntryAnswer(body, length, &answer, &error)) {
    Log("HandleEntryRespond bad body " + error);
    AbandonEntry(net::ERR_INVALID_RESPONSE);
    return;
  }
  const int32_t result = answer.result;
  if (result == common::OK) {
    LoadRoom(&answer);
    return;
  }
  if (result == common::RELOCATE_ROUTER_SERVER) {
    entry_clock_armed_ = true;
    RestartSelection(ParseEntryServers(answer.relocation));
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
    no_main_server_address_ = current_server_.address;
    return;
  }
  if (result == common::WAIT && reconnect_times_ <= kMaxEntryWaits) {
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
  shared_->Reset();
  if (callbacks_.on_entry_result)
    callbacks_.on_entry_result(reported);
}

void BusinessHandler::AbandonEntry(int32_t error) {
  // The server may have taken the client in before its answer broke: a
  // leave tells it otherwise. Nothing of the room is kept, so that the
  // user can enter again at once.
  BusinessBodyWriter leave;
  leave.Record(shared_->GetOwnAttendee().Get().base());
  connector_->Send(kCmdLeaveRequest, leave.packet(), 0);
  CloseSession();
  entry_clock_armed_ = false;
  entry_state_ = kEntryIdle;
  if (shared_->IsEntered()) {
    // A re-entry that broke ends the conference the modules still run.
    shared_->SetEntered(false);
    observers_.Notify([](BusinessObserver* o) { o->OnStopwork(); });
  }
  shared_->Reset();
  if (callbacks_.on_entry_result)
    callbacks_.on_entry_result(error);
}

void BusinessHandler::CloseSession() {
  if (session_state_ != kBusinessSessionNone)
    connector_->Close();
  session_state_ = kBusinessSessionNone;
  connect_phase_ = 0;
  reconnect_times_ = 0;
  next_entry_request_ = base::TimeTicks::Max();
  if (latency_probe_id_ != -1)
    connector_->CancelSpeedTest(latency_probe_id_);
  latency_probe_id_ = -1;
}

void BusinessHandler::ProcressError(int32_t error) {
  const bool avoided = !no_main_server_address_.empty();
  no_main_server_address_.clear();
  CloseSession();
  const int32_t state = entry_state_;
  const bool has_entry_conf = shared_->IsEntered();
  if (state == kEntryEntered) {
    entry_state_ = settings_.auto_reconnect ? kEntryEntering : kEntryIdle;
    if (callbacks_.on_connection_lost)
      callbacks_.on_connection_lost(error);
    observers_.Notify([](BusinessObserver* o) { o->OnConnectionLost(); });
  } else if (state == kEntryEntering) {
    if (!avoided) {
      if (!(has_entry_conf && settings_.auto_reconnect))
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
      " has_entry_conf=" + std::to_string(has_entry_conf));
}

void BusinessHandler::OnError(int32_t error) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Log("OnError " + std::to_string(error));
  if (session_state_ != kBusinessSessionNone)
    ProcressError(error);
}

void BusinessHandler::OnUnrecvTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Log("OnUnrecvTimer");
  if (session_state_ != kBusinessSessionNone)
    ProcressError(net::ERR_CONNECTION_TIMED_OUT);
}

void BusinessHandler::OnKeepAliveTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (session_state_ >= kBusinessSessionConnected)
    connector_->Send(kCmdKeepAlive, BusinessBodyWriter().packet(), 0);
}

int32_t BusinessHandler::ExitConference(bool wait) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CancelHostResolve();
  if (shared_->IsEntered()) {
    shared_->SetEntered(false);
    observers_.Notify([](BusinessObserver* o) { o->OnStopwork(); });
  }
  if (entry_state_ == kEntryIdle || entry_state_ == kEntryLeaving)
    return common::ENTRY_CONFERENCE_STATE;
  int32_t result = common::FAILED;
  if (session_state_ == kBusinessSessionEntered) {
    entry_state_ = kEntryLeaving;
    leave_start_ = clock_->NowTicks();
    BusinessBodyWriter body;
    body.Record(shared_->GetOwnAttendee().Get().base());
    const bool sent = connector_->Send(kCmdLeaveRequest, body.packet(), 0);
    if (!wait || !sent) {
      // A leave that did not go out is not waited for.
      entry_state_ = kEntryIdle;
      CloseSession();
    } else {
      result = common::OK;
    }
  } else {
    entry_state_ = kEntryIdle;
    if (connect_phase_ == 1) {
      connector_->CancelSpeedTest(speed_test_id_);
      speed_test_id_ = -1;
      connect_phase_ = 0;
    } else {
      CloseSession();
    }
  }
  entry_clock_armed_ = false;
  shared_->Reset();
  return result;
}

void BusinessHandler::HandleLeaveAnswer(const uint8_t*, size_t) {
  CloseSession();
  entry_state_ = kEntryIdle;
  if (callbacks_.on_exit_result)
    callbacks_.on_exit_result(common::OK);
}

void BusinessHandler::RestartSelection(
    std::vector<common::ServerAddressGroup> groups) {
  CloseSession();
  candidate_groups_ = std::move(groups);
  no_main_server_address_.clear();
  connect_phase_ = 0;
  hosts_resolved_ = false;
  first_selection_ = true;
  use_udp_ = !use_tcp_;
  ResolveServerHosts();
}

}  // namespace conf
