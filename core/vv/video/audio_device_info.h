// The voice engine's audio device entries: the full one (value, identity
// word, name, format) and the short one (value, name).
#ifndef CORE_VV_VIDEO_AUDIO_DEVICE_INFO_H_
#define CORE_VV_VIDEO_AUDIO_DEVICE_INFO_H_

#include <cstdint>
#include <utility>

#include "core/vv/video/device_identity.h"

namespace vv {

struct AudioFormat {
  int32_t sample_rate = 0;
  int32_t channels = 0;
};

struct AudioDeviceInfo {
  AudioDeviceInfo() = default;
  // Kind 0, format 0 and 0.
  AudioDeviceInfo(const DeviceName& device_name, uint16_t index)
      : AudioDeviceInfo(0, device_name, index) {}
  AudioDeviceInfo(int32_t device_value,
                  const DeviceName& device_name,
                  uint16_t index)
      : value(device_value), name(device_name) {
    word.SetIndex(index);
  }

  void SetFormat(int32_t sample_rate, int32_t channels) {
    format = AudioFormat{sample_rate, channels};
  }

  int32_t value = 0;
  DeviceIdentity word;
  DeviceName name;
  AudioFormat format;
};

struct AudioDeviceEntry {
  AudioDeviceEntry() = default;
  explicit AudioDeviceEntry(const DeviceName& device_name)
      : name(device_name) {}
  AudioDeviceEntry(int32_t device_value, const DeviceName& device_name)
      : value(device_value), name(device_name) {}

  int32_t value = 0;
  DeviceName name;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_AUDIO_DEVICE_INFO_H_
