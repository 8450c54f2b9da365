// What audio streams report about themselves, to whatever records it. The
// kit's streams call these on their own threads.

#ifndef MEDIA_AUDIO_AUDIO_LOG_H_
#define MEDIA_AUDIO_AUDIO_LOG_H_

#include <memory>
#include <string>

#include "media/audio/audio_parameters.h"

namespace media {

class AudioLog {
 public:
  virtual ~AudioLog() = default;
  virtual void OnCreated(const AudioParameters& params,
                         const std::string& device_id) = 0;
  virtual void OnStarted() = 0;
  virtual void OnStopped() = 0;
  virtual void OnClosed() = 0;
  virtual void OnError() = 0;
  virtual void OnSetVolume(double volume) = 0;
  virtual void OnLogMessage(const std::string& message) = 0;
};

class AudioLogFactory {
 public:
  enum AudioComponent {
    AUDIO_INPUT_CONTROLLER = 0,
    AUDIO_OUTPUT_CONTROLLER = 1,
    AUDIO_OUTPUT_STREAM = 2,
    AUDIO_COMPONENT_MAX
  };

  // Any thread.
  virtual std::unique_ptr<AudioLog> CreateAudioLog(AudioComponent component,
                                                   int component_id) = 0;

 protected:
  virtual ~AudioLogFactory() = default;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_LOG_H_
