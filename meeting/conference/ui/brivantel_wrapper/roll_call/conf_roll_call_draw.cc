/*
 * Cuts 64-bit random numbers down to an index by rejection and remainder.
 */
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_draw.h"

#include <QRandomGenerator>

namespace conf {

uint64_t DrawRollCallIndex(uint64_t n) {
  if (n <= 1)
    return 0;
  // With n = 10 the top six values are redrawn.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  for (;;) {
    const uint64_t value = QRandomGenerator::system()->generate64();
    if (value < limit)
      return value % n;
  }
}

}  // namespace conf
