// The voice engine (see voice_engine.h): the channel tables, the codec
// settings, the processing, the level monitor and the devices.

#ifndef CORE_JRTC_VOICE_VOICE_ENGINE_IMPL_H_
#define CORE_JRTC_VOICE_VOICE_ENGINE_IMPL_H_

#include <map>
#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/voice/audio_codec_settings.h"
#include "core/jrtc/voice/audio_level_meter.h"
#include "core/jrtc/voice/playout_channel.h"
#include "core/jrtc/voice/send_channel.h"
#include "core/jrtc/voice/voice_devices.h"
#include "core/jrtc/voice/voice_engine.h"
#include "core/jrtc/voice/voice_level_monitor.h"
#include "core/jrtc/voice/voice_processing.h"

namespace jrtc {

// Member order matters here: the channels and the monitor hold pointers to codecs_ or meter_,
// which are declared first and so are destroyed last.
class VoiceEngineImpl : public VoiceEngine, public VoiceDevices::Client {
 public:
  explicit VoiceEngineImpl(const Options& options);
  ~VoiceEngineImpl() override;

  AudioDeviceInterface* GetDeviceInterface() override;
  AudioProcessingInterface* GetProcessingInterface() override;
  AudioCodecInterface* GetCodecInterface() override;
  AudioMonitor* GetMonitorInterface() override;
  int SetAudioDeviceActive(bool active) override;
  int SetPlayoutActive(bool active) override;

  int CreateSendChannel(int* channel, VoiceTransport* transport) override;
  int DeleteSendChannel(int channel) override;
  int SetSendInput(int channel, bool on, AudioSourceInterface* source) override;
  int CreateReceiveChannel(int* channel) override;
  int CreateMixerSourceChannel(int* channel,
                               AudioMixerSourceInterface* source) override;
  int DeleteReceiveChannel(int channel) override;
  int SetChannelVolume(int channel, float gain) override;
  int DeliverPacket(int channel, const uint8_t* data, size_t size) override;
  int SetChannelFilter(int channel, AudioFilterInterface* filter) override;
  int AddChannelSink(int channel, AudioSinkInterface* sink) override;
  int RemoveChannelSink(int channel, AudioSinkInterface* sink) override;
  int PullPlayout(int16_t* out, size_t channels) override;
  Delays GetDelays() override;
  void PushMicrophone(const int16_t* data,
                      size_t frames,
                      int sample_rate,
                      size_t channels) override;

  // VoiceDevices::Client.
  void OnCapturedFrame(int16_t* data,
                       size_t frames,
                       int sample_rate,
                       size_t channels,
                       int delay_ms) override;
  // Called by the devices for each playout buffer; same work as PullPlayout, with the count of
  // played channels dropped.
  void MixPlayout(int16_t* out,
                  size_t frames,
                  int sample_rate,
                  size_t channels) override;

 private:
  // Both lookups take lock_ themselves, so they must not be called with it held. They return null
  // for an unknown handle.
  std::shared_ptr<SendChannel> FindSend(int channel);
  std::shared_ptr<PlayoutChannel> FindPlayout(int channel);
  // Uses mix_ without a lock, so only one thread at a time may run it.
  int Mix(int16_t* out, size_t frames, int sample_rate, size_t channels);
  int NextHandle();  // under lock_

  // One set of codec settings, which every send channel is given by pointer.
  AudioCodecSettings codecs_;
  // Shared by all channels, the microphone path and the monitor, which takes the noted peaks.
  AudioLevelMeter meter_;
  // May be null; the capture and playout paths test it before use.
  std::unique_ptr<VoiceProcessing> processing_;
  std::unique_ptr<VoiceLevelMonitor> monitor_;
  std::unique_ptr<VoiceDevices> devices_;

  // Guards the handle counter and the three channel tables. It is released before calls into a
  // channel's audio, settings or shutdown.
  base::Lock lock_;
  // The next number to try, not the last one given out.
  int next_handle_ = 1;
  std::map<int, std::shared_ptr<SendChannel>> send_channels_;
  // Owns both receive and mixer-source channels; this is the table that Mix walks.
  std::map<int, std::shared_ptr<PlayoutChannel>> playout_channels_;
  // Borrowed pointers that give packet delivery the concrete type. An entry is valid only while
  // playout_channels_ has the same handle.
  std::map<int, ReceiveChannel*> receive_channels_;  // those of the above
  // Kept between calls so its storage is reused; Mix resizes and zeroes it each time.
  std::vector<int32_t> mix_;                         // playout thread
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_VOICE_ENGINE_IMPL_H_
