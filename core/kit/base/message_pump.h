// MessagePump: what waits for work on a message loop's thread and calls the
// loop (its Delegate) to do it.
//
// Run() keeps calling the delegate until Quit(): immediate work (DoWork),
// due delayed work (DoDelayedWork, which reports the next due time) and,
// when neither had anything, idle work (DoIdleWork); then it sleeps until
// ScheduleWork() or the next delayed time. Run may be called nested (from a
// task); each Quit ends the innermost Run.
//
// A pump driven by a host event loop (the Qt bridge) does not loop in Run:
// it overrides Attach() to enter the loop's run state once and calls the
// delegate from the host's events; see MessageLoopForUI::Attach.
#ifndef BASE_MESSAGE_PUMP_H_
#define BASE_MESSAGE_PUMP_H_

#include <memory>

#include "base/time.h"

namespace base {

enum TimerSlack {
  TIMER_SLACK_NONE,
  TIMER_SLACK_MAXIMUM,
};

class MessagePump {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;

    // Runs one immediate task; true when there may be more.
    virtual bool DoWork() = 0;
    // Runs one due delayed task; true when one ran. Always sets
    // *next_delayed_work_time to the next due time, or null when no delayed
    // task is left.
    virtual bool DoDelayedWork(TimeTicks* next_delayed_work_time) = 0;
    // Called when there was no other work; true when it did something.
    virtual bool DoIdleWork() = 0;
  };

  MessagePump();
  MessagePump(const MessagePump&) = delete;
  MessagePump& operator=(const MessagePump&) = delete;
  virtual ~MessagePump();

  virtual void Run(Delegate* delegate) = 0;
  // Ends the innermost Run once the current call into the delegate returns.
  // Called on the pump's thread.
  virtual void Quit() = 0;
  // Asks for a DoWork call soon. Any thread.
  virtual void ScheduleWork() = 0;
  // The earliest delayed task is due at `delayed_work_time`. Pump's thread.
  virtual void ScheduleDelayedWork(const TimeTicks& delayed_work_time) = 0;
  virtual void SetTimerSlack(TimerSlack timer_slack);

  // For pumps run by a host event loop: start delivering work to `delegate`
  // without a Run call. The default refuses (false).
  virtual bool Attach(Delegate* delegate);
};

// Milliseconds to wait until `delayed_work_time`, rounded up so that a wait
// never ends early: -1 for a null time (wait without limit), 0 when due,
// capped at INT_MAX.
int DelayToWaitMilliseconds(TimeTicks delayed_work_time, TimeTicks now);

}  // namespace base

#endif  // BASE_MESSAGE_PUMP_H_
