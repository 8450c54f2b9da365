// ss::RemoteInputBudget: how much remote-control input may be played, as
// much as a fast hand gives: up to kBurst input events at once, refilled
// at kPerSecond events a second on the owner's clock. A record that would
// go beyond is dropped whole and counted, so that a flood of records plays
// a bounded number of events however many arrive. Not thread-safe: its
// owner guards it.
#ifndef MEETING_SCREENSHARE_CORE_REMOTE_INPUT_BUDGET_H_
#define MEETING_SCREENSHARE_CORE_REMOTE_INPUT_BUDGET_H_

#include <cstdint>

#include "base/time.h"

namespace ss {

class RemoteInputBudget {
 public:
  // A mouse moved smoothly and typing at speed stay well below.
  static constexpr int kPerSecond = 250;
  static constexpr int kBurst = 250;

  RemoteInputBudget();

  // Whether a record that plays `events` input events (remote_input.h) may
  // be played at `now`; if so they are taken from the budget, else the
  // record is counted as dropped. A record of no events always may.
  bool TryTake(int events, base::TimeTicks now);
  // Records refused so far.
  uint64_t dropped() const { return dropped_; }

 private:
  // In events times kMicrosecondsPerSecond, so that the refill is exact.
  int64_t available_;
  bool started_ = false;
  base::TimeTicks last_refill_;
  uint64_t dropped_ = 0;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_REMOTE_INPUT_BUDGET_H_
