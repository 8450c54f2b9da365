// The user interface's two voice callbacks, handed to the voice module
// through conf::Voice::SetCallbacks; the module keeps copies.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_CALLBACKS_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_CALLBACKS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/callback.h"

namespace conf {

// Run when a device list changed (on the device module's thread).
using VoiceDeviceChangeCallback = base::RepeatingClosure;
// (loudest account on an evaluation, else empty; (account, level) of the
// own voice and every remote voice), on the level monitor's thread.
using VoiceLevelCallback = base::RepeatingCallback<void(
    const std::string&,
    const std::vector<std::pair<std::string, uint32_t>>&)>;

struct VoiceCallbacks {
  VoiceDeviceChangeCallback device_changed;
  VoiceLevelCallback levels;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_CALLBACKS_H_
