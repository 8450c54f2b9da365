// The voice levels as the windows show them. The engine reports each level
// as the peak of the 16-bit samples since its last report (0 to 32767);
// the level bars, the sound bands and the participant rows count 0 to 9.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOICE_LEVEL_SCALE_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOICE_LEVEL_SCALE_H_

#include <cstdint>

namespace conf {

inline constexpr uint32_t kTopShownVoiceLevel = 9;

// 0 for silence, then one step for every 4096 of the peak, 9 from 32000
// (nearly full scale) on; anything above full scale is 9.
uint32_t ShownVoiceLevel(uint32_t peak);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOICE_LEVEL_SCALE_H_
