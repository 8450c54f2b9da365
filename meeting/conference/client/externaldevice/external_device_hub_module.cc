#include "meeting/conference/client/externaldevice/external_device_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/service_clock.h"
#include "meeting/conference/client/externaldevice/external_device_callbacks.h"
#include "meeting/conference/client/externaldevice/external_device_info.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

ExternalDeviceHubModule::ExternalDeviceHubModule(SharedData* hub,
                                                 const base::TickClock* clock)
    : hub_(hub),
      module_(std::make_unique<ExternalDeviceModule>(
          hub->business_handler(),
          base::ThreadTaskRunnerHandle::Get(),
          clock,
          base::BindRepeating(&MachineDiscoveryInterfaces),
          this)) {
  TakeOwnAccount();
}

ExternalDeviceHubModule::~ExternalDeviceHubModule() = default;

aio::Handler* ExternalDeviceHubModule::GetHandler() {
  return module_.get();
}

ExternalDevice* ExternalDeviceHubModule::external_device_interface() {
  return this;
}

void ExternalDeviceHubModule::OnLocalPreviewStateChanged(uint32_t device,
                                                         bool previewing) {
  module_->OnLocalPreviewStateChanged(device, previewing);
}

void ExternalDeviceHubModule::OnRemotePreviewStateChanged(
    const std::string& account,
    uint32_t device,
    bool previewing) {
  module_->OnRemotePreviewStateChanged(account, device, previewing);
}

void ExternalDeviceHubModule::OnLocalSpeakStateChanged() {
  module_->OnLocalSpeakStateChanged();
}

void ExternalDeviceHubModule::OnRemoteSpeakStateChanged(
    const std::string& account) {
  module_->OnRemoteSpeakStateChanged(account);
}

void ExternalDeviceHubModule::TakeOwnAccount() {
  module_->SetOwnAccount(hub_->net_render_identity());
}

int32_t ExternalDeviceHubModule::Release() {
  return 0;
}

int32_t ExternalDeviceHubModule::SetCallbacks(
    const ExternalDeviceCallbacks& callbacks) {
  TakeOwnAccount();
  module_->SetDeviceCallbacks(callbacks);
  return 0;
}

int32_t ExternalDeviceHubModule::SetIdentity(const std::string& first,
                                             const std::string& second,
                                             int32_t value) {
  // The discovery groups (IPv4, IPv6) and port.
  TakeOwnAccount();
  return module_->StartDiscovery(first, second, value);
}

int32_t ExternalDeviceHubModule::AddStreamInputDevice(
    const ExternalDeviceDescription& description,
    int32_t first,
    int32_t second,
    int32_t third) {
  // A device of a host: the caller's flag, whether the host was
  // discovered, and whether its audio connection is raw datagrams.
  TakeOwnAccount();
  return module_->AddPeerDevice(InfoFromDescription(description),
                                static_cast<uint8_t>(first), second != 0,
                                third != 0);
}

int32_t ExternalDeviceHubModule::AddFrameInputDevice(
    const ExternalDeviceDescription& description,
    int32_t value) {
  // A local source and the caller's flag.
  TakeOwnAccount();
  return module_->AddLocalDevice(InfoFromDescription(description),
                                 static_cast<uint8_t>(value));
}

int32_t ExternalDeviceHubModule::RemoveDevice(uint16_t identity) {
  return module_->RemoveDevice(identity);
}

HubModuleFactory ExternalDeviceHubModuleFactory() {
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<ExternalDeviceHubModule>(
        hub, aio::ServiceClock::GetDefault());
  });
}

}  // namespace conf
