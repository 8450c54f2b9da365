// The played and total time of a medium as the media bars write it, and
// the slider's range for it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAY_TIME_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAY_TIME_H_

#include <cstdint>

#include <QString>

namespace conf {

// "mm:ss", or "hh:mm:ss" from one hour on, each field two digits. Hours
// are not wrapped at a day: a 25-hour recording shows "25:00:00". Negative
// values count as 0.
QString FormatPlayTime(int64_t seconds);

// Seconds as a slider value: beyond the int range they stay at its ends
// instead of wrapping into a negative count.
int ClampPlaySeconds(int64_t seconds);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAY_TIME_H_
