// One send channel: takes 10 ms frames from the engine's microphone capture
// or from a pushed source, runs the channel's filter, tells its sinks what
// it sends, encodes with the engine's send codec and hands every RTP packet
// to its transport. With voice activity detection on, frames without voice
// are not sent (a comfort-noise packet describes the silence when comfort
// noise is on). Frames arrive on the capture thread or the source's thread;
// the channel serialises them under its lock. Configuration from any thread.

#ifndef CORE_JRTC_VOICE_SEND_CHANNEL_H_
#define CORE_JRTC_VOICE_SEND_CHANNEL_H_

#include <memory>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/voice/audio_codec_settings.h"
#include "core/jrtc/voice/audio_level_meter.h"
#include "core/jrtc/voice/codecs/audio_encoder.h"
#include "core/jrtc/voice/pcm_converter.h"
#include "core/jrtc/voice/rtp_audio/audio_rtp_packetizer.h"
#include "core/jrtc/voice/voice_interfaces.h"

namespace jrtc {

class SendChannel : public AudioSinkInterface {
 public:
  SendChannel(int id,
              VoiceTransport* transport,
              const AudioCodecSettings* codecs,
              AudioLevelMeter* meter,
              uint32_t ssrc);
  ~SendChannel() override;

  // Detaches the source and the sinks and forgets the transport; returns
  // once no frame is being processed. Nothing is called afterwards.
  void Shutdown();

  SendChannel(const SendChannel&) = delete;
  SendChannel& operator=(const SendChannel&) = delete;

  // On with no source: the engine's microphone; on with a source: what it
  // pushes; off: nothing.
  void SetInput(bool on, AudioSourceInterface* source);
  bool takes_microphone() const;

  void SetFilter(AudioFilterInterface* filter);
  void AddSink(AudioSinkInterface* sink);
  void RemoveSink(AudioSinkInterface* sink);

  // A captured 10 ms frame; dropped unless the microphone is the input.
  void OnMicrophoneFrame(const int16_t* data,
                         size_t frames,
                         int sample_rate,
                         size_t channels,
                         uint32_t timestamp_ms);

  // AudioSinkInterface: pushed audio, dropped unless a source is the input.
  void OnData(const int16_t* data,
              size_t frames,
              int sample_rate,
              size_t channels,
              uint32_t timestamp_ms) override;

  int id() const { return id_; }

 private:
  void ProcessFrame(const int16_t* data,
                    size_t frames,
                    int sample_rate,
                    size_t channels,
                    uint32_t timestamp_ms);
  void EncodePending();
  void Send(uint8_t payload_type,
            const std::vector<uint8_t>& payload,
            uint32_t timestamps);

  const int id_;
  VoiceTransport* transport_;  // under lock_ once made
  const AudioCodecSettings* const codecs_;
  AudioLevelMeter* const meter_;

  mutable base::Lock lock_;
  bool input_on_ = false;
  AudioSourceInterface* source_ = nullptr;
  AudioFilterInterface* filter_ = nullptr;
  std::vector<AudioSinkInterface*> sinks_;
  // The encoder of the codec snapshot it was made for.
  SendCodecSnapshot snapshot_{};
  std::unique_ptr<AudioEncoder> encoder_;
  AudioRtpPacketizer packetizer_;
  PcmConverter converter_;
  std::vector<int16_t> frame_;    // the current frame, filtered
  std::vector<int16_t> pending_;  // converted, waiting for a full frame
  std::vector<uint8_t> payload_;
  std::vector<uint8_t> packet_;
  int silent_frames_ = 0;  // in a row, under voice activity detection
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_SEND_CHANNEL_H_
