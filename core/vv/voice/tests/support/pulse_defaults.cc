#include "core/vv/voice/tests/support/pulse_defaults.h"

#include "base/system_monitor.h"
#include "media/audio/pulse_util.h"

namespace vv::test {

namespace {

bool SetPulseDefault(bool source, const std::string& name) {
  auto connection = media::PulseConnection::Connect("BrivantelVoiceTest");
  if (!connection)
    return false;
  media::AutoPulseLock lock(connection.get());
  pa_context* context = connection->context();
  pa_operation* operation =
      source ? pa_context_set_default_source(
                   context, name.c_str(),
                   &media::PulseConnection::SignalCallbackSuccess,
                   connection->mainloop())
             : pa_context_set_default_sink(
                   context, name.c_str(),
                   &media::PulseConnection::SignalCallbackSuccess,
                   connection->mainloop());
  return connection->WaitForOperation(operation);
}

}  // namespace

bool SetDefaultPulseSource(const std::string& name) {
  return SetPulseDefault(true, name);
}

bool SetDefaultPulseSink(const std::string& name) {
  return SetPulseDefault(false, name);
}

AudioDeviceChangeBridge::AudioDeviceChangeBridge(media::AudioManager* manager)
    : manager_(manager) {
  manager_->AddDeviceChangeListener(this);
}

AudioDeviceChangeBridge::~AudioDeviceChangeBridge() {
  manager_->RemoveDeviceChangeListener(this);
}

void AudioDeviceChangeBridge::OnDeviceChange() {
  if (base::SystemMonitor* monitor = base::SystemMonitor::Get())
    monitor->ProcessDevicesChanged(base::SystemMonitor::DEVTYPE_AUDIO);
}

}  // namespace vv::test
