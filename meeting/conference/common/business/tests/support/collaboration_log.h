// Fills the callbacks of votes, shared files, group discussion, media
// play, playback, sign-in and server recording with ones that write one
// line per call into a log, so that tests compare what the user interface
// was told.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_COLLABORATION_LOG_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_COLLABORATION_LOG_H_

#include <string>
#include <vector>

#include "meeting/conference/common/business/business_handler.h"

namespace conf {

void LogCollaborationCallbacks(BusinessCallbacks* callbacks,
                               std::vector<std::string>* log);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_TESTS_SUPPORT_COLLABORATION_LOG_H_
