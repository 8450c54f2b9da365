/*
 * Creates the shared map on first use and never destroys it.
 */
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_roll_call_results.h"

namespace conf {

RollCallResults& RollCallResultMap() {
  static RollCallResults* results = new RollCallResults();
  return *results;
}

}  // namespace conf
