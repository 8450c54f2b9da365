// The time that a service's timers and activity stamps follow: its service
// and session timers (the handler's own, the receive time-out and the
// keep-alive), the bandwidth limiters and their drain retries, and the
// last-send and last-receive stamps that the receive time-out and the
// keep-alive check. The default clock is the system's monotonic clock with
// timers posted as delayed tasks of the service thread. A test installs a
// manual clock (manual_service_clock.h) before the engine starts, so that
// seconds of timers pass without waiting.
#ifndef CORE_AIO_SERVICE_CLOCK_H_
#define CORE_AIO_SERVICE_CLOCK_H_

#include "base/callback.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"

namespace aio {

class ServiceClock : public base::TickClock {
 public:
  ~ServiceClock() override = default;

  // Runs `task` on `runner` once `delay` has passed on this clock; a zero
  // delay posts it at once. Any thread.
  virtual void PostDelayedTask(
      const scoped_refptr<base::SingleThreadTaskRunner>& runner,
      const base::Location& from_here,
      base::OnceClosure task,
      base::TimeDelta delay) = 0;

  // The monotonic clock; process-wide, never destroyed.
  static ServiceClock* GetDefault();
};

}  // namespace aio

#endif  // CORE_AIO_SERVICE_CLOCK_H_
