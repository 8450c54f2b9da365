// The UI thread's message pump when a host toolkit's event loop (Qt) owns the
// thread. It never waits and its Run does nothing: posted work asks a
// Provider to wake the thread through the host's event loop, and the wake-up
// calls HandleWork, which runs the loop's immediate, due delayed and idle work
// until none is left. Delayed work is woken by a timer of the host.
//
//   MessageLoop::InitMessagePumpForUIFactory(&CreateQtPump);  // see
//   qt_supports MessageLoopForUI loop;  // Built with the factory's pump.
//   loop.Attach();          // The thread now counts as running the loop.
//   MessageLoop::ClearMessagePumpForUIFactory();
//   ... create the QApplication and run its event loop ...
//
// Wake-ups: at most one is outstanding at any time, however many threads
// post. ScheduleWork may be called from any thread; everything else runs on
// the pump's (the main) thread.
#ifndef CORE_JBASE_EXTERNAL_MESSAGE_PUMP_FOR_UI_H_
#define CORE_JBASE_EXTERNAL_MESSAGE_PUMP_FOR_UI_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "base/message_pump.h"
#include "base/run_loop.h"
#include "base/time.h"

namespace base {

// What a provider calls back on the pump's thread.
class ExternalMessageHandler {
 public:
  // Once per delivered wake-up.
  virtual void HandleWork() = 0;
  // When the delayed-work timer fires.
  virtual void HandleDelayedWork() = 0;

 protected:
  ~ExternalMessageHandler() = default;
};

class ExternalMessagePumpForUI : public MessagePump,
                                 public ExternalMessageHandler {
 public:
  // The host toolkit's side.
  class Provider {
   public:
    virtual ~Provider() = default;
    // Remembers whom to call back; the provider does not own it.
    virtual void SetHandler(ExternalMessageHandler* handler) = 0;
    // The delay to use for a timer of `milliseconds`.
    virtual int AdjustDelay(int milliseconds) = 0;
    // Arranges one later HandleWork call on the pump's thread; false when the
    // host cannot (then nothing is arranged). Any thread.
    virtual bool ScheduleWork() = 0;
    // Arranges a HandleDelayedWork call after `milliseconds`.
    virtual bool ScheduleDelayedWork(int milliseconds) = 0;
    virtual void CancelDelayedWork() = 0;
  };

  // Name and samples of the histogram that counts failed wake-up requests.
  static constexpr char kProblemHistogram[] = "Chrome.MessageLoopProblem";
  enum Problem {
    PROBLEM_SCHEDULE_WORK_FAILED = 0,
    PROBLEM_SCHEDULE_DELAYED_WORK_FAILED = 2,
    PROBLEM_BOUNDARY = 4,
  };

  explicit ExternalMessagePumpForUI(std::unique_ptr<Provider> provider);
  ~ExternalMessagePumpForUI() override;

  // MessagePump:
  // Does nothing: the host's event loop does the running.
  void Run(Delegate* delegate) override;
  void Quit() override;
  void ScheduleWork() override;
  void ScheduleDelayedWork(const TimeTicks& delayed_work_time) override;
  // Enters a run loop of `delegate` (the UI loop) without running it; true
  // when it was entered.
  bool Attach(Delegate* delegate) override;

  // ExternalMessageHandler:
  void HandleWork() override;
  void HandleDelayedWork() override;

  bool attached() const { return delegate_ != nullptr; }
  Provider* provider() const { return provider_.get(); }

  // Milliseconds until `delayed_work_time` rounded up (never early): -1 for
  // the null time, 0 when due, at most INT32_MAX.
  static int DelayMilliseconds(TimeTicks delayed_work_time, TimeTicks now);

 private:
  void ScheduleNextDelayedWork();

  const std::unique_ptr<Provider> provider_;
  TimeTicks delayed_work_time_;
  std::atomic<int32_t> work_scheduled_{0};
  // Set while attached; the run state is the delegate.
  Delegate* delegate_ = nullptr;
  std::unique_ptr<RunLoop> run_loop_;
};

// The pump over `provider`, for a UI pump factory.
std::unique_ptr<MessagePump> CreateExternalMessagePumpForUI(
    std::unique_ptr<ExternalMessagePumpForUI::Provider> provider);

}  // namespace base

#endif  // CORE_JBASE_EXTERNAL_MESSAGE_PUMP_FOR_UI_H_
