// The data center's log lines: the program's own tagged log file.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOG_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOG_H_

#include "core/jbase/logging_time.h"

#define CONF_LOG(severity) \
  LOGGING_TIME(::logging::severity, loggingtime::ROTATION_DAILY, "brivantel_")

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_LOG_H_
