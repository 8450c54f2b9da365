// The conference client's own log: lines under the tag "brivantel_", one file
// a month. Lines name settings, devices and paths, never a password.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_LOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_LOG_H_

#include "core/jbase/logging_time.h"

#define BRIVANTEL_LOG(severity) \
  LOGGING_TIME(::logging::severity, loggingtime::ROTATION_MONTHLY, "brivantel_")

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_BRIVANTEL_LOG_H_
