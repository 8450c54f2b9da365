/*
 * Connects one ScreenShareModuleImpl to the hub: business events arrive here and are forwarded
 * under that module's own method names, and the same object is handed out as provider, viewer and
 * record observer. The base class takes over the module, so every use goes through screen_share().
 * The factory at the end decides, each time it runs for a hub, whether this holder or a plain data
 * module fills the slot.
 */
#include "meeting/conference/client/screenshare/screenshare_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

ScreenShareHubModule::ScreenShareHubModule(
    SharedData* hub,
    std::unique_ptr<ScreenShareModuleImpl> module)
    : DataHubModule(hub->business_handler(), std::move(module)) {}

ScreenShareHubModule::~ScreenShareHubModule() = default;

// The downcast is unchecked; it holds because the constructor accepts no other type of module.
ScreenShareModuleImpl* ScreenShareHubModule::screen_share() {
  // The data module of this slot is always the module given above.
  return static_cast<ScreenShareModuleImpl*>(DataHubModule::GetDataModule());
}

SSProvider* ScreenShareHubModule::ss_provider_interface() {
  return screen_share();
}

// Adds the same pointer that RemoveRecordObserverFrom passes later, so the two calls match;
// without a module both do nothing.
void ScreenShareHubModule::AddRecordObserverTo(RecordModule* record) {
  if (auto* module = screen_share())
    record->AddObserver(module);
}

void ScreenShareHubModule::RemoveRecordObserverFrom(RecordModule* record) {
  if (auto* module = screen_share())
    record->RemoveObserver(module);
}

SSViewer* ScreenShareHubModule::ss_viewer_interface() {
  return screen_share();
}

void ScreenShareHubModule::OnTimer(int32_t tick_count) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnTimer(tick_count);
}

void ScreenShareHubModule::OnAttendeeLeft(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnAttendeeLeft(account);
}

void ScreenShareHubModule::OnScreenSharer(const QConfScreenSharer& sharer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnCurrentScreenSharer(sharer);
}

void ScreenShareHubModule::OnScreenShareStarted(
    const QConfScreenSharer& sharer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnScreenSharerAdded(sharer);
}

void ScreenShareHubModule::OnScreenShareStopped(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnScreenSharerRemoved(account);
}

void ScreenShareHubModule::OnBeingControlled(const std::string& controller,
                                             bool on) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(screen_share_sequence_checker_);
  screen_share()->OnBeingControlled(controller, on);
}

HubModuleFactory ScreenShareHubModuleFactory(
    ScreenShareDevicesOf devices,
    ScreenShareModuleImpl::Options options) {
  // Devices and options are bound into the callback and reach the lambda as const references, so
  // repeated runs start from the same values.
  return base::BindRepeating(
      [](const ScreenShareDevicesOf& devices,
         const ScreenShareModuleImpl::Options& options,
         SharedData* hub) -> std::unique_ptr<HubModule> {
        // A null `devices` callback yields two null pointers, which leads to the plain data module
        // below.
        const ScreenShareDevices found =
            devices ? devices.Run(hub) : ScreenShareDevices();
        // Only the screen device decides: with a null window device the full module is still
        // built.
        if (!found.screen)
          return CreateDataHubModule(HubModuleKind::kScreenShare, hub);
        return std::make_unique<ScreenShareHubModule>(
            hub, std::make_unique<ScreenShareModuleImpl>(
                     hub, found.screen, found.window, options));
      },
      std::move(devices), std::move(options));
}

}  // namespace conf
