#include "media/audio/pulse_device_watcher.h"

#include <utility>

#include "base/logging.h"
#include "base/system_monitor.h"

namespace media {

namespace {
// Linux keeps 15 characters of a thread's name.
constexpr char kWatcherThreadName[] = "PulseDevWatcher";
}  // namespace

// static
std::unique_ptr<PulseDeviceWatcher> PulseDeviceWatcher::Start() {
  std::unique_ptr<PulseConnection> connection =
      PulseConnection::Connect("Brivantel device watch", kWatcherThreadName);
  if (!connection)
    return nullptr;
  bool subscribed = false;
  {
    AutoPulseLock lock(connection.get());
    // The callback needs no state of ours: it only tells the system monitor.
    subscribed = SubscribeToDeviceEvents(connection.get(),
                                         &PulseDeviceWatcher::OnEvent, nullptr);
  }
  if (!subscribed) {
    LOG(WARNING) << "PulseAudio: device changes cannot be watched";
    return nullptr;
  }
  return std::unique_ptr<PulseDeviceWatcher>(
      new PulseDeviceWatcher(std::move(connection)));
}

PulseDeviceWatcher::PulseDeviceWatcher(
    std::unique_ptr<PulseConnection> connection)
    : connection_(std::move(connection)) {}

PulseDeviceWatcher::~PulseDeviceWatcher() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The connection clears the callback under the loop lock and then stops
  // and joins the loop thread.
  connection_.reset();
}

// static
void PulseDeviceWatcher::OnEvent(pa_context* context,
                                 pa_subscription_event_type_t type,
                                 uint32_t,
                                 void*) {
  PulseCallbackScope scope(context);
  if (!IsDeviceChangeEvent(type))
    return;
  if (base::SystemMonitor* monitor = base::SystemMonitor::Get())
    monitor->ProcessDevicesChanged(base::SystemMonitor::DEVTYPE_AUDIO);
}

}  // namespace media
