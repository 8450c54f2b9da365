// The whiteboard module in its hub slot: the hub registers the module as
// network service 14 without a thread of its own, so everything the module
// does runs on the hub's (user-interface) thread. The holder follows the
// business module for it (the start and stop of work and the data-server
// events, as every data module's holder does, and the whiteboard's events:
// the one-second tick, the own attendee's rights and the conference's
// whiteboard sync mode) and gives the engine's facade the module's
// Whiteboard face.
//
// Made and destroyed on the hub's thread, after and before the business
// module.
#ifndef MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_HUB_MODULE_H_

#include <cstdint>
#include <memory>

#include "base/sequence_checker.h"
#include "meeting/conference/client/whiteboard/whiteboard_module_impl.h"
#include "meeting/conference/common/engine/data_hub_module.h"

namespace conf {

class WhiteboardHubModule : public DataHubModule {
 public:
  WhiteboardHubModule(SharedData* hub,
                      std::unique_ptr<WhiteboardModuleImpl> module);
  WhiteboardHubModule(const WhiteboardHubModule&) = delete;
  WhiteboardHubModule& operator=(const WhiteboardHubModule&) = delete;
  ~WhiteboardHubModule() override;

  WhiteboardModuleImpl* whiteboard();

  // HubModule:
  Whiteboard* whiteboard_interface() override;
  // The module follows the conference record.
  void AddRecordObserverTo(RecordModule* record) override;
  void RemoveRecordObserverFrom(RecordModule* record) override;

  // BusinessObserver:
  void OnTimer(int32_t tick_count) override;
  void OnRightsChanged(bool speech_allowed) override;
  // Holding the sync right is sync mode 1, else 0.
  void OnSyncRightChanged(bool holds) override;

 private:
  SEQUENCE_CHECKER(whiteboard_sequence_checker_);
};

// The factory of the whiteboard slot: the module with the engine start
// options' whiteboard engine mode as its conference mode.
HubModuleFactory WhiteboardHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_WHITEBOARD_WHITEBOARD_HUB_MODULE_H_
