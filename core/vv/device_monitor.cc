/*
 * Registers with the system monitor for the life of the object and turns each audio or
 * video-capture event into a notification on the matching thread-safe list. Creation publishes the
 * monitor's address in one atomic pointer, which GetDeviceMonitor() reads; destruction unregisters
 * first, then withdraws the address. That pointer owns nothing: the caller of
 * CreateDeviceMonitor() does.
 */
#include "core/vv/device_monitor.h"

#include <atomic>

#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"

namespace vv {

namespace {

std::atomic<DeviceMonitor*> g_device_monitor{nullptr};

scoped_refptr<base::SingleThreadTaskRunner> CurrentTaskRunner() {
  // Get() needs a handle set on this thread; without one the result is null, so the constructor's
  // check can report it in its own words.
  if (!base::ThreadTaskRunnerHandle::IsSet())
    return nullptr;
  return base::ThreadTaskRunnerHandle::Get();
}

}  // namespace

DeviceMonitor::DeviceMonitor()
    : task_runner_(CurrentTaskRunner()),
      audio_listeners_(
          base::MakeRefCounted<base::ObserverListThreadSafe<AudioListener>>()),
      video_listeners_(
          base::MakeRefCounted<base::ObserverListThreadSafe<VideoListener>>()) {
  DCHECK(task_runner_) << "the device monitor needs a thread with a loop";
  // Looked up only here, so a system monitor made later is not observed.
  if (base::SystemMonitor* system_monitor = base::SystemMonitor::Get())
    system_monitor->AddDevicesChangedObserver(this);
  else
    LOG(WARNING) << "no system monitor: device changes go unnoticed";
}

DeviceMonitor::~DeviceMonitor() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (base::SystemMonitor* system_monitor = base::SystemMonitor::Get())
    system_monitor->RemoveDevicesChangedObserver(this);
  // Clears the pointer only while it still names this monitor: if B was created after A,
  // destroying A leaves B published.
  DeviceMonitor* expected = this;
  g_device_monitor.compare_exchange_strong(expected, nullptr);
}

void DeviceMonitor::AddAudioListener(AudioListener* listener) {
  audio_listeners_->AddObserver(listener);
}

void DeviceMonitor::RemoveAudioListener(AudioListener* listener) {
  audio_listeners_->RemoveObserver(listener);
}

void DeviceMonitor::AddVideoListener(VideoListener* listener) {
  video_listeners_->AddObserver(listener);
}

void DeviceMonitor::RemoveVideoListener(VideoListener* listener) {
  video_listeners_->RemoveObserver(listener);
}

void DeviceMonitor::OnDevicesChanged(
    base::SystemMonitor::DeviceType device_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  switch (device_type) {
    case base::SystemMonitor::DEVTYPE_AUDIO:
      audio_listeners_->Notify(FROM_HERE,
                               &AudioListener::OnAudioDevicesChanged);
      break;
    case base::SystemMonitor::DEVTYPE_VIDEO_CAPTURE:
      video_listeners_->Notify(FROM_HERE,
                               &VideoListener::OnVideoDevicesChanged);
      break;
    default:
      break;
  }
}

std::unique_ptr<DeviceMonitor> CreateDeviceMonitor() {
  auto monitor = std::make_unique<DeviceMonitor>();
  // Stored after the constructor has finished, so other threads never find a half-built monitor.
  g_device_monitor.store(monitor.get());
  return monitor;
}

DeviceMonitor* GetDeviceMonitor() {
  return g_device_monitor.load();
}

}  // namespace vv
