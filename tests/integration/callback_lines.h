// The business callbacks of a headless client as the user interface would
// receive them, each printed as one line of JSON with the callback's name
// in "event" and its arguments by name, for example
//
//   {"event":"entry_result","result":0}
//   {"event":"attendees_added","accounts":["bob","carol"]}
//   {"event":"speak_changed","account":"bob","flags":2}
//
// Attendees are named by account; a failed result (or a lost connection's
// error) is named as well (error_fields.h):
//
//   {"event":"entry_result","result":-2004,"error_name":"ERR_PASSWORD",
//    "error_text":"Password error"}
//
// A callback the handler does not call is never printed.
#ifndef TESTS_INTEGRATION_CALLBACK_LINES_H_
#define TESTS_INTEGRATION_CALLBACK_LINES_H_

#include <functional>
#include <string>

#include "meeting/conference/common/business/business_handler.h"

namespace integration {

// Takes one line without its end of line.
using LineSink = std::function<void(const std::string& line)>;

// Callbacks that hand each call to `sink` as its line.
conf::BusinessCallbacks PrintingCallbacks(LineSink sink);

}  // namespace integration

#endif  // TESTS_INTEGRATION_CALLBACK_LINES_H_
