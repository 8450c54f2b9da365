#include "media/audio/pulse_device_watcher.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/system_monitor.h"
#include "base/waitable_event.h"

namespace media {

namespace {
// Linux keeps 15 characters of a thread's name.
constexpr char kWatcherThreadName[] = "PulseDevWatcher";
}  // namespace

// Read by the loop thread's callbacks, written only before the connection's
// callbacks are installed: which watcher and which of its connections.
struct PulseDeviceWatcher::Link {
  PulseDeviceWatcher* watcher;
  scoped_refptr<base::SingleThreadTaskRunner> runner;
  int generation;
};

// static
std::unique_ptr<PulseDeviceWatcher> PulseDeviceWatcher::Start() {
  std::unique_ptr<PulseDeviceWatcher> watcher(new PulseDeviceWatcher());
  if (!watcher->connect_thread_.Start())
    return nullptr;
  // The first connection is made on the connect thread too, which alone
  // touches the connection from then on.
  bool connected = false;
  base::WaitableEvent done;
  watcher->connect_thread_.task_runner()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](PulseDeviceWatcher* watcher, bool* connected,
                        base::WaitableEvent* done) {
                       *connected = watcher->Connect();
                       done->Signal();
                     },
                     watcher.get(), &connected, &done));
  done.Wait();
  if (!connected)
    return nullptr;
  return watcher;
}

PulseDeviceWatcher::PulseDeviceWatcher() = default;

PulseDeviceWatcher::~PulseDeviceWatcher() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (connect_thread_.IsRunning()) {
    connect_thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&PulseDeviceWatcher::Shutdown, base::Unretained(this)));
  }
  // Runs the shutdown and whatever a callback posted before it; a retry
  // not yet due is dropped.
  connect_thread_.Stop();
}

bool PulseDeviceWatcher::Connect() {
  // A new link for the new connection: a late word of an old one finds an
  // older generation.
  auto link = std::make_unique<Link>(
      Link{this, connect_thread_.task_runner(), generation_ + 1});
  std::unique_ptr<PulseConnection> connection = Subscribe(link.get());
  if (!connection)
    return false;
  generation_ = link->generation;
  // The old link's connection is gone already: nothing reads it any more.
  link_ = std::move(link);
  connection_ = std::move(connection);
  return true;
}

// static
std::unique_ptr<PulseConnection> PulseDeviceWatcher::Subscribe(Link* link) {
  std::unique_ptr<PulseConnection> connection =
      PulseConnection::Connect("Brivantel device watch", kWatcherThreadName);
  if (!connection)
    return nullptr;
  bool subscribed = false;
  {
    AutoPulseLock lock(connection.get());
    subscribed = SubscribeToDeviceEvents(connection.get(),
                                         &PulseDeviceWatcher::OnEvent, nullptr);
    // From here the state callback tells of the server going away.
    if (subscribed) {
      pa_context_set_state_callback(connection->context(),
                                    &PulseDeviceWatcher::OnState, link);
    }
  }
  if (!subscribed) {
    LOG(WARNING) << "PulseAudio: device changes cannot be watched";
    return nullptr;
  }
  return connection;
}

// static
void PulseDeviceWatcher::OnEvent(pa_context* context,
                                 pa_subscription_event_type_t type,
                                 uint32_t,
                                 void*) {
  PulseCallbackScope scope(context);
  // The callback needs no state of ours: it only tells the system monitor.
  if (IsDeviceChangeEvent(type))
    ReportChange();
}

// static
void PulseDeviceWatcher::OnState(pa_context* context, void* user_data) {
  PulseCallbackScope scope(context);
  if (PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
    return;
  const Link* link = static_cast<const Link*>(user_data);
  // After the watcher's shutdown the thread refuses the post.
  link->runner->PostTask(
      FROM_HERE,
      base::BindOnce(&PulseDeviceWatcher::OnServerLost,
                     base::Unretained(link->watcher), link->generation));
}

// static
void PulseDeviceWatcher::ReportChange() {
  if (base::SystemMonitor* monitor = base::SystemMonitor::Get())
    monitor->ProcessDevicesChanged(base::SystemMonitor::DEVTYPE_AUDIO);
}

void PulseDeviceWatcher::OnServerLost(int generation) {
  if (stopping_ || generation != generation_ || reconnecting_)
    return;
  LOG(WARNING) << "PulseAudio: the sound server went away; connecting again";
  reconnecting_ = true;
  // The lost connection is let go here, not on its own loop thread.
  connection_.reset();
  ReportChange();
  next_retry_ = kFirstRetry;
  connect_thread_.task_runner()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(&PulseDeviceWatcher::Reconnect, base::Unretained(this)),
      next_retry_);
}

void PulseDeviceWatcher::Reconnect() {
  if (stopping_)
    return;
  if (!Connect()) {
    next_retry_ = std::min(next_retry_ * 2, kLastRetry);
    connect_thread_.task_runner()->PostDelayedTask(
        FROM_HERE,
        base::BindOnce(&PulseDeviceWatcher::Reconnect, base::Unretained(this)),
        next_retry_);
    return;
  }
  reconnecting_ = false;
  LOG(INFO) << "PulseAudio: the sound server is back; devices are read again";
  ReportChange();
}

void PulseDeviceWatcher::Shutdown() {
  stopping_ = true;
  // The connection clears its callbacks under the loop lock and then stops
  // and joins the loop thread; its link outlives it.
  connection_.reset();
  link_.reset();
}

}  // namespace media
