#include "core/jbase/waitable_task_runner_event.h"

#include <memory>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/task_runner.h"
#include "base/waitable_event.h"

namespace base {

namespace {

// The event is shared by the waiter and the signal task and freed by
// whichever finishes last, so a task that runs after a timed-out wait
// signals an event that is still there.
void SignalEvent(std::shared_ptr<WaitableEvent> event) {
  event->Signal();
}

// Posts a task that signals the returned event; null when the wait cannot
// work (the runner refuses tasks, or this is the runner's own thread).
std::shared_ptr<WaitableEvent> PostSignal(TaskRunner* task_runner,
                                          const Location& from_here) {
  if (task_runner->RunsTasksInCurrentSequence()) {
    LOG(ERROR) << "WaitableTaskRunnerEvent::" << from_here.function_name()
               << " on the runner's own thread";
    return nullptr;
  }
  auto event = std::make_shared<WaitableEvent>(
      WaitableEvent::ResetPolicy::AUTOMATIC,
      WaitableEvent::InitialState::NOT_SIGNALED);
  if (!task_runner->PostTask(from_here, BindOnce(&SignalEvent, event)))
    return nullptr;
  return event;
}

}  // namespace

WaitableTaskRunnerEvent::WaitableTaskRunnerEvent(TaskRunner* task_runner)
    : task_runner_(task_runner) {}

bool WaitableTaskRunnerEvent::Wait() {
  std::shared_ptr<WaitableEvent> event = PostSignal(task_runner_, FROM_HERE);
  if (!event)
    return false;
  event->Wait();
  return true;
}

bool WaitableTaskRunnerEvent::TimedWait(TimeDelta max_time) {
  std::shared_ptr<WaitableEvent> event = PostSignal(task_runner_, FROM_HERE);
  return event && event->TimedWait(max_time);
}

}  // namespace base
