// The pump of a TYPE_DEFAULT loop (and of TYPE_UI when no UI pump factory is
// installed): sleeps on an automatic-reset event. Any number of ScheduleWork
// calls leave at most one wake-up pending, and only the first after the pump
// woke touches the event.
#ifndef BASE_MESSAGE_PUMP_DEFAULT_H_
#define BASE_MESSAGE_PUMP_DEFAULT_H_

#include <atomic>

#include "base/message_pump.h"
#include "base/waitable_event.h"

namespace base {

class MessagePumpDefault : public MessagePump {
 public:
  MessagePumpDefault();
  ~MessagePumpDefault() override;

  void Run(Delegate* delegate) override;
  void Quit() override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;

 private:
  // False once Quit ends the innermost Run.
  bool keep_running_ = true;
  // Set by ScheduleWork, cleared when the pump looks for work again.
  std::atomic<bool> work_scheduled_{false};
  WaitableEvent event_;
  TimeTicks delayed_work_time_;
};

}  // namespace base

#endif  // BASE_MESSAGE_PUMP_DEFAULT_H_
