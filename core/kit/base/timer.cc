/*
 * Drives the delayed task of a timer through a sequenced task runner. Start stores the task and
 * delay and hands over to Reset, which sets the due time and either keeps the posted task or
 * replaces it. When the posted task fires, RunScheduledTask posts again if the due time is still
 * ahead, and otherwise runs the user's task. At most one posted task is live, because the old one
 * has fired or been abandoned before another is posted.
 */
#include "base/timer.h"

#include <utility>

#include "base/logging.h"
#include "base/sequenced_task_runner_handle.h"
#include "base/tick_clock.h"

namespace base {

Timer::Timer(bool retain_user_task, bool is_repeating)
    : Timer(retain_user_task, is_repeating, nullptr) {}

Timer::Timer(bool retain_user_task,
             bool is_repeating,
             const TickClock* tick_clock)
    : retain_user_task_(retain_user_task),
      is_repeating_(is_repeating),
      tick_clock_(tick_clock) {}

Timer::Timer(const Location& posted_from,
             TimeDelta delay,
             const RepeatingClosure& user_task,
             bool is_repeating)
    : Timer(posted_from, delay, user_task, is_repeating, nullptr) {}

// Nothing is posted here. The task is retained, so Stop leaves it in place for a later Reset.
Timer::Timer(const Location& posted_from,
             TimeDelta delay,
             const RepeatingClosure& user_task,
             bool is_repeating,
             const TickClock* tick_clock)
    : posted_from_(posted_from),
      delay_(delay),
      user_task_(user_task),
      retain_user_task_(true),
      is_repeating_(is_repeating),
      tick_clock_(tick_clock) {}

Timer::~Timer() {
  AbandonScheduledTask();
}

bool Timer::IsRunning() const {
  return is_running_;
}

void Timer::SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner) {
  CHECK(!is_running_) << "SetTaskRunner on a running timer";
  task_runner_ = std::move(task_runner);
}

void Timer::Start(const Location& posted_from,
                  TimeDelta delay,
                  const RepeatingClosure& user_task) {
  CHECK(user_task) << "a timer needs a task";
  posted_from_ = posted_from;
  delay_ = delay;
  user_task_ = user_task;
  // A new start never reuses a task scheduled for the old one.
  AbandonScheduledTask();
  Reset();
}

void Timer::Stop() {
  is_running_ = false;
  AbandonScheduledTask();
  if (!retain_user_task_)
    user_task_.Reset();
}

void Timer::Reset() {
  CHECK(user_task_) << "Reset on a timer without a task";
  // A zero or negative delay leaves the due time null, which makes RunScheduledTask skip its clock
  // check and run at the first firing.
  if (delay_ <= TimeDelta()) {
    AbandonScheduledTask();
    desired_run_time_ = TimeTicks();
    PostNewScheduledTask(TimeDelta());
    return;
  }
  desired_run_time_ = Now() + delay_;
  // A task that fires no later than the new time can be kept: it waits again
  // when it finds the desired time still ahead.
  if (scheduled_task_ && scheduled_run_time_ <= desired_run_time_) {
    // With a 10 s delay started at 0 s, a Reset at 4 s moves the due time to 14 s but keeps the
    // task posted for 10 s, which then waits 4 s more.
    is_running_ = true;
    return;
  }
  AbandonScheduledTask();
  PostNewScheduledTask(delay_);
}

TimeTicks Timer::Now() const {
  return tick_clock_ ? tick_clock_->NowTicks() : TimeTicks::Now();
}

scoped_refptr<SequencedTaskRunner> Timer::GetTaskRunner() {
  if (task_runner_)
    return task_runner_;
  scoped_refptr<SequencedTaskRunner> runner = SequencedTaskRunnerHandle::Get();
  CHECK(runner) << "a timer needs a task runner on the starting thread";
  return runner;
}

void Timer::PostNewScheduledTask(TimeDelta delay) {
  is_running_ = true;
  scheduled_task_ = true;
  scheduled_run_time_ = Now() + delay;
  GetTaskRunner()->PostDelayedTask(
      posted_from_,
      BindOnce(&Timer::RunScheduledTask, weak_factory_.GetWeakPtr()), delay);
}

void Timer::AbandonScheduledTask() {
  if (!scheduled_task_)
    return;
  scheduled_task_ = false;
  // The posted task holds a weak pointer; it is dropped unrun.
  weak_factory_.InvalidateWeakPtrs();
}

void Timer::RunScheduledTask() {
  scheduled_task_ = false;
  if (!is_running_)
    return;
  if (!desired_run_time_.is_null()) {
    const TimeTicks now = Now();
    if (desired_run_time_ > now) {
      // Reset moved the time (or the clock is behind): wait the rest.
      const TimeTicks desired = desired_run_time_;
      PostNewScheduledTask(desired - now);
      desired_run_time_ = desired;
      return;
    }
  }
  RunUserTaskNow();
}

void Timer::RunUserTaskNow() {
  // Copied: the task may restart, stop or delete this timer.
  RepeatingClosure task = user_task_;
  if (is_repeating_) {
    // The next run is posted before the task runs, so a Stop inside the task cancels it. The delay
    // counts from this firing: with a 10 s delay, a run due at 10 s that fires at 12 s is next due
    // at 22 s.
    desired_run_time_ = delay_ > TimeDelta() ? Now() + delay_ : TimeTicks();
    PostNewScheduledTask(delay_);
  } else {
    // Stopping before the run lets the task call Start again without having that start undone.
    Stop();
  }
  task.Run();
}

void OneShotTimer::FireNow() {
  CHECK(IsRunning()) << "FireNow on a timer that is not running";
  // Copied first because Stop clears the stored task of a one-shot timer.
  RepeatingClosure task = user_task();
  Stop();
  task.Run();
}

}  // namespace base
