// When the end of the meeting is near enough to warn about: the room's
// attribute record names its end time and, in its setting JSON, the
// warning's lead "ExpiredNotifyTime" in minutes. Both come from the server,
// so the arithmetic is done in 64 bits and refuses what does not fit.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_END_COUNT_DOWN_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_END_COUNT_DOWN_H_

#include <cstdint>
#include <optional>
#include <string>

namespace conf {

// The whole seconds left until `end_time_us` (0 once it has passed) when
// they are at most "ExpiredNotifyTime" minutes. Times are microseconds on
// the clock of base::Time's internal value. None when the setting is not a
// JSON object, its value is absent, not an integer or not above 0, the end
// is farther away, or the seconds do not fit 32 bits.
std::optional<int32_t> EndCountDownSeconds(const std::string& setting_json,
                                           uint64_t end_time_us,
                                           int64_t now_us);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_END_COUNT_DOWN_H_
