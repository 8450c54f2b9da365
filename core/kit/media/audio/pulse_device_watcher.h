// media::PulseDeviceWatcher: the sound server's part of the platform watch
// behind base::SystemMonitor. Every sink or source that comes or goes, and
// every change of the server's defaults, reaches the process's system
// monitor as an audio device change (DEVTYPE_AUDIO), which the monitor hands
// to each observer on the observer's own thread.
//
// The watcher holds a connection of its own to the server, so it reports
// whether or not an audio manager exists. Events arrive on that
// connection's loop thread ("PulseDevWatcher"), which calls the system
// monitor found at that moment (none: the event is dropped). Made and
// destroyed on one thread, not the loop's; once the destructor returns no
// event is reported any more and the loop thread is gone.
#ifndef MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_
#define MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_

#include <memory>

#include "base/sequence_checker.h"
#include "media/audio/pulse_util.h"

namespace media {

class PulseDeviceWatcher {
 public:
  // Null when no sound server answers or it refuses the subscription.
  static std::unique_ptr<PulseDeviceWatcher> Start();

  PulseDeviceWatcher(const PulseDeviceWatcher&) = delete;
  PulseDeviceWatcher& operator=(const PulseDeviceWatcher&) = delete;
  ~PulseDeviceWatcher();

 private:
  explicit PulseDeviceWatcher(std::unique_ptr<PulseConnection> connection);

  static void OnEvent(pa_context* context,
                      pa_subscription_event_type_t type,
                      uint32_t index,
                      void* user_data);

  std::unique_ptr<PulseConnection> connection_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_
