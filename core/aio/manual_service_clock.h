// A service clock for tests: its time moves only when the test advances
// it, and the timers posted on it run then, on their own threads, in the
// order of their due times. Install it with
// IoESharedData::SetServiceClockForTesting before the engine starts; every
// service of that engine then takes its timers and stamps from it, so a
// test passes seconds of keep-alives, time-outs and rate windows without
// waiting for them.
//
// Advance is called from a thread that none of the timers' tasks waits on
// (the test's own); NowTicks and PostDelayedTask from any thread.
#ifndef CORE_AIO_MANUAL_SERVICE_CLOCK_H_
#define CORE_AIO_MANUAL_SERVICE_CLOCK_H_

#include <cstdint>
#include <vector>

#include "base/condition_variable.h"
#include "base/lock.h"
#include "core/aio/service_clock.h"

namespace aio {

class ManualServiceClock : public ServiceClock {
 public:
  // Starts at the system clock's present time.
  ManualServiceClock();
  ManualServiceClock(const ManualServiceClock&) = delete;
  ManualServiceClock& operator=(const ManualServiceClock&) = delete;
  ~ManualServiceClock() override;

  // ServiceClock:
  base::TimeTicks NowTicks() const override;
  void PostDelayedTask(
      const scoped_refptr<base::SingleThreadTaskRunner>& runner,
      const base::Location& from_here,
      base::OnceClosure task,
      base::TimeDelta delay) override;

  // Moves the time forward by `delta` through the due times of the waiting
  // tasks in turn: at each, the tasks due then are posted to their threads
  // and waited for until they ran or were dropped, so that what they arm
  // within `delta` runs in its turn too. The time then stands at the end.
  void Advance(base::TimeDelta delta);
  // Tasks waiting for their time.
  size_t waiting() const;
  // Waits until a task waits for its time; false after `timeout`.
  bool WaitForWaitingTask(base::TimeDelta timeout);

 private:
  struct Waiting {
    base::TimeTicks due;
    uint64_t order;
    scoped_refptr<base::SingleThreadTaskRunner> runner;
    base::Location from_here;
    base::OnceClosure task;
  };

  mutable base::Lock lock_;
  base::ConditionVariable posted_{&lock_};
  base::TimeTicks now_;           // guarded by lock_
  uint64_t next_order_ = 0;       // guarded by lock_
  std::vector<Waiting> waiting_;  // guarded by lock_
};

}  // namespace aio

#endif  // CORE_AIO_MANUAL_SERVICE_CLOCK_H_
