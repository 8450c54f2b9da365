#include "base/system_monitor.h"

#include <atomic>

#include "base/location.h"
#include "base/logging.h"

namespace base {

namespace {

std::atomic<SystemMonitor*> g_system_monitor{nullptr};

}  // namespace

SystemMonitor::SystemMonitor()
    : observers_(
          MakeRefCounted<ObserverListThreadSafe<DevicesChangedObserver>>()) {
  SystemMonitor* expected = nullptr;
  const bool first = g_system_monitor.compare_exchange_strong(expected, this);
  DCHECK(first) << "a system monitor already exists";
}

SystemMonitor::~SystemMonitor() {
  SystemMonitor* expected = this;
  g_system_monitor.compare_exchange_strong(expected, nullptr);
}

// static
SystemMonitor* SystemMonitor::Get() {
  return g_system_monitor.load();
}

void SystemMonitor::AddDevicesChangedObserver(
    DevicesChangedObserver* observer) {
  observers_->AddObserver(observer);
}

void SystemMonitor::RemoveDevicesChangedObserver(
    DevicesChangedObserver* observer) {
  observers_->RemoveObserver(observer);
}

void SystemMonitor::ProcessDevicesChanged(DeviceType device_type) {
  observers_->Notify(FROM_HERE, &DevicesChangedObserver::OnDevicesChanged,
                     device_type);
}

}  // namespace base
