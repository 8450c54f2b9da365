// A voice decoder: one payload in, 16-bit interleaved PCM out, with loss
// concealment where the codec has one. A decoder belongs to one channel and
// is used from one thread at a time. Payloads come from the network: a
// decoder rejects what it cannot decode and never writes more than the
// largest frame its codec can describe.

#ifndef CORE_JRTC_VOICE_CODECS_AUDIO_DECODER_H_
#define CORE_JRTC_VOICE_CODECS_AUDIO_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {

class AudioDecoder {
 public:
  virtual ~AudioDecoder() = default;

  virtual int SampleRateHz() const = 0;
  virtual size_t NumChannels() const = 0;
  virtual int RtpTimestampRateHz() const = 0;

  // Decodes |payload| into |pcm| (replaced). False when the payload does not
  // decode; |pcm| is then empty.
  virtual bool Decode(const uint8_t* payload,
                      size_t size,
                      std::vector<int16_t>* pcm) = 0;

  // True when Conceal() makes up audio from the codec's state.
  virtual bool HasPlc() const { return false; }

  // Makes up |samples_per_channel| samples for lost audio into |pcm|
  // (replaced). Without a codec concealment, silence.
  virtual void Conceal(size_t samples_per_channel, std::vector<int16_t>* pcm) {
    pcm->assign(samples_per_channel * NumChannels(), 0);
  }
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_CODECS_AUDIO_DECODER_H_
