// The screen-share module in its hub slot: the hub registers the module as
// network service 15 on a thread of its own; the holder follows the business
// module for it (the start and stop of work and the data-server events, as
// every data module's holder does, and the screen-share events: the room's
// sharer at entry, sharers added and removed, attendees leaving, the own
// desktop's control given or ended, and the one-second tick). It also gives
// the engine's facade the module's provider and viewer faces.
//
// Made and destroyed on the hub's (user-interface) thread, after and before
// the business module.
#ifndef MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_HUB_MODULE_H_

#include <memory>
#include <string>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "meeting/conference/client/screenshare/client_screenshare_module_impl.h"
#include "meeting/conference/common/engine/data_hub_module.h"

namespace conf {

class ScreenShareHubModule : public DataHubModule {
 public:
  ScreenShareHubModule(SharedData* hub,
                       std::unique_ptr<ScreenShareModuleImpl> module);
  ScreenShareHubModule(const ScreenShareHubModule&) = delete;
  ScreenShareHubModule& operator=(const ScreenShareHubModule&) = delete;
  ~ScreenShareHubModule() override;

  ScreenShareModuleImpl* screen_share();

  // HubModule:
  SSProvider* ss_provider_interface() override;
  SSViewer* ss_viewer_interface() override;
  // The module follows the conference record.
  void AddRecordObserverTo(RecordModule* record) override;
  void RemoveRecordObserverFrom(RecordModule* record) override;

  // BusinessObserver:
  void OnTimer(int32_t tick_count) override;
  void OnAttendeeLeft(const std::string& account) override;
  void OnScreenSharer(const QConfScreenSharer& sharer) override;
  void OnScreenShareStarted(const QConfScreenSharer& sharer) override;
  void OnScreenShareStopped(const std::string& account) override;
  void OnBeingControlled(const std::string& controller, bool on) override;

 private:
  SEQUENCE_CHECKER(screen_share_sequence_checker_);
};

// The devices a slot's module captures (not owned; they outlive the hub's
// modules). Null for either leaves the slot's data module without media.
struct ScreenShareDevices {
  vv::DesktopCaptureInterface* screen = nullptr;
  vv::DesktopCaptureInterface* window = nullptr;
};
using ScreenShareDevicesOf =
    base::RepeatingCallback<ScreenShareDevices(SharedData* hub)>;

// The factory of the screen-share slot: the module over the devices that
// `devices` finds for the hub, or, without a screen device, the data module
// of the engine library that keeps its channel only.
HubModuleFactory ScreenShareHubModuleFactory(
    ScreenShareDevicesOf devices,
    ScreenShareModuleImpl::Options options = ScreenShareModuleImpl::Options());

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_SCREENSHARE_SCREENSHARE_HUB_MODULE_H_
