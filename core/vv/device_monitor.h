// vv::DeviceMonitor: the engine's one watcher of audio and video device
// arrivals and removals. It observes the kit's base::SystemMonitor (which
// the platform watchers feed) and hands every audio event to the audio
// listeners and every video-capture event to the video listeners, each on
// the thread from which it was added, through a posted task. Events of other
// kinds reach nobody. The monitor keeps no device list and neither filters
// nor merges events.
//
// Made by the engine root on a thread with a task runner, after the system
// monitor exists; everybody else finds it with GetDeviceMonitor(), null while
// there is none. Listeners may be added and removed from any thread with a
// task runner; a listener removed before its task runs is not called.
#ifndef CORE_VV_DEVICE_MONITOR_H_
#define CORE_VV_DEVICE_MONITOR_H_

#include <memory>

#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/system_monitor.h"

namespace vv {

class DeviceMonitor : public base::SystemMonitor::DevicesChangedObserver {
 public:
  class AudioListener {
   public:
    virtual void OnAudioDevicesChanged() = 0;
    virtual ~AudioListener() = default;
  };

  class VideoListener {
   public:
    virtual void OnVideoDevicesChanged() = 0;
    virtual ~VideoListener() = default;
  };

  DeviceMonitor();
  DeviceMonitor(const DeviceMonitor&) = delete;
  DeviceMonitor& operator=(const DeviceMonitor&) = delete;
  ~DeviceMonitor() override;

  void AddAudioListener(AudioListener* listener);
  void RemoveAudioListener(AudioListener* listener);
  void AddVideoListener(VideoListener* listener);
  void RemoveVideoListener(VideoListener* listener);

  // base::SystemMonitor::DevicesChangedObserver:
  void OnDevicesChanged(base::SystemMonitor::DeviceType device_type) override;

 private:
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  const scoped_refptr<base::ObserverListThreadSafe<AudioListener>>
      audio_listeners_;
  const scoped_refptr<base::ObserverListThreadSafe<VideoListener>>
      video_listeners_;
  // Of the creating thread, where system-monitor events arrive.
  SEQUENCE_CHECKER(sequence_checker_);
};

// A new monitor, which becomes the process's (replacing an earlier pointer).
std::unique_ptr<DeviceMonitor> CreateDeviceMonitor();
DeviceMonitor* GetDeviceMonitor();

}  // namespace vv

#endif  // CORE_VV_DEVICE_MONITOR_H_
