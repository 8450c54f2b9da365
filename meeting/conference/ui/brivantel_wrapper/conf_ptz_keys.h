// How the client names a camera and its presets to the camera-control
// module: a camera by its video device identity written as a decimal
// number, a preset by its number, which is also the token the settings
// keep the preset under.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PTZ_KEYS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PTZ_KEYS_H_

#include <cstdint>
#include <optional>
#include <string>

namespace conf {

std::string PtzControlKey(uint32_t device);

// The preset number a token names; none for a token that is not a whole
// decimal number of 32 bits.
std::optional<int32_t> PtzPresetNumber(const std::string& token);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_PTZ_KEYS_H_
