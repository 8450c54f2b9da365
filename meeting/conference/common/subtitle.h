// Reading the room's subtitle out of the run state and the numbers its
// window and setting dialog derive from it.
#ifndef MEETING_CONFERENCE_COMMON_SUBTITLE_H_
#define MEETING_CONFERENCE_COMMON_SUBTITLE_H_

#include <cstdint>

#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/run_state_wrapper.h"

namespace conf {

// Parses the run state's `subtitles` bytes into |subtitle|; false when they
// do not parse (the caller then leaves the shown subtitle as it was). Empty
// bytes give the default message.
bool ReadRunStateSubtitle(const QConfRunState& run_state,
                          QConfSubtitle* subtitle);
// 6 x font_size points, within 24..80.
int32_t SubtitlePointSize(uint32_t font_size);
// The alpha byte of 0xAARRGGBB as a rounded-down percentage.
int32_t SubtitleAlphaPercent(uint32_t color);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_SUBTITLE_H_
