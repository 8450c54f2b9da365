// Timers that run a task on the sequence that started them.
//
//   OneShotTimer:   runs the task once, `delay` after Start/Reset.
//   RepeatingTimer: runs it every `delay` until stopped.
//   Timer:          either, chosen at construction.
//
// Start() replaces an earlier start; Stop() cancels; destruction stops.
// Reset() restarts the wait from now with the same task. A timer task never
// runs before its delay has passed on the timer's tick clock; with an
// injected clock (tests) the posted task checks that clock and waits again
// if it has not advanced enough. Use a timer from one sequence only.
#ifndef BASE_TIMER_H_
#define BASE_TIMER_H_

#include "base/bind.h"
#include "base/callback.h"
#include "base/location.h"
#include "base/ref_counted.h"
#include "base/sequenced_task_runner.h"
#include "base/time.h"
#include "base/weak_ptr.h"

namespace base {

class TickClock;

class Timer {
 public:
  // `retain_user_task`: keep the task after it ran (so Reset can run it
  // again) and after Stop. `is_repeating`: run every delay.
  Timer(bool retain_user_task, bool is_repeating);
  Timer(bool retain_user_task, bool is_repeating, const TickClock* tick_clock);
  // A retained task and delay that Reset() starts.
  Timer(const Location& posted_from,
        TimeDelta delay,
        const RepeatingClosure& user_task,
        bool is_repeating);
  Timer(const Location& posted_from,
        TimeDelta delay,
        const RepeatingClosure& user_task,
        bool is_repeating,
        const TickClock* tick_clock);
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  virtual ~Timer();

  virtual bool IsRunning() const;
  TimeDelta GetCurrentDelay() const { return delay_; }

  // Where the task is posted; by default the starting sequence's runner.
  // Only while the timer is stopped.
  virtual void SetTaskRunner(scoped_refptr<SequencedTaskRunner> task_runner);

  virtual void Start(const Location& posted_from,
                     TimeDelta delay,
                     const RepeatingClosure& user_task);
  // Start with a method of `receiver`, which must outlive the timer's run
  // (the timer is normally a member of it).
  template <class Receiver>
  void Start(const Location& posted_from,
             TimeDelta delay,
             Receiver* receiver,
             void (Receiver::*method)()) {
    Start(posted_from, delay, BindRepeating(method, Unretained(receiver)));
  }

  virtual void Stop();
  // Restarts the delay from now with the current task (CHECK: one is set).
  virtual void Reset();

  const RepeatingClosure& user_task() const { return user_task_; }
  const TimeTicks& desired_run_time() const { return desired_run_time_; }

 protected:
  TimeTicks Now() const;
  const Location& posted_from() const { return posted_from_; }
  bool is_repeating() const { return is_repeating_; }

 private:
  void PostNewScheduledTask(TimeDelta delay);
  void AbandonScheduledTask();
  void RunScheduledTask();
  void RunUserTaskNow();
  scoped_refptr<SequencedTaskRunner> GetTaskRunner();

  scoped_refptr<SequencedTaskRunner> task_runner_;
  Location posted_from_;
  TimeDelta delay_;
  RepeatingClosure user_task_;
  // When the next run is due; null for a zero delay.
  TimeTicks desired_run_time_;
  // When the posted task will fire (it may be earlier than desired after a
  // Reset, and then waits again).
  TimeTicks scheduled_run_time_;
  bool scheduled_task_ = false;
  const bool retain_user_task_;
  const bool is_repeating_;
  const TickClock* const tick_clock_;
  bool is_running_ = false;
  WeakPtrFactory<Timer> weak_factory_{this};
};

class OneShotTimer : public Timer {
 public:
  OneShotTimer() : Timer(false, false) {}
  explicit OneShotTimer(const TickClock* tick_clock)
      : Timer(false, false, tick_clock) {}

  // Runs the pending task now and stops the timer (CHECK: running).
  void FireNow();
};

class RepeatingTimer : public Timer {
 public:
  RepeatingTimer() : Timer(true, true) {}
  explicit RepeatingTimer(const TickClock* tick_clock)
      : Timer(true, true, tick_clock) {}
};

}  // namespace base

#endif  // BASE_TIMER_H_
