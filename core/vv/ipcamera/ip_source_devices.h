// The video and the audio device of one network source. Both device bases
// ask the same kind and name questions; each side here answers for its own
// device, so one object can be both devices with different answers.
#ifndef CORE_VV_IPCAMERA_IP_SOURCE_DEVICES_H_
#define CORE_VV_IPCAMERA_IP_SOURCE_DEVICES_H_

#include <string>

#include "core/vv/video/external_video_device.h"
#include "core/vv/voice/external_audio_device_interface.h"

namespace vv {

class IPSourceVideoDevice : public ExternalVideoDeviceInterface {
 public:
  IPSourceVideoDevice() : ExternalVideoDeviceInterface(nullptr) {}
  int GetKind() final { return GetVideoKind(); }
  DeviceName GetDeviceName() final { return GetVideoDeviceName(); }
  virtual int GetVideoKind() = 0;
  virtual DeviceName GetVideoDeviceName() = 0;
  // Shown instead of the built name when not empty.
  void set_video_display_name(const std::string& name) {
    video_display_name_ = name;
  }

 protected:
  std::string video_display_name_;
};

class IPSourceAudioDevice : public ExternalAudioDeviceInterface {
 public:
  // `recording`: the voice engine may take the sound as a recording input.
  explicit IPSourceAudioDevice(bool recording)
      : ExternalAudioDeviceInterface(0, false, recording, nullptr) {}
  int GetKind() final { return GetAudioKind(); }
  DeviceName GetDeviceName() final { return GetAudioDeviceName(); }
  virtual int GetAudioKind() = 0;
  // Uses the display name (set_display_name) when not empty.
  virtual DeviceName GetAudioDeviceName() = 0;
};

}  // namespace vv

#endif  // CORE_VV_IPCAMERA_IP_SOURCE_DEVICES_H_
