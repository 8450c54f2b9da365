// The handler object: its callbacks and observers, the one-second tick, the
// latency probe switch and the notifications that build their records from
// the shared data.
#include "meeting/conference/common/business/business_handler.h"

#include <utility>

#include "base/logging.h"
#include "meeting/common/error_codes.h"

namespace conf {

namespace {

// The abandoned relocation attempt starts over after this long.
constexpr base::TimeDelta kEntryAttemptLimit = base::TimeDelta::FromSeconds(10);
// A leave without answer ends after this long.
constexpr base::TimeDelta kLeaveLimit = base::TimeDelta::FromSeconds(5);
constexpr int32_t kLatencyProbeTicks = 5;
constexpr int32_t kFlowStatisticsTicks = 20;

}  // namespace

BusinessCallbacks::BusinessCallbacks() = default;
BusinessCallbacks::BusinessCallbacks(const BusinessCallbacks&) = default;
BusinessCallbacks& BusinessCallbacks::operator=(const BusinessCallbacks&) =
    default;
BusinessCallbacks::~BusinessCallbacks() = default;

StartworkInfo::StartworkInfo() = default;
StartworkInfo::StartworkInfo(const StartworkInfo&) = default;
StartworkInfo::~StartworkInfo() = default;

BusinessHandler::BusinessHandler(BasicConfSharedData* shared_data,
                                 BusinessConnector* connector,
                                 const base::TickClock* clock,
                                 const BusinessSettings& settings)
    : shared_(shared_data),
      connector_(connector),
      clock_(clock),
      settings_(settings) {}

BusinessHandler::~BusinessHandler() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  Stop();
}

void BusinessHandler::Stop() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  CancelHostResolve();
  if (connect_phase_ == 1 && speed_test_id_ != -1)
    connector_->CancelSpeedTest(speed_test_id_);
  speed_test_id_ = -1;
  connect_phase_ = 0;
  if (latency_probe_id_ != -1)
    connector_->CancelSpeedTest(latency_probe_id_);
  latency_probe_id_ = -1;
  CloseSession();
}

void BusinessHandler::SetCallbacks(const BusinessCallbacks& callbacks) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  callbacks_ = callbacks;
}

void BusinessHandler::AddObserver(BusinessObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Add(observer);
}

void BusinessHandler::RemoveObserver(BusinessObserver* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.Remove(observer);
}

void BusinessHandler::Log(const std::string& line) const {
  LOG(INFO) << "business_mgr " << line << " time="
            << (clock_->NowTicks() - base::TimeTicks()).InMilliseconds();
}

bool BusinessHandler::IsEntered() const {
  return entry_state_ == kEntryEntered &&
         session_state_ == kBusinessSessionEntered;
}

void BusinessHandler::OnTimer() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const base::TimeTicks now = clock_->NowTicks();
  if (entry_clock_armed_ && !entry_attempt_start_.is_null() &&
      now - entry_attempt_start_ >= kEntryAttemptLimit) {
    // The relocated server cannot be reached: start over from the list of
    // the entry. Nothing else happens in this second.
    entry_clock_armed_ = false;
    entry_attempt_start_ = base::TimeTicks();
    RestartSelection(server_groups_);
    return;
  }
  if (connect_phase_ == 2)
    ConnectAccessServer();
  else
    SelectServer();
  if (entry_state_ == kEntryLeaving && now - leave_start_ >= kLeaveLimit) {
    CloseSession();
    entry_state_ = kEntryIdle;
    if (callbacks_.on_exit_result)
      callbacks_.on_exit_result(common::OPER_TIMEOUT);
  }
  if (session_state_ == kBusinessSessionConnected &&
      now >= next_entry_request_) {
    SendEntryRequest();
  }
  ++tick_count_;
  if (tick_count_ % kLatencyProbeTicks == 0)
    RunLatencyProbe();
  if (tick_count_ % kFlowStatisticsTicks == 0 &&
      !shared_->GetStartupOptions().Get().disable_flow_statistics()) {
    SendFlowStatistics();
  }
  const int32_t tick = tick_count_;
  observers_.Notify([tick](BusinessObserver* o) { o->OnTimer(tick); });
}

void BusinessHandler::EnableLatencyProbe(bool enable) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  latency_probe_enabled_ = enable;
  if (!enable)
    latency_ms_ = -1;
  else
    RunLatencyProbe();
}

int32_t BusinessHandler::GetLatency() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return session_state_ >= kBusinessSessionConnected ? latency_ms_ : -1;
}

void BusinessHandler::RunLatencyProbe() {
  if (!latency_probe_enabled_ || session_state_ != kBusinessSessionEntered ||
      latency_probe_id_ != -1) {
    return;
  }
  latency_probe_id_ =
      connector_->StartSpeedTest({current_server_}, 1, 16, use_udp_);
  if (latency_probe_id_ == -1)
    latency_ms_ = -1;
}

StartworkInfo BusinessHandler::MakeStartworkInfo(bool with_select_type) const {
  StartworkInfo info;
  if (with_select_type) {
    const int32_t mode = static_cast<int32_t>(
        shared_->GetStartupOptions().Get().data_server_select_mode());
    info.data_server_select_type = (mode == 1 || mode == 2) ? mode : 0;
  }
  info.password_digest = password_digest_;
  info.own = shared_->GetOwnAttendee();
  info.attribute = shared_->GetAttribute();
  info.access_server_state = shared_->GetAccessServerRunState();
  return info;
}

void BusinessHandler::NotifyRightsChanged() {
  const bool allowed = shared_->HasDataOperationPermission();
  observers_.Notify(
      [allowed](BusinessObserver* o) { o->OnRightsChanged(allowed); });
}

void BusinessHandler::NotifySpeakState(const std::string& account,
                                       uint32_t state) {
  if (account == shared_->GetOwnAttendee().Get().base().account())
    shared_->OnLocalSpeakStateChanged();
  else
    shared_->OnRemoteSpeakStateChanged(account);
  const int32_t value = static_cast<int32_t>(state);
  observers_.Notify([&account, value](BusinessObserver* o) {
    o->OnSpeakStateChanged(account, value);
  });
}

}  // namespace conf
