// PCM between the engine's media objects: a source hands every 10 ms buffer
// (16-bit interleaved samples, a millisecond timestamp from the monotonic
// clock) to the sinks added to it. Where a sample rate has to be derived
// from a buffer it is frames x 100.
//
// Sources call their sinks on their own threads; a sink is not called once
// RemoveAudioSink has returned.
#ifndef CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_
#define CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_

#include <cstddef>
#include <cstdint>

namespace vv {

class AudioSinkInterface {
 public:
  virtual void OnData(const int16_t* data,
                      size_t frames,
                      int sample_rate,
                      size_t channels,
                      uint32_t timestamp_ms) = 0;

 protected:
  virtual ~AudioSinkInterface() = default;
};

class AudioSourceInterface {
 public:
  // Adding a sink that is already there, or removing one that is not, does
  // nothing.
  virtual void AddAudioSink(AudioSinkInterface* sink) = 0;
  virtual void RemoveAudioSink(AudioSinkInterface* sink) = 0;

 protected:
  virtual ~AudioSourceInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_
