// vv::ExternalAudioDeviceInterface: an audio input that is not one of the
// system's microphones (a wave file, a played-back participant, an encoded
// device stream), as the voice engine uses it. It gives its audio either as
// PCM (an AudioSourceInterface) or as encoded packets (a
// MediaStreamInterface); one with neither is not usable for voice. The voice
// engine keeps plain pointers to devices and never owns them.
#ifndef CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_H_
#define CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_H_

#include <cstdint>
#include <string>

#include "core/vv/video/device_identity.h"
#include "core/vv/voice/audio_source_interface.h"
#include "core/vv/voice/media_stream_interface.h"

namespace vv {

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

class ExternalAudioDeviceInterface {
 public:
  virtual uint16_t GetDeviceId() const = 0;
  // Never 0 for a usable device: 0 is the system devices' kind.
  virtual int GetDeviceKind() const { return kDefaultExternalAudioDeviceKind; }
  virtual DeviceName GetDeviceName() const = 0;
  // Kept by the audio device module in the device's entry.
  virtual int32_t GetValue(int index) const = 0;
  // Whether the device may be chosen as the recording input.
  virtual bool IsRecordingDevice() const = 0;
  // Null when the device has no PCM, or no encoded stream.
  virtual AudioSourceInterface* GetAudioSource() = 0;
  virtual MediaStreamInterface* GetMediaStream() = 0;
  // May be null.
  virtual DeviceUsageObserver* GetUsageObserver() const = 0;

 protected:
  virtual ~ExternalAudioDeviceInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_EXTERNAL_AUDIO_DEVICE_H_
