// Arithmetic on a record's times, which are whatever its file says: every
// difference and every step saturates at the 64-bit range instead of
// overflowing.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_RECORD_TIMES_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_RECORD_TIMES_H_

#include <cstdint>
#include <limits>

namespace play {

// later - earlier.
inline int64_t TimeBetween(int64_t later, int64_t earlier) {
  int64_t difference = 0;
  if (!__builtin_sub_overflow(later, earlier, &difference))
    return difference;
  return later > earlier ? std::numeric_limits<int64_t>::max()
                         : std::numeric_limits<int64_t>::min();
}

// time + step.
inline int64_t TimeAfter(int64_t time, int64_t step) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(time, step, &sum))
    return sum;
  return step > 0 ? std::numeric_limits<int64_t>::max()
                  : std::numeric_limits<int64_t>::min();
}

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_RECORD_TIMES_H_
