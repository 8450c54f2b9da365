// A record time of the sign-in and roll-call windows (microseconds since
// 1601-01-01 UTC) in local time as the translated "%1-%2-%3 %4:%5:%6":
// four-digit year, the other fields two digits. Times before 1970 or that
// the system cannot convert show all fields 0.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_RESULT_TIME_TEXT_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_RESULT_TIME_TEXT_H_

#include <cstdint>

#include <QString>

namespace conf {

QString ResultTimeText(int64_t time);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SIGN_IN_CONF_RESULT_TIME_TEXT_H_
