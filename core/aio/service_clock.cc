#include "core/aio/service_clock.h"

#include <utility>

namespace aio {

namespace {

class MonotonicServiceClock : public ServiceClock {
 public:
  base::TimeTicks NowTicks() const override { return base::TimeTicks::Now(); }
  void PostDelayedTask(
      const scoped_refptr<base::SingleThreadTaskRunner>& runner,
      const base::Location& from_here,
      base::OnceClosure task,
      base::TimeDelta delay) override {
    if (runner)
      runner->PostDelayedTask(from_here, std::move(task), delay);
  }
};

}  // namespace

ServiceClock* ServiceClock::GetDefault() {
  static ServiceClock* const clock = new MonotonicServiceClock();
  return clock;
}

}  // namespace aio
