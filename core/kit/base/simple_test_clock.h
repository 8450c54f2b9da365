// A Clock for tests: it reads what the test sets, from any thread.
#ifndef BASE_SIMPLE_TEST_CLOCK_H_
#define BASE_SIMPLE_TEST_CLOCK_H_

#include "base/clock.h"
#include "base/lock.h"

namespace base {

class SimpleTestClock : public Clock {
 public:
  SimpleTestClock();
  ~SimpleTestClock() override;

  Time Now() const override;
  void Advance(TimeDelta delta);
  void SetNow(Time now);

 private:
  mutable Lock lock_;
  Time now_;
};

}  // namespace base

#endif  // BASE_SIMPLE_TEST_CLOCK_H_
