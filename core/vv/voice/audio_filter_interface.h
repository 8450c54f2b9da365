// An audio filter that the voice engine's audio path calls in place.
#ifndef CORE_VV_VOICE_AUDIO_FILTER_INTERFACE_H_
#define CORE_VV_VOICE_AUDIO_FILTER_INTERFACE_H_

#include <cstdint>

namespace vv {

class AudioFilterInterface {
 public:
  // May overwrite |samples| (interleaved, frames x channels); 0 when the
  // block was replaced, -1 when it was left as it came.
  virtual int OnData(int16_t* samples,
                     int frames,
                     int sample_rate,
                     int channels) = 0;
  virtual ~AudioFilterInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_FILTER_INTERFACE_H_
