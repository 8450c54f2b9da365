// The engine's devices over the kit's audio manager (PulseAudio): the
// device lists and selection of the device interface, the software volumes
// and mutes, one capture stream on the selected recording device and one
// playout stream on the selected playout device, both at 48 kHz in 10 ms
// buffers. Captured frames go to the client on the sound server's thread;
// playout asks the client for each buffer there. Any thread otherwise.

#ifndef CORE_JRTC_VOICE_VOICE_DEVICES_H_
#define CORE_JRTC_VOICE_VOICE_DEVICES_H_

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/voice/audio_device_interface.h"
#include "media/audio/audio_input_stream.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_output_stream.h"

namespace jrtc {

inline constexpr int kVoiceDeviceRate = 48000;
inline constexpr size_t kVoiceDeviceFrames = 480;

class VoiceDevices : public AudioDeviceInterface,
                     public media::AudioInputStream::AudioInputCallback,
                     public media::AudioOutputStream::AudioSourceCallback {
 public:
  class Client {
   public:
    // A captured 10 ms frame; |delay_ms| from playing to capturing.
    virtual void OnCapturedFrame(int16_t* data,
                                 size_t frames,
                                 int sample_rate,
                                 size_t channels,
                                 int delay_ms) = 0;
    // Fills |out| with the next 10 ms to play.
    virtual void MixPlayout(int16_t* out,
                            size_t frames,
                            int sample_rate,
                            size_t channels) = 0;

   protected:
    virtual ~Client() = default;
  };

  VoiceDevices(media::AudioManager* manager, Client* client);
  ~VoiceDevices() override;

  int SetRecordingActive(bool active);
  int SetPlayoutActive(bool active);
  // What the capture and the playout stream last told of their delays
  // (ms; -1 before the first captured frame).
  int capture_delay_ms() const { return capture_delay_ms_; }
  int playout_delay_ms() const { return playout_delay_ms_; }

  // AudioDeviceInterface.
  int16_t PlayoutDevices() override;
  int16_t RecordingDevices() override;
  int PlayoutDeviceName(uint16_t index, AudioDeviceNameRecord* record) override;
  int RecordingDeviceName(uint16_t index,
                          AudioDeviceNameRecord* record) override;
  int SetPlayoutDeviceByKind(int kind) override;
  int SetPlayoutDevice(uint16_t index) override;
  int SetRecordingDeviceByKind(int kind) override;
  int SetRecordingDevice(uint16_t index) override;
  int SetDeviceSwitch(bool follow_default) override;
  int SetSpeakerVolume(uint32_t volume) override;
  int SpeakerVolume(uint32_t* volume) override;
  int MaxSpeakerVolume(uint32_t* volume) override;
  int MinSpeakerVolume(uint32_t* volume) override;
  int SetMicrophoneVolume(uint32_t volume) override;
  int MicrophoneVolume(uint32_t* volume) override;
  int MaxMicrophoneVolume(uint32_t* volume) override;
  int MinMicrophoneVolume(uint32_t* volume) override;
  int SetSpeakerMute(bool on) override;
  int SpeakerMute(bool* on) override;
  int SetMicrophoneMute(bool on) override;
  int MicrophoneMute(bool* on) override;
  int SetStereoPlayout(bool on) override;
  int StereoPlayout(bool* on) override;
  int RecordingIsAvailable(bool* available) override;
  int SetStereoRecording(bool on) override;
  int StereoRecording(bool* on) override;

  // AudioInputCallback (capture thread).
  void OnData(const media::AudioBus* source,
              base::TimeTicks capture_time,
              double volume) override;
  // AudioSourceCallback (playout thread).
  int OnMoreData(base::TimeDelta delay,
                 base::TimeTicks delay_timestamp,
                 int prior_frames_skipped,
                 media::AudioBus* dest) override;
  void OnError() override;

 private:
  std::vector<media::AudioDeviceName> List(bool input);
  // The list as the last count left it, or the server's when none was
  // counted; Count() asks the server and keeps what it answered.
  std::vector<media::AudioDeviceName> Counted(bool input);
  int16_t Count(bool input);
  int Name(bool input, uint16_t index, AudioDeviceNameRecord* record);
  int Select(bool input, const std::string& device_id);
  int SetStereo(bool input, bool on);
  // The id to open and whether in stereo.
  std::string ChooseDevice(bool input, bool* stereo);
  static media::AudioParameters DeviceParams(bool stereo);
  bool OpenRecording();
  void CloseRecording();
  bool OpenPlayout();
  void ClosePlayout();

  media::AudioManager* const manager_;
  Client* const client_;

  // The lists of the last counts: the indexes a caller got with a count
  // stay those of that list while the server's devices come and go, so a
  // count and the names asked after it agree.
  base::Lock lists_lock_;
  std::optional<std::vector<media::AudioDeviceName>> counted_recording_;
  std::optional<std::vector<media::AudioDeviceName>> counted_playout_;

  // Guards the settings and the stream pointers (not the streams' work).
  base::Lock lock_;
  std::string recording_id_ = "default";
  std::string playout_id_ = "default";
  bool follow_default_ = false;
  bool recording_active_ = false;
  bool playout_active_ = false;
  bool stereo_recording_ = false;
  bool stereo_playout_ = true;
  std::unique_ptr<media::AudioInputStream> input_;
  std::unique_ptr<media::AudioOutputStream> output_;
  // Read on the audio threads.
  std::atomic<uint32_t> speaker_volume_{kMaxDeviceVolume};
  std::atomic<uint32_t> microphone_volume_{kMaxDeviceVolume};
  std::atomic<bool> speaker_mute_{false};
  std::atomic<bool> microphone_mute_{false};
  std::atomic<int> playout_delay_ms_{0};
  std::atomic<int> capture_delay_ms_{-1};
  std::vector<int16_t> capture_buffer_;  // capture thread
  std::vector<int16_t> playout_buffer_;  // playout thread
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_DEVICES_H_
