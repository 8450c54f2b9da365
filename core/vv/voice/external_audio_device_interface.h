// External devices: devices that owners make and register beside the
// system's own, here the audio input kind (system sound, a wave file, a
// played-back participant, an encoded device stream). A device gives its
// audio either as PCM (an AudioSourceInterface) or as encoded packets (a
// MediaStreamInterface); one with neither is not usable for voice. The
// voice engine keeps plain pointers to devices and never owns them.
#ifndef CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_
#define CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_

#include <cstdint>
#include <string>

#include "core/vv/video/audio_device_info.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/external_device.h"

namespace vv {

class AudioSourceInterface;
class MediaStreamInterface;

// Told with the device id when an input starts and stops using a device.
class DeviceUsageObserver {
 public:
  virtual void OnDeviceUsageStarted(uint16_t device_id) = 0;
  virtual void OnDeviceUsageStopped(uint16_t device_id) = 0;

 protected:
  virtual ~DeviceUsageObserver() = default;
};

// A device that reports no kind counts as this one.
inline constexpr int kDefaultExternalAudioDeviceKind = 7;

class ExternalAudioDeviceInterface : public ExternalDevice {
 public:
  // `recording` marks a device that may be chosen as the recording input;
  // `usage` (may be null) hears when inputs start and stop using it.
  explicit ExternalAudioDeviceInterface(int32_t value = 0,
                                        bool plain_name = false,
                                        bool recording = true,
                                        DeviceUsageObserver* usage = nullptr)
      : value_(value),
        plain_name_(plain_name),
        recording_(recording),
        usage_(usage) {}
  virtual ~ExternalAudioDeviceInterface() = default;

  // 7 loopback, 8 wave file, 9 beeping; never 0, the system devices' kind.
  virtual int GetKind() { return kDefaultExternalAudioDeviceKind; }
  virtual DeviceName GetDeviceName() = 0;
  // Kept by the audio device module in the device's entry.
  virtual AudioFormat GetFormat() = 0;
  // Null when the device has no PCM.
  virtual AudioSourceInterface* GetAudioSource() = 0;
  // The device's encoded stream; the raw-sample devices have none.
  virtual MediaStreamInterface* GetMediaStream() { return nullptr; }
  virtual void SetVolume(double volume) = 0;
  virtual double GetVolume() = 0;

  bool IsRecordingDevice() const { return recording_; }
  // Read by the voice module when the device is added: an owner changes it
  // only while the device is not added.
  void set_recording_device(bool recording) { recording_ = recording; }
  DeviceUsageObserver* GetUsageObserver() const { return usage_; }
  void set_display_name(const std::string& name) { display_name_ = name; }

 protected:
  int32_t value_;
  bool plain_name_;
  std::string display_name_;

 private:
  bool recording_;
  DeviceUsageObserver* const usage_;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_INTERFACE_H_
