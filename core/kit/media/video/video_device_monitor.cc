/*
 * Watches a device event source on its own thread and passes each event to the observers, and
 * arrivals and removals to the process's system monitor as well. WatchOnce waits for a short
 * slice, handles at most one event and posts itself again, until the destructor sets stopping_ or
 * the source fails.
 */
#include "media/video/video_device_monitor.h"

#include <poll.h>

#include "base/bind.h"
#include "base/eintr_wrapper.h"
#include "base/location.h"
#include "base/system_monitor.h"

namespace media {

namespace {
// Poll in slices so that the destructor is not kept waiting.
constexpr int kWatchSliceMs = 100;
}  // namespace

VideoDeviceMonitor::VideoDeviceMonitor()
    : VideoDeviceMonitor(DeviceEventSource::CreateUdev()) {}

VideoDeviceMonitor::VideoDeviceMonitor(
    std::unique_ptr<DeviceEventSource> source)
    : source_(std::move(source)),
      observers_(
          base::MakeRefCounted<base::ObserverListThreadSafe<Observer>>()),
      thread_("VideoDeviceMonitor") {
  // Without a source the thread is never started; observers can still register but hear nothing.
  if (!source_)
    return;
  thread_.Start();
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&VideoDeviceMonitor::WatchOnce, base::Unretained(this)));
}

VideoDeviceMonitor::~VideoDeviceMonitor() {
  // Set before Stop so that WatchOnce no longer reposts itself. The thread must end before the
  // members go, since its tasks hold an unretained pointer.
  stopping_ = true;
  thread_.Stop();
}

bool VideoDeviceMonitor::AddObserver(Observer* observer) {
  return observers_->AddObserver(observer);
}

void VideoDeviceMonitor::RemoveObserver(Observer* observer) {
  observers_->RemoveObserver(observer);
}

void VideoDeviceMonitor::WatchOnce() {
  if (stopping_)
    return;
  pollfd entry = {source_->fd(), POLLIN, 0};
  const int ready =
      base::HandleEintr([&] { return poll(&entry, 1, kWatchSliceMs); });
  // Input is tested before hang-up, so events still queued when the source closes are delivered
  // first.
  if (ready > 0 && (entry.revents & POLLIN)) {
    if (std::optional<DeviceEvent> event = source_->Receive()) {
      observers_->Notify(FROM_HERE, &Observer::OnVideoDeviceChanged, *event);
      // A device that changes its properties stays the same camera.
      base::SystemMonitor* system_monitor = base::SystemMonitor::Get();
      if (system_monitor && event->action != DeviceEvent::Action::kChanged) {
        system_monitor->ProcessDevicesChanged(
            base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE);
      }
    }
  } else if (ready < 0 || (entry.revents & (POLLERR | POLLNVAL | POLLHUP))) {
    return;  // the source is gone; nothing more will come
  }
  // Also reached after a timeout or when Receive yields no event. Further waiting events keep the
  // descriptor readable, so the next poll returns at once.
  thread_.task_runner()->PostTask(
      FROM_HERE,
      base::BindOnce(&VideoDeviceMonitor::WatchOnce, base::Unretained(this)));
}

}  // namespace media
