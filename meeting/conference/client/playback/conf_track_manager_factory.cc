/*
 * Finds the conference module for each kind of track in the hub and asks it for its playback
 * manager. The four media methods empty the caller's pointer first and fill it only when the hub
 * has the slot and the slot has its module, so a pointer left empty means that kind has no
 * manager. Business records are the exception: they get a manager in every case.
 */
#include "meeting/conference/client/playback/conf_track_manager_factory.h"

#include "base/bind.h"
#include "meeting/conference/client/playback/conf_bussiness_playback.h"
#include "meeting/conference/client/playback/dispatched_desktop_shared_playback.h"
#include "meeting/conference/client/screenshare/screenshare_hub_module.h"
#include "meeting/conference/client/video/video_hub_module.h"
#include "meeting/conference/client/video/video_playback.h"
#include "meeting/conference/client/voice/voice_hub_module.h"
#include "meeting/conference/client/voice/voice_playback.h"
#include "meeting/conference/client/whiteboard/whiteboard_hub_module.h"
#include "meeting/conference/client/whiteboard/whiteboard_playback.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/engine/shared_data.h"

namespace conf {
namespace {

// Gives null for a null hub, for a kind the hub does not hold and for a slot of another type, as
// dynamic_cast yields null for the last two; callers need just one check.
template <typename Slot>
Slot* SlotOf(SharedData* hub, HubModuleKind kind) {
  return hub ? dynamic_cast<Slot*>(hub->module(kind)) : nullptr;
}

BusinessHandler* BusinessOf(SharedData* hub) {
  HubModule* slot = hub ? hub->module(HubModuleKind::kBusiness) : nullptr;
  return slot ? slot->GetBusinessHandler() : nullptr;
}

}  // namespace

TrackManagerFactory::TrackManagerFactory(SharedData* hub) : hub_(hub) {}

// Made even when BusinessOf gives null: the manager uses no handler, it only asks for the next
// data and drops what comes.
void TrackManagerFactory::CreateBusinessTrackManager(
    std::unique_ptr<play::IBusinessTrackManager>* manager) {
  *manager = std::make_unique<BussinessPlayback>(BusinessOf(hub_));
}

void TrackManagerFactory::CreateDesktopSharedTrackManager(
    std::unique_ptr<play::IDesktopSharedTrackManager>* manager) {
  manager->reset();
  auto* slot = SlotOf<ScreenShareHubModule>(hub_, HubModuleKind::kScreenShare);
  if (!slot || !slot->screen_share())
    return;
  // The recorded share is shared into the room as this client's own.
  BusinessHandler* business = BusinessOf(hub_);
  // Without a business handler both callbacks stay unset, and the share still gets its manager.
  // With one, they hold the bare handler pointer, so the handler must outlive whatever may still
  // run them.
  ScreenSharedPlayback::LocalShare local_share;
  if (business) {
    local_share.start = base::BindRepeating(
        [](BusinessHandler* business) { business->RequestScreenShare(true); },
        business);
    local_share.stop = base::BindRepeating(
        [](BusinessHandler* business) { business->RequestScreenShare(false); },
        business);
  }
  // Its data may come on the play thread; it takes every call on its own.
  *manager = std::make_unique<DispatchedDesktopSharedPlayback>(
      slot->screen_share()->CreatePlaybackTrackManager(local_share));
}

void TrackManagerFactory::CreateWhiteboardTrackManager(
    std::unique_ptr<play::IWhiteboardTrackManager>* manager) {
  manager->reset();
  auto* slot = SlotOf<WhiteboardHubModule>(hub_, HubModuleKind::kWhiteboard);
  if (slot && slot->whiteboard())
    *manager = slot->whiteboard()->CreatePlaybackTrackManager();
}

void TrackManagerFactory::CreateVideoTrackManager(
    std::unique_ptr<play::IVideoTrackManager>* manager) {
  manager->reset();
  auto* slot = SlotOf<VideoHubModule>(hub_, HubModuleKind::kVideo);
  if (slot && slot->video())
    *manager = slot->video()->CreateVideoPlayback();
}

void TrackManagerFactory::CreateVoiceTrackManager(
    std::unique_ptr<play::IVoiceTrackManager>* manager) {
  manager->reset();
  auto* slot = SlotOf<VoiceHubModule>(hub_, HubModuleKind::kVoice);
  if (slot && slot->voice())
    *manager = slot->voice()->CreateVoicePlayback();
}

}  // namespace conf
