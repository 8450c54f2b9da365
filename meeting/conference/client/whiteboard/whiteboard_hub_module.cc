/*
 * Passes the hub's timer, rights, sync and record calls on to the whiteboard module that the
 * holder owns. Each of them reaches the module through whiteboard(), and the factory at the end
 * builds the module and its holder together. Business events must arrive on the one sequence the
 * module lives on.
 */
#include "meeting/conference/client/whiteboard/whiteboard_hub_module.h"

#include <utility>

#include "base/bind.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {

WhiteboardHubModule::WhiteboardHubModule(
    SharedData* hub,
    std::unique_ptr<WhiteboardModuleImpl> module)
    : DataHubModule(hub->business_handler(), std::move(module)) {}

WhiteboardHubModule::~WhiteboardHubModule() = default;

// The cast is unchecked and relies on the constructor taking nothing but a WhiteboardModuleImpl.
WhiteboardModuleImpl* WhiteboardHubModule::whiteboard() {
  // The data module of this slot is always the module given above.
  return static_cast<WhiteboardModuleImpl*>(DataHubModule::GetDataModule());
}

Whiteboard* WhiteboardHubModule::whiteboard_interface() {
  return whiteboard();
}

void WhiteboardHubModule::AddRecordObserverTo(RecordModule* record) {
  if (auto* module = whiteboard())
    record->AddObserver(module);
}

void WhiteboardHubModule::RemoveRecordObserverFrom(RecordModule* record) {
  if (auto* module = whiteboard())
    record->RemoveObserver(module);
}

// The module counts one call as one second when it works out its rates.
void WhiteboardHubModule::OnTimer(int32_t /*tick_count*/) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(whiteboard_sequence_checker_);
  whiteboard()->OnBusinessTimer();
}

void WhiteboardHubModule::OnRightsChanged(bool speech_allowed) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(whiteboard_sequence_checker_);
  whiteboard()->OnRightsChanged(speech_allowed);
}

void WhiteboardHubModule::OnSyncRightChanged(bool holds) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(whiteboard_sequence_checker_);
  whiteboard()->SetSyncMode(holds ? 1 : 0);
}

HubModuleFactory WhiteboardHubModuleFactory() {
  // Captures nothing: the engine mode is read from the hub when the factory runs, not when it is
  // made.
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<WhiteboardHubModule>(
        hub, std::make_unique<WhiteboardModuleImpl>(
                 hub, hub->start_options().whiteboard_engine_mode));
  });
}

}  // namespace conf
