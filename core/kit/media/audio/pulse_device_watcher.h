// media::PulseDeviceWatcher: the sound server's part of the platform watch
// behind base::SystemMonitor. Every sink or source that comes or goes, and
// every change of the server's defaults, reaches the process's system
// monitor as an audio device change (DEVTYPE_AUDIO), which the monitor hands
// to each observer on the observer's own thread.
//
// The watcher holds a connection of its own to the server, so it reports
// whether or not an audio manager exists. Events arrive on that
// connection's loop thread ("PulseDevWatcher"), which calls the system
// monitor found at that moment (none: the event is dropped).
//
// A server that goes away (a restart, a crash) is reported as a device
// change at once, since its devices are gone; the watcher then connects
// again from a thread of its own ("PulseDevConnect"), first after
// kFirstRetry, each further try after twice the wait before, at most
// kLastRetry, and reports a device change once it is subscribed again, so
// that whoever lists the devices reads them afresh.
//
// Made and destroyed on one thread, neither of its own; once the destructor
// returns no event is reported any more and both threads are gone.
#ifndef MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_
#define MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_

#include <memory>

#include "base/sequence_checker.h"
#include "base/thread.h"
#include "base/time.h"
#include "media/audio/pulse_util.h"

namespace media {

class PulseDeviceWatcher {
 public:
  static constexpr base::TimeDelta kFirstRetry =
      base::TimeDelta::FromMilliseconds(100);
  static constexpr base::TimeDelta kLastRetry = base::TimeDelta::FromSeconds(5);

  // Null when no sound server answers or it refuses the subscription.
  static std::unique_ptr<PulseDeviceWatcher> Start();

  PulseDeviceWatcher(const PulseDeviceWatcher&) = delete;
  PulseDeviceWatcher& operator=(const PulseDeviceWatcher&) = delete;
  ~PulseDeviceWatcher();

 private:
  // What the loop thread's callbacks of one connection are handed.
  struct Link;

  PulseDeviceWatcher();

  // A subscribed connection with the callbacks of `link`, or null.
  static std::unique_ptr<PulseConnection> Subscribe(Link* link);
  static void OnEvent(pa_context* context,
                      pa_subscription_event_type_t type,
                      uint32_t index,
                      void* user_data);
  static void OnState(pa_context* context, void* user_data);
  static void ReportChange();

  // On the connect thread: a new subscribed connection in place of the
  // last one, or false.
  bool Connect();
  void OnServerLost(int generation);
  void Reconnect();
  void Shutdown();

  base::Thread connect_thread_{"PulseDevConnect"};
  // On the connect thread.
  std::unique_ptr<PulseConnection> connection_;
  std::unique_ptr<Link> link_;
  int generation_ = 0;
  base::TimeDelta next_retry_ = kFirstRetry;
  bool reconnecting_ = false;
  bool stopping_ = false;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace media

#endif  // MEDIA_AUDIO_PULSE_DEVICE_WATCHER_H_
