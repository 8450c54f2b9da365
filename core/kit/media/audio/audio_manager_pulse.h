// The audio manager over a PulseAudio server (see audio_manager.h). A
// server that went away and came back (a restart) is connected to again
// by the next listing or making call that finds the connection dead;
// streams made before keep the old connection, which
// stays until the manager goes (at most kMaxRetiredConnections of them:
// after as many restarts the manager stays with the last one).

#ifndef MEDIA_AUDIO_AUDIO_MANAGER_PULSE_H_
#define MEDIA_AUDIO_AUDIO_MANAGER_PULSE_H_

#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"

#include "media/audio/audio_manager.h"
#include "media/audio/pulse_util.h"

namespace media {

class AudioManagerPulse : public AudioManager {
 public:
  static std::unique_ptr<AudioManagerPulse> Create(
      std::unique_ptr<AudioThread> audio_thread,
      AudioLogFactory* audio_log_factory);
  ~AudioManagerPulse() override;

  bool HasAudioInputDevices() override;
  bool HasAudioOutputDevices() override;
  void GetAudioInputDeviceNames(AudioDeviceNames* names) override;
  void GetAudioOutputDeviceNames(AudioDeviceNames* names) override;
  std::string GetDefaultInputDeviceId() override;
  std::string GetDefaultOutputDeviceId() override;
  AudioParameters GetInputStreamParameters(
      const std::string& device_id) override;
  AudioParameters GetOutputStreamParameters(
      const std::string& device_id) override;
  std::unique_ptr<AudioInputStream> MakeAudioInputStream(
      const AudioParameters& params,
      const std::string& device_id) override;
  std::unique_ptr<AudioOutputStream> MakeAudioOutputStream(
      const AudioParameters& params,
      const std::string& device_id) override;

  // The PulseAudio source a device id stands for: the default source for
  // "default", the default sink's monitor for the loopback ids; empty when
  // there is no such source.
  std::string ResolveSourceName(const std::string& device_id);
  std::string ResolveSinkName(const std::string& device_id);

 private:
  AudioManagerPulse(std::unique_ptr<AudioThread> audio_thread,
                    AudioLogFactory* audio_log_factory,
                    std::unique_ptr<PulseConnection> connection);

  void ListDevices(bool input, AudioDeviceNames* names);
  AudioParameters GetStreamParameters(bool input, const std::string& device_id);

  struct ServerDefaults;
  ServerDefaults GetServerDefaults();

  static void OnSubscriptionEvent(pa_context* context,
                                  pa_subscription_event_type_t type,
                                  uint32_t index,
                                  void* user_data);

  // The connection to use now: the current one, or a new one in place of a
  // dead one when the server answers again.
  PulseConnection* Connection();

  static constexpr size_t kMaxRetiredConnections = 8;

  base::Lock connection_lock_;
  // Guarded by connection_lock_; never null.
  std::unique_ptr<PulseConnection> connection_;
  std::vector<std::unique_ptr<PulseConnection>> retired_;
};

}  // namespace media

#endif  // MEDIA_AUDIO_AUDIO_MANAGER_PULSE_H_
