// Converts 16-bit interleaved PCM between sample rates (libspeexdsp's
// resampler) and channel counts (mono spread, stereo averaged). One per
// stream of frames; keeps the resampler's state between calls. Not
// thread-safe.

#ifndef CORE_JRTC_VOICE_PCM_CONVERTER_H_
#define CORE_JRTC_VOICE_PCM_CONVERTER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

struct SpeexResamplerState_;

namespace jrtc {

class PcmConverter {
 public:
  PcmConverter();
  ~PcmConverter();
  PcmConverter(const PcmConverter&) = delete;
  PcmConverter& operator=(const PcmConverter&) = delete;

  // Converts |frames| frames of |in| and appends them to |out|. A change of
  // formats restarts the resampler. False for rates outside 8 to 96 kHz or
  // channel counts other than 1 and 2.
  bool Convert(const int16_t* in,
               size_t frames,
               int in_rate,
               size_t in_channels,
               int out_rate,
               size_t out_channels,
               std::vector<int16_t>* out);

 private:
  SpeexResamplerState_* resampler_ = nullptr;
  int in_rate_ = 0;
  int out_rate_ = 0;
  size_t resampler_channels_ = 0;
  std::vector<int16_t> remixed_;
  std::vector<int16_t> resampled_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VOICE_PCM_CONVERTER_H_
