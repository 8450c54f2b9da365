// Tells observers when cameras come and go. The monitor reads its event
// source on its own thread ("VideoDeviceMonitor"); each observer is called
// on the thread it was added from (which must run a task loop). Every
// arrival and removal also reaches the process's base::SystemMonitor, found
// at that moment, as a video capture device change (DEVTYPE_VIDEO_CAPTURE),
// which is how the rest of the program hears of cameras plugged in and out.
// Once the destructor returns nothing is reported any more.
#ifndef MEDIA_VIDEO_VIDEO_DEVICE_MONITOR_H_
#define MEDIA_VIDEO_VIDEO_DEVICE_MONITOR_H_

#include <atomic>
#include <memory>

#include "base/observer_list_threadsafe.h"
#include "base/thread.h"
#include "media/video/device_event_source.h"

namespace media {

class VideoDeviceMonitor {
 public:
  class Observer {
   public:
    virtual void OnVideoDeviceChanged(const DeviceEvent& event) = 0;

   protected:
    virtual ~Observer() = default;
  };

  // Over udev; a monitor without udev starts but never reports.
  VideoDeviceMonitor();
  explicit VideoDeviceMonitor(std::unique_ptr<DeviceEventSource> source);
  ~VideoDeviceMonitor();

  // False when the calling thread runs no task loop or the observer is
  // already there.
  bool AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  bool is_watching() const { return source_ != nullptr; }

 private:
  void WatchOnce();

  std::unique_ptr<DeviceEventSource> source_;
  scoped_refptr<base::ObserverListThreadSafe<Observer>> observers_;
  std::atomic<bool> stopping_{false};
  base::Thread thread_;
};

}  // namespace media

#endif  // MEDIA_VIDEO_VIDEO_DEVICE_MONITOR_H_
