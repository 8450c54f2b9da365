// vv::AudioSinkSource: a relay that repeats every buffer it is given to the
// listeners added to it. Buffers may come from any thread; the listener list
// has its own lock, held while the listeners are called.
#ifndef CORE_VV_VOICE_AUDIO_SINK_SOURCE_H_
#define CORE_VV_VOICE_AUDIO_SINK_SOURCE_H_

#include <vector>

#include "base/lock.h"
#include "core/vv/voice/audio_source_interface.h"

namespace vv {

class AudioSinkSource : public AudioSinkInterface, public AudioSourceInterface {
 public:
  AudioSinkSource();
  AudioSinkSource(const AudioSinkSource&) = delete;
  AudioSinkSource& operator=(const AudioSinkSource&) = delete;
  ~AudioSinkSource() override;

  void AddAudioSink(AudioSinkInterface* sink) override;
  void RemoveAudioSink(AudioSinkInterface* sink) override;
  void OnData(const int16_t* data,
              int frames,
              int sample_rate,
              int channels,
              int timestamp_ms) override;

 private:
  base::Lock lock_;
  std::vector<AudioSinkInterface*> sinks_;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_SINK_SOURCE_H_
