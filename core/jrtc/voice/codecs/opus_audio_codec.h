// Opus (libopus) at 48 kHz, as RFC 7587 carries it: one Opus packet per RTP
// payload, RTP clock 48000 whatever the coded bandwidth.

#ifndef CORE_JRTC_VOICE_CODECS_OPUS_AUDIO_CODEC_H_
#define CORE_JRTC_VOICE_CODECS_OPUS_AUDIO_CODEC_H_

#include <memory>

#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/audio_encoder.h"

struct OpusEncoder;
struct OpusDecoder;

namespace jrtc {

inline constexpr int kOpusSampleRateHz = 48000;
// The longest Opus packet: 120 ms.
inline constexpr size_t kOpusMaxSamplesPerChannel = 5760;

class OpusAudioEncoder : public AudioEncoder {
 public:
  // |frame_ms| is 10, 20, 40 or 60; |channels| 1 or 2. Null when libopus
  // refuses the settings.
  static std::unique_ptr<OpusAudioEncoder> Create(size_t channels,
                                                  int frame_ms,
                                                  int bitrate_bps);
  ~OpusAudioEncoder() override;

  int SampleRateHz() const override { return kOpusSampleRateHz; }
  size_t NumChannels() const override { return channels_; }
  int RtpTimestampRateHz() const override { return kOpusSampleRateHz; }
  int FrameMs() const override { return frame_ms_; }
  bool Encode(const int16_t* pcm, std::vector<uint8_t>* payload) override;

  bool SetBitrate(int bitrate_bps);
  // In-band forward error correction for an expected loss in percent.
  bool SetPacketLossPercent(int percent);
  // Discontinuous transmission: near-empty packets in silence.
  bool SetDtx(bool on);

 private:
  OpusAudioEncoder(OpusEncoder* encoder, size_t channels, int frame_ms);

  OpusEncoder* const encoder_;
  const size_t channels_;
  const int frame_ms_;
};

class OpusAudioDecoder : public AudioDecoder {
 public:
  static std::unique_ptr<OpusAudioDecoder> Create(size_t channels);
  ~OpusAudioDecoder() override;

  int SampleRateHz() const override { return kOpusSampleRateHz; }
  size_t NumChannels() const override { return channels_; }
  int RtpTimestampRateHz() const override { return kOpusSampleRateHz; }
  bool Decode(const uint8_t* payload,
              size_t size,
              std::vector<int16_t>* pcm) override;
  bool HasPlc() const override { return true; }
  void Conceal(size_t samples_per_channel, std::vector<int16_t>* pcm) override;

 private:
  OpusAudioDecoder(OpusDecoder* decoder, size_t channels);

  OpusDecoder* const decoder_;
  const size_t channels_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_OPUS_AUDIO_CODEC_H_
