// The voice engine's audio devices: the recording and playout devices of
// the sound server with their names and ids, which of them the engine
// uses, and their volumes. Device indexes are positions in the lists as
// the last count of that list found them (as they are at the call before
// any count), so the names asked after a count are those of the devices
// counted even while the server's devices change; kDefaultDeviceIndex names
// whatever the server's default is. Any thread; each count asks the sound
// server.

#ifndef CORE_JRTC_VOICE_AUDIO_DEVICE_INTERFACE_H_
#define CORE_JRTC_VOICE_AUDIO_DEVICE_INTERFACE_H_

#include <cstdint>

namespace jrtc {

inline constexpr uint16_t kDefaultDeviceIndex = 0xFFFE;
// Passed to the by-kind selections: the system's default device.
inline constexpr int kDefaultDeviceKind = -2;
// Software volumes run from 0 to this.
inline constexpr uint32_t kMaxDeviceVolume = 255;

// The name record the name queries fill: two NUL-terminated strings.
struct AudioDeviceNameRecord {
  char name[512];
  char id[512];
};
static_assert(sizeof(AudioDeviceNameRecord) == 1024);

class AudioDeviceInterface {
 public:
  // 0, 1: numbers of playout and recording devices.
  virtual int16_t PlayoutDevices() = 0;
  virtual int16_t RecordingDevices() = 0;
  // 2, 3: 0 on success, -1 for an index that is not listed.
  virtual int PlayoutDeviceName(uint16_t index,
                                AudioDeviceNameRecord* record) = 0;
  virtual int RecordingDeviceName(uint16_t index,
                                  AudioDeviceNameRecord* record) = 0;
  // 4 to 7: select by kind (kDefaultDeviceKind follows the system default)
  // or by index. 0 or -1.
  virtual int SetPlayoutDeviceByKind(int kind) = 0;
  virtual int SetPlayoutDevice(uint16_t index) = 0;
  virtual int SetRecordingDeviceByKind(int kind) = 0;
  virtual int SetRecordingDevice(uint16_t index) = 0;
  // 8: when the chosen device is gone as a stream opens, whether the
  // system's default takes its place (true) or nothing opens (false, the
  // start-up setting).
  virtual int SetDeviceSwitch(bool follow_default) = 0;
  // 9 to 12 and 13 to 16: playout and recording volume, current, largest,
  // smallest; 0 or -1.
  virtual int SetSpeakerVolume(uint32_t volume) = 0;
  virtual int SpeakerVolume(uint32_t* volume) = 0;
  virtual int MaxSpeakerVolume(uint32_t* volume) = 0;
  virtual int MinSpeakerVolume(uint32_t* volume) = 0;
  virtual int SetMicrophoneVolume(uint32_t volume) = 0;
  virtual int MicrophoneVolume(uint32_t* volume) = 0;
  virtual int MaxMicrophoneVolume(uint32_t* volume) = 0;
  virtual int MinMicrophoneVolume(uint32_t* volume) = 0;
  // 17, 18 (flag A): speaker mute.
  virtual int SetSpeakerMute(bool on) = 0;
  virtual int SpeakerMute(bool* on) = 0;
  // 19, 20 (flag B): microphone mute.
  virtual int SetMicrophoneMute(bool on) = 0;
  virtual int MicrophoneMute(bool* on) = 0;
  // 21, 22 (flag C): stereo playout.
  virtual int SetStereoPlayout(bool on) = 0;
  virtual int StereoPlayout(bool* on) = 0;
  // 23: whether a recording device can be opened now.
  virtual int RecordingIsAvailable(bool* available) = 0;
  // 24, 25 (flag D): stereo recording.
  virtual int SetStereoRecording(bool on) = 0;
  virtual int StereoRecording(bool* on) = 0;

 protected:
  virtual ~AudioDeviceInterface() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_AUDIO_DEVICE_INTERFACE_H_
