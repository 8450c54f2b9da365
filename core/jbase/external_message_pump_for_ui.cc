#include "core/jbase/external_message_pump_for_ui.h"

#include <cmath>
#include <limits>
#include <utility>

#include "base/histogram_macros.h"
#include "base/logging.h"

namespace base {

ExternalMessagePumpForUI::ExternalMessagePumpForUI(
    std::unique_ptr<Provider> provider)
    : provider_(std::move(provider)) {
  CHECK(provider_);
  provider_->SetHandler(this);
  work_scheduled_.exchange(0);
}

ExternalMessagePumpForUI::~ExternalMessagePumpForUI() {
  // The UI loop is going away while still attached: leave its run loop so
  // that neither the run loop nor its state outlives the loop.
  if (run_loop_) {
    run_loop_->AfterRun();
    run_loop_.reset();
  }
  delegate_ = nullptr;
}

void ExternalMessagePumpForUI::Run(Delegate* delegate) {
  (void)delegate;
}

void ExternalMessagePumpForUI::Quit() {
  if (!run_loop_)
    return;
  run_loop_->AfterRun();
  run_loop_.reset();
  delegate_ = nullptr;
}

void ExternalMessagePumpForUI::ScheduleWork() {
  if (work_scheduled_.exchange(1) != 0)
    return;  // A wake-up is already outstanding.
  if (provider_->ScheduleWork())
    return;
  // No host loop to wake (yet): the task stays queued and runs at the next
  // wake-up that is handled.
  work_scheduled_.exchange(0);
  UMA_HISTOGRAM_ENUMERATION(kProblemHistogram, PROBLEM_SCHEDULE_WORK_FAILED,
                            PROBLEM_BOUNDARY);
}

void ExternalMessagePumpForUI::ScheduleDelayedWork(
    const TimeTicks& delayed_work_time) {
  delayed_work_time_ = delayed_work_time;
  ScheduleNextDelayedWork();
}

bool ExternalMessagePumpForUI::Attach(Delegate* delegate) {
  if (run_loop_)
    return false;
  auto run_loop = std::make_unique<RunLoop>();
  if (!run_loop->BeforeRun())
    return false;
  run_loop_ = std::move(run_loop);
  delegate_ = delegate;
  return true;
}

void ExternalMessagePumpForUI::HandleWork() {
  if (!delegate_) {
    work_scheduled_.exchange(0);
    return;
  }
  // From here on a new ScheduleWork posts a new wake-up.
  work_scheduled_.exchange(0);
  for (;;) {
    // A task may quit the pump; nothing of the run state is used after that.
    bool did_work = delegate_->DoWork();
    if (!delegate_)
      return;
    TimeTicks next;
    did_work |= delegate_->DoDelayedWork(&next);
    if (!delegate_)
      return;
    if (next.is_null() && !delayed_work_time_.is_null())
      provider_->CancelDelayedWork();
    if (!did_work) {
      did_work = delegate_->DoIdleWork();
      if (!delegate_)
        return;
    }
    if (!did_work) {
      // Back to the host. The delayed task that is now the earliest may
      // have no timer (the timer that fired was stopped and work came
      // through a wake-up instead): arm it for that task.
      if (!next.is_null()) {
        delayed_work_time_ = next;
        ScheduleNextDelayedWork();
      }
      return;
    }
  }
}

void ExternalMessagePumpForUI::HandleDelayedWork() {
  provider_->CancelDelayedWork();
  if (!delegate_)
    return;
  delegate_->DoDelayedWork(&delayed_work_time_);
  if (!delegate_)
    return;
  ScheduleNextDelayedWork();
}

// static
int ExternalMessagePumpForUI::DelayMilliseconds(TimeTicks delayed_work_time,
                                                TimeTicks now) {
  if (delayed_work_time.is_null())
    return -1;
  const TimeDelta delta = delayed_work_time - now;
  if (delta.is_max())
    return std::numeric_limits<int32_t>::max();
  const double milliseconds =
      std::ceil(static_cast<double>(delta.InMicroseconds()) / 1000.0);
  if (milliseconds < 0)
    return 0;
  if (milliseconds > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int>(milliseconds);
}

void ExternalMessagePumpForUI::ScheduleNextDelayedWork() {
  if (delayed_work_time_.is_null())
    return;  // An armed timer stays armed.
  int delay = DelayMilliseconds(delayed_work_time_, TimeTicks::Now());
  if (delay == 0) {
    ScheduleWork();
    return;
  }
  delay = provider_->AdjustDelay(delay);
  if (!provider_->ScheduleDelayedWork(delay)) {
    UMA_HISTOGRAM_ENUMERATION(kProblemHistogram,
                              PROBLEM_SCHEDULE_DELAYED_WORK_FAILED,
                              PROBLEM_BOUNDARY);
  }
}

std::unique_ptr<MessagePump> CreateExternalMessagePumpForUI(
    std::unique_ptr<ExternalMessagePumpForUI::Provider> provider) {
  return std::make_unique<ExternalMessagePumpForUI>(std::move(provider));
}

}  // namespace base
