#include "core/jbase/fake_worker.h"

#include <optional>

#include "base/bind.h"
#include "base/default_tick_clock.h"
#include "base/location.h"
#include "base/tick_clock.h"

namespace base {

namespace {

TimeDelta AtLeastOneMillisecond(TimeDelta period) {
  const TimeDelta minimum = TimeDelta::FromMilliseconds(1);
  return period < minimum ? minimum : period;
}

}  // namespace

FakeWorker::Core::Core(scoped_refptr<SingleThreadTaskRunner> task_runner,
                       TimeDelta period,
                       const TickClock* clock)
    : task_runner_(std::move(task_runner)),
      period_(AtLeastOneMillisecond(period)),
      clock_(clock ? clock : DefaultTickClock::GetInstance()) {}

FakeWorker::Core::~Core() = default;

bool FakeWorker::Core::OnCallbackThread() const {
  return callback_thread_.load(std::memory_order_relaxed) ==
         PlatformThread::CurrentId();
}

void FakeWorker::Core::Start(RepeatingClosure callback) {
  {
    // From inside the callback this thread already holds the lock.
    std::optional<AutoLock> auto_lock;
    if (!OnCallbackThread())
      auto_lock.emplace(lock_);
    callback_ = std::move(callback);
  }
  task_runner_->PostTask(
      FROM_HERE, BindOnce(&Core::StartReading, scoped_refptr<Core>(this)));
}

void FakeWorker::Core::StartReading() {
  next_read_time_ = clock_->NowTicks();
  read_task_.Reset(BindRepeating(&Core::DoRead, Unretained(this)));
  read_task_.callback().Run();
}

void FakeWorker::Core::DoRead() {
  {
    AutoLock auto_lock(lock_);
    if (callback_) {
      // A copy, so that a Stop from inside the callback may clear the
      // member while the callback runs.
      RepeatingClosure callback = callback_;
      callback_thread_.store(PlatformThread::CurrentId(),
                             std::memory_order_relaxed);
      callback.Run();
      callback_thread_.store(kInvalidThreadId, std::memory_order_relaxed);
    }
  }

  const TimeTicks now = clock_->NowTicks();
  TimeDelta delay = next_read_time_ + period_ - now;
  if (delay < TimeDelta()) {
    // Behind: move to the next point of the grid that is still ahead.
    const int64_t period_us = period_.InMicroseconds();
    const int64_t behind_us = -delay.InMicroseconds();
    delay +=
        TimeDelta::FromMicroseconds(period_us * (behind_us / period_us + 1));
  }
  next_read_time_ = now + delay;
  // The posted task holds the core, so the cancelable closure is alive (and
  // checked on this runner) whenever a queued copy runs.
  task_runner_->PostDelayedTask(
      FROM_HERE,
      BindOnce(&Core::RunRead, scoped_refptr<Core>(this),
               read_task_.callback()),
      delay);
}

// static
void FakeWorker::Core::RunRead(scoped_refptr<Core> /*core*/,
                               RepeatingClosure read) {
  read.Run();
}

void FakeWorker::Core::Stop() {
  {
    std::optional<AutoLock> auto_lock;
    if (!OnCallbackThread())
      auto_lock.emplace(lock_);
    if (!callback_)
      return;
    callback_.Reset();
  }
  task_runner_->PostTask(
      FROM_HERE, BindOnce(&Core::CancelReading, scoped_refptr<Core>(this)));
}

void FakeWorker::Core::CancelReading() {
  read_task_.Cancel();
}

bool FakeWorker::Core::IsStopped() {
  std::optional<AutoLock> auto_lock;
  if (!OnCallbackThread())
    auto_lock.emplace(lock_);
  return callback_.is_null();
}

FakeWorker::FakeWorker(scoped_refptr<SingleThreadTaskRunner> task_runner,
                       TimeDelta period,
                       const TickClock* clock)
    : core_(MakeRefCounted<Core>(std::move(task_runner), period, clock)) {}

FakeWorker::~FakeWorker() {
  core_->Stop();
}

void FakeWorker::Start(RepeatingClosure callback) {
  core_->Start(std::move(callback));
}

void FakeWorker::Stop() {
  core_->Stop();
}

}  // namespace base
