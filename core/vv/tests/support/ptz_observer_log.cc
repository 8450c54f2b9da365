#include "core/vv/tests/support/ptz_observer_log.h"

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"

namespace vv {

void PTZObserverLog::OnPTZOpened(PTZInterface* ptz, int32_t result) {
  Add(ptz, "opened " + std::to_string(result));
}

void PTZObserverLog::OnPTZError(PTZInterface* ptz, int32_t error) {
  Add(ptz, "error " + std::to_string(error));
}

void PTZObserverLog::OnPTZResponse(PTZInterface* ptz) {
  Add(ptz, "response");
}

const std::vector<std::string>& PTZObserverLog::WaitFor(size_t count) {
  while (events.size() < count) {
    base::RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
        FROM_HERE, run_loop.QuitClosure(), base::TimeDelta::FromSeconds(10));
    const size_t before = events.size();
    run_loop.Run();
    if (events.size() == before)
      break;
  }
  return events;
}

void PTZObserverLog::Add(PTZInterface* ptz, std::string event) {
  events.push_back(std::move(event));
  sources.push_back(ptz);
  if (quit_)
    quit_.Run();
}

}  // namespace vv
