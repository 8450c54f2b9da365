// External devices: devices that owners make and register beside the
// system's own, here the audio input kind.
#ifndef CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_
#define CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_

#include <cstdint>
#include <string>

#include "core/vv/video/audio_device_info.h"
#include "core/vv/video/device_identity.h"

namespace vv {

class AudioSourceInterface;

class ExternalDevice {
 public:
  virtual uint16_t GetId() = 0;

 protected:
  ~ExternalDevice() = default;
};

class ExternalAudioDeviceInterface : public ExternalDevice {
 public:
  explicit ExternalAudioDeviceInterface(int32_t value = 0,
                                        bool plain_name = false)
      : value_(value), plain_name_(plain_name) {}
  virtual ~ExternalAudioDeviceInterface() = default;

  // 7 loopback, 8 wave file, 9 beeping.
  virtual int GetKind() = 0;
  virtual DeviceName GetDeviceName() = 0;
  virtual AudioFormat GetFormat() = 0;
  virtual AudioSourceInterface* GetAudioSource() = 0;
  // The device's encoded stream; the raw-sample devices have none.
  virtual void* GetMediaStream() { return nullptr; }
  virtual void SetVolume(double volume) = 0;
  virtual double GetVolume() = 0;

  void set_display_name(const std::string& name) { display_name_ = name; }

 protected:
  int32_t value_;
  bool plain_name_;
  std::string display_name_;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_
