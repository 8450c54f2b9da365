// The receiver of a voice-engine audio source's blocks.
#ifndef CORE_VV_VOICE_AUDIO_SINK_INTERFACE_H_
#define CORE_VV_VOICE_AUDIO_SINK_INTERFACE_H_

#include <cstdint>

namespace vv {

class AudioSinkInterface {
 public:
  // One block of interleaved signed 16-bit samples, valid only during the
  // call; normally 10 ms (sample_rate / 100 frames). |timestamp_ms| is the
  // capture time on the monotonic clock in milliseconds, cut to 32 bits.
  virtual void OnData(const int16_t* samples,
                      int frames,
                      int sample_rate,
                      int channels,
                      int timestamp_ms) = 0;
  virtual void OnClose() {}

 protected:
  virtual ~AudioSinkInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_SINK_INTERFACE_H_
