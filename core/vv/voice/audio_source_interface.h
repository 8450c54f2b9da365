// Every audio source of the voice engine: pushes blocks to its sinks.
#ifndef CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_
#define CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_

#include "core/vv/voice/audio_sink_interface.h"

namespace vv {

class AudioSourceInterface {
 public:
  virtual void AddAudioSink(AudioSinkInterface* sink) = 0;
  // Once this returns the source no longer calls |sink|.
  virtual void RemoveAudioSink(AudioSinkInterface* sink) = 0;

 protected:
  virtual ~AudioSourceInterface() = default;
};

}  // namespace vv

#endif  // CORE_VV_VOICE_AUDIO_SOURCE_INTERFACE_H_
