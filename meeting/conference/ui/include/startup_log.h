// The log of the start-up parameters: error and info lines under the tag
// "conf_exe_param_", one file a day. Lines name switches and paths, never
// a value that could be a secret.
#ifndef MEETING_CONFERENCE_UI_INCLUDE_STARTUP_LOG_H_
#define MEETING_CONFERENCE_UI_INCLUDE_STARTUP_LOG_H_

#include "core/jbase/logging_time.h"

#define CONF_EXE_PARAM_LOG(severity)                             \
  LOGGING_TIME(::logging::severity, loggingtime::ROTATION_DAILY, \
               "conf_exe_param_")

#endif  // MEETING_CONFERENCE_UI_INCLUDE_STARTUP_LOG_H_
