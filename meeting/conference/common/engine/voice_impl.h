// conf::Voice over the voice module of the hub: every operation is handed
// to the operation of the same name of the module in the hub's voice slot,
// whose result it returns. No state of its own; the module is looked up
// afresh on every call.
//
// Without a voice module (before the hub starts, after it stops, or in a
// program without one) setters and starts fail with -1, stops find an
// empty slot (-2000), accounts have no remote voice (-2020) and getters
// read their neutral values; nothing reports success.
//
// User-interface thread only, the hub's thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_VOICE_IMPL_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_VOICE_IMPL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

class VoiceImpl : public Voice {
 public:
  int32_t SetCallbacks(const VoiceCallbacks& callbacks) override;
  int32_t SetAudioCodecType(int32_t codec_mode, int32_t delay_mode) override;
  int32_t GetAudioCodecType(AudioCodecType* type) override;
  bool IsAudioCodecTypeSupported(int32_t codec_mode,
                                 int32_t delay_mode) override;
  int32_t GetAudioInputDevice() override;
  int32_t GetAudioOutputDevice() override;
  std::vector<AudioDeviceInfo> GetAudioInputDevices() override;
  std::vector<AudioDeviceInfo> GetAudioOutputDevices() override;
  int32_t SetAudioInputDevice(int32_t device) override;
  int32_t SetAudioOutputDevice(int32_t device) override;
  int32_t SetAudioInputVolume(double volume) override;
  double GetAudioInputVolume() override;
  int32_t SetAudioOutputVolume(double volume) override;
  double GetAudioOutputVolume() override;
  int32_t SetAudioDeviceSwitch(bool enable) override;
  int32_t EnableEchoControl(bool enable) override;
  int32_t EnableNoiseSuppression(bool enable) override;
  int32_t EnableAutomaticGainControl(bool enable) override;
  int32_t EnableVoiceActivityDetection(bool enable) override;
  int32_t EnableComfortNoise(bool enable) override;
  bool IsEchoControlEnabled() override;
  bool IsNoiseSuppressionEnabled() override;
  bool IsAutomaticGainControlEnabled() override;
  bool IsVoiceActivityDetectionEnabled() override;
  bool IsComfortNoiseEnabled() override;
  int32_t SetToneAdjustment(int32_t first, int32_t second) override;
  int32_t EnableHighPassFilter(bool enable) override;
  bool IsHighPassFilterEnabled() override;
  int32_t SetMicrophoneMute(bool mute) override;
  int32_t SetSpeakerMute(bool mute) override;
  bool IsMicrophoneMuted() override;
  bool IsSpeakerMuted() override;
  int32_t SetVoiceOption2(bool enable) override;
  int32_t SetVoiceOption3(bool enable) override;
  int32_t SetVoiceOption4(bool enable) override;
  int32_t SetVoiceOption5(bool enable) override;
  int32_t SetVoiceOption6(bool enable) override;
  int32_t SetVoiceOption7(bool enable) override;
  int32_t SetVoiceOption16(bool enable) override;
  int32_t SetVoiceOption17(bool enable) override;
  int32_t SetVoiceOption18(bool enable) override;
  int32_t SetVoiceOption19(bool enable) override;
  int32_t SetVoiceOption20(bool enable) override;
  int32_t SetVoiceOption21(bool enable) override;
  bool GetVoiceOption2() override;
  bool GetVoiceOption3() override;
  bool GetVoiceOption4() override;
  bool GetVoiceOption5() override;
  bool GetVoiceOption6() override;
  bool GetVoiceOption7() override;
  bool GetVoiceOption16() override;
  bool GetVoiceOption17() override;
  bool GetVoiceOption18() override;
  bool GetVoiceOption19() override;
  bool GetVoiceOption20() override;
  bool GetVoiceOption21() override;
  int32_t StartLocalVoicePlayback() override;
  int32_t StopLocalVoicePlayback() override;
  int32_t OpenAudioFileSource(const std::string& file,
                              int32_t first,
                              int32_t second) override;
  int32_t CloseAudioFileSource() override;
  int32_t UseAudioFileAsMicrophone(const std::string& file,
                                   int32_t value,
                                   float volume) override;
  int32_t StopAudioFileMicrophone() override;
  int32_t StartLocalVoiceFileRecord(const std::string& file,
                                    int32_t first,
                                    int32_t second) override;
  int32_t StartRemoteVoiceFileRecord(const std::string& account,
                                     const std::string& file,
                                     int32_t first,
                                     int32_t second) override;
  int32_t StopLocalVoiceFileRecord() override;
  int32_t StopRemoteVoiceFileRecord(const std::string& account) override;
  int32_t StartMixedVoiceFileRecord(const std::string& file,
                                    int32_t first,
                                    int32_t second) override;
  int32_t StopMixedVoiceFileRecord() override;
  int32_t SetAudioIoMode(int32_t mode) override;
  int32_t GetAudioIoMode() override;
  AudioDeviceInfo GetCurrentInputDevice() override;
  AudioDeviceInfo GetCurrentOutputDevice() override;
  int32_t SelectInputDevice(const std::string& guid) override;
  int32_t SelectOutputDevice(const std::string& guid) override;

 private:
  // The voice slot's module, looked up afresh; null while the hub is not
  // started or holds no voice module.
  static Voice* Module();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_VOICE_IMPL_H_
