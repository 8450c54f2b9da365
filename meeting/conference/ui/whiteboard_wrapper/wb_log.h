// The whiteboard window library's lines in the program's tagged log.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LOG_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LOG_H_

#include "core/jbase/logging_time.h"

#define WB_LOG(severity) \
  LOGGING_TIME(logging::severity, loggingtime::ROTATION_MONTHLY, "wb_wrapper_")

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LOG_H_
