// Shows a start-up record in test failures as its switch line.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_TESTS_STARTUP_PARAMETERS_PRINTER_H_
#define MEETING_CONFERENCE_UI_INCLUDE_TESTS_STARTUP_PARAMETERS_PRINTER_H_

#include <ostream>

#include "meeting/conference/ui/include/startup_parameters.h"

namespace conf {

inline void PrintTo(const StartupParameters& parameters, std::ostream* os) {
  *os << "{" << parameters.BuildStartupSwitches() << "}";
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_INCLUDE_TESTS_STARTUP_PARAMETERS_PRINTER_H_
