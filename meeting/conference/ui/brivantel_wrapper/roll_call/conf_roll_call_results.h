// The roll-call marks of this process: per account the name shown at the
// last mark, whether the participant was in the seat and when (microseconds
// since 1601-01-01 UTC). They outlive the dialog, so a dialog opened later
// shows them again; only "Clean up" empties them. No roll call mark leaves
// the process. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULTS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULTS_H_

#include <cstdint>
#include <map>
#include <string>

#include <QString>

namespace conf {

struct RollCallResult {
  QString name;
  bool in_the_seat = false;
  int64_t time = 0;
};

// Ordered byte by byte by account.
using RollCallResults = std::map<std::string, RollCallResult>;

RollCallResults& RollCallResultMap();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_ROLL_CALL_CONF_ROLL_CALL_RESULTS_H_
