// Audio device ids and names as the audio manager lists them.

#ifndef MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_
#define MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_

#include <list>
#include <string>

namespace media {

// The system's default input or output device, whichever it is now.
inline constexpr char kDefaultDeviceId[] = "default";
// What the default output device plays, captured as an input.
inline constexpr char kLoopbackInputDeviceId[] = "loopback";
// The same; the output device's own sound is muted while it is captured.
inline constexpr char kLoopbackWithMuteDeviceId[] = "loopbackWithMute";

struct AudioDeviceName {
  std::string device_name;  // for people
  std::string unique_id;    // for MakeAudio*Stream
};
using AudioDeviceNames = std::list<AudioDeviceName>;

bool IsLoopbackDeviceId(const std::string& device_id);

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_DEVICE_DESCRIPTION_H_
