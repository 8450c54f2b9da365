#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_timings.h"

namespace conf {
namespace {

ConfBarTimings& Timings() {
  static ConfBarTimings timings;
  return timings;
}

}  // namespace

const ConfBarTimings& GetBarTimings() {
  return Timings();
}

void SetBarTimingsForTesting(const ConfBarTimings& timings) {
  Timings() = timings;
}

}  // namespace conf
