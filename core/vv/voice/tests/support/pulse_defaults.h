// The sound server's default devices for the voice engine's sound tests:
// changing them as a person would in the system's sound settings, and the
// bridge that feeds the sound server's device changes into the process's
// system monitor, as the platform's device watcher does.
#ifndef CORE_VV_VOICE_TESTS_SUPPORT_PULSE_DEFAULTS_H_
#define CORE_VV_VOICE_TESTS_SUPPORT_PULSE_DEFAULTS_H_

#include <memory>
#include <string>

#include "media/audio/audio_manager.h"

namespace vv::test {

// Make `name` the server's default source (sink); false on failure.
bool SetDefaultPulseSource(const std::string& name);
bool SetDefaultPulseSink(const std::string& name);

// While alive, every device change the audio manager sees reaches
// base::SystemMonitor as an audio device change. On the thread that made it.
class AudioDeviceChangeBridge
    : public media::AudioManager::DeviceChangeListener {
 public:
  explicit AudioDeviceChangeBridge(media::AudioManager* manager);
  ~AudioDeviceChangeBridge() override;
  void OnDeviceChange() override;

 private:
  media::AudioManager* const manager_;
};

}  // namespace vv::test

#endif  // CORE_VV_VOICE_TESTS_SUPPORT_PULSE_DEFAULTS_H_
