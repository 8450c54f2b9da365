// Subtitle records as the setting dialog sends them, for the subtitle
// window's tests and fuzzer.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_TESTS_SUPPORT_SUBTITLE_RECORDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_TESTS_SUPPORT_SUBTITLE_RECORDS_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/conf_records.h"

namespace conf {

// A running subtitle (state 1) in white on `background` (ARGB).
QConfSubtitle RunningSubtitle(const std::string& text,
                              uint32_t level,
                              uint32_t style,
                              int32_t speed,
                              uint32_t background = 0x80102030);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SUBTITLE_TESTS_SUPPORT_SUBTITLE_RECORDS_H_
