// Asynchronous questions about the audio devices, answered from the audio
// manager's thread (which may wait for the sound server). Answers are run on
// the asking sequence when it has a task runner, else on the audio thread.
// The process's audio manager must outlive the answers.

#ifndef MEDIA_AUDIO_AUDIO_SYSTEM_H_
#define MEDIA_AUDIO_AUDIO_SYSTEM_H_

#include <memory>
#include <optional>
#include <string>

#include "base/callback.h"
#include "media/audio/audio_device_description.h"
#include "media/audio/audio_manager.h"
#include "media/audio/audio_parameters.h"

namespace media {

class AudioSystem {
 public:
  // Nothing when the device cannot be used.
  using OnAudioParamsCallback =
      base::OnceCallback<void(const std::optional<AudioParameters>&)>;
  using OnDeviceNamesCallback = base::OnceCallback<void(AudioDeviceNames)>;

  // Over the process's audio manager; null when there is none.
  static std::unique_ptr<AudioSystem> CreateInstance();
  explicit AudioSystem(AudioManager* audio_manager);
  ~AudioSystem();

  void GetInputStreamParameters(const std::string& device_id,
                                OnAudioParamsCallback callback);
  void GetOutputStreamParameters(const std::string& device_id,
                                 OnAudioParamsCallback callback);
  void GetDeviceNames(bool for_input, OnDeviceNamesCallback callback);

 private:
  void GetStreamParameters(bool input,
                           const std::string& device_id,
                           OnAudioParamsCallback callback);

  AudioManager* const audio_manager_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_SYSTEM_H_
