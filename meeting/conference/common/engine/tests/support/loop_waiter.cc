/*
 * Runs the current thread's message loop until a condition holds or time runs out; the condition
 * is rechecked only after Quit or the timeout ends a pass.
 */
#include "meeting/conference/common/engine/tests/support/loop_waiter.h"

#include "base/bind.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"

namespace conf {

LoopWaiter::LoopWaiter() = default;
LoopWaiter::~LoopWaiter() = default;

bool LoopWaiter::WaitFor(const std::function<bool()>& done,
                         base::TimeDelta timeout) {
  const int wait = ++wait_count_;
  timed_out_ = false;
  base::ThreadTaskRunnerHandle::Get()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&LoopWaiter::OnTimeout, weak_factory_.GetWeakPtr(), wait),
      timeout);
  while (!done() && !timed_out_) {
    // A RunLoop runs only once, so each recheck needs a new one.
    base::RunLoop loop;
    quit_ = loop.QuitClosure();
    loop.Run();
  }
  quit_ = base::RepeatingClosure();
  return done();
}

void LoopWaiter::Quit() {
  if (quit_)
    quit_.Run();
}

void LoopWaiter::OnTimeout(int wait) {
  // An earlier wait's timeout, say 1 while the count is 2, must not end this one.
  if (wait != wait_count_)
    return;
  timed_out_ = true;
  Quit();
}

}  // namespace conf
