// Speex (libspeex): narrowband at 8000 Hz or wideband at 16000 Hz, 20 ms
// frames, several frames of one packet concatenated in one bit stream.

#ifndef CORE_JRTC_VOICE_CODECS_SPEEX_AUDIO_CODEC_H_
#define CORE_JRTC_VOICE_CODECS_SPEEX_AUDIO_CODEC_H_

#include <memory>

#include "core/jrtc/voice/codecs/audio_decoder.h"
#include "core/jrtc/voice/codecs/audio_encoder.h"

namespace jrtc {

// Mono encoder. Packets have a fixed length, and the input must hold exactly one packet's worth of
// samples, for example 320 for 20 ms at 16000 Hz.
class SpeexAudioEncoder : public AudioEncoder {
 public:
  // |frame_ms| a multiple of 20 up to 120; |quality| 0 to 10.
  static std::unique_ptr<SpeexAudioEncoder> Create(int sample_rate_hz,
                                                   int frame_ms,
                                                   int quality);
  ~SpeexAudioEncoder() override;

  int SampleRateHz() const override { return sample_rate_hz_; }
  size_t NumChannels() const override { return 1; }
  int RtpTimestampRateHz() const override { return sample_rate_hz_; }
  int FrameMs() const override { return frame_ms_; }
  bool Encode(const int16_t* pcm, std::vector<uint8_t>* payload) override;

 private:
  SpeexAudioEncoder(int sample_rate_hz, int frame_ms);

  const int sample_rate_hz_;
  const int frame_ms_;
  // The libspeex encoder, which its C interface exposes as an untyped pointer. Owned, and released
  // in the destructor.
  void* state_ = nullptr;
  // Incomplete here, so the destructor has to be defined in the .cc file, where unique_ptr can see
  // the full type.
  struct Bits;
  std::unique_ptr<Bits> bits_;
};

class SpeexAudioDecoder : public AudioDecoder {
 public:
  // Null for a rate other than 8000 or 16000.
  static std::unique_ptr<SpeexAudioDecoder> Create(int sample_rate_hz);
  ~SpeexAudioDecoder() override;

  int SampleRateHz() const override { return sample_rate_hz_; }
  size_t NumChannels() const override { return 1; }
  int RtpTimestampRateHz() const override { return sample_rate_hz_; }
  // Accepts one to six frames per packet, whatever length the sender chose. On false pcm is empty.
  bool Decode(const uint8_t* payload,
              size_t size,
              std::vector<int16_t>* pcm) override;
  bool HasPlc() const override { return true; }
  // Call it in place of Decode for a missing packet, on the same object, since it continues from
  // the speech decoded before.
  void Conceal(size_t samples_per_channel, std::vector<int16_t>* pcm) override;

 private:
  explicit SpeexAudioDecoder(int sample_rate_hz);

  const int sample_rate_hz_;
  // Samples in one 20 ms frame, asked of libspeex in Create; positive in any decoder that Create
  // returns.
  int frame_size_ = 0;
  void* state_ = nullptr;
  struct Bits;
  std::unique_ptr<Bits> bits_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_SPEEX_AUDIO_CODEC_H_
