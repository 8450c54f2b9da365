#include "media/audio/audio_device_description.h"

namespace media {

bool IsLoopbackDeviceId(const std::string& device_id) {
  return device_id == kLoopbackInputDeviceId ||
         device_id == kLoopbackWithMuteDeviceId;
}

}  // namespace media
