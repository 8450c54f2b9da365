// base::SystemMonitor: the process's one hub of system device events.
//
// Whoever watches the platform (udev for cameras, the sound server for audio
// devices) calls ProcessDevicesChanged(); every observer hears of it on the
// sequence that added it, through a posted task. One monitor exists at a
// time; Get() finds it. Observers may be added, removed and notified from
// any thread; a thread without a task runner cannot add observers.
#ifndef BASE_SYSTEM_MONITOR_H_
#define BASE_SYSTEM_MONITOR_H_

#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"

namespace base {

class SystemMonitor {
 public:
  enum DeviceType {
    DEVTYPE_AUDIO = 0,
    DEVTYPE_VIDEO_CAPTURE = 1,
    DEVTYPE_UNKNOWN = 2,
  };

  class DevicesChangedObserver {
   public:
    virtual void OnDevicesChanged(DeviceType /*device_type*/) {}

   protected:
    virtual ~DevicesChangedObserver() = default;
  };

  // Becomes the process's monitor; there must be none yet.
  SystemMonitor();
  SystemMonitor(const SystemMonitor&) = delete;
  SystemMonitor& operator=(const SystemMonitor&) = delete;
  ~SystemMonitor();

  // The process's monitor, or null.
  static SystemMonitor* Get();

  void AddDevicesChangedObserver(DevicesChangedObserver* observer);
  void RemoveDevicesChangedObserver(DevicesChangedObserver* observer);

  // Any thread: tells every observer that devices of `device_type` changed.
  void ProcessDevicesChanged(DeviceType device_type);

 private:
  scoped_refptr<ObserverListThreadSafe<DevicesChangedObserver>> observers_;
};

}  // namespace base

#endif  // BASE_SYSTEM_MONITOR_H_
