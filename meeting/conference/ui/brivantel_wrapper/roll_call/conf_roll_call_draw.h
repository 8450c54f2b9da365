// The draw of the random roll call: an index uniform in 0 .. n - 1 from
// the system's random source (64-bit values; those above the largest
// multiple of n are drawn again, so no index is favoured).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_DRAW_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_DRAW_H_

#include <cstdint>

namespace conf {

// `n` greater than 0.
uint64_t DrawRollCallIndex(uint64_t n);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_DRAW_H_
