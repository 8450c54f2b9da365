/*
 * Creates the player's own track manager for each of the five kinds and hands it over through the
 * caller's unique_ptr. The factory has no state in these methods, so every call gives a new and
 * independent manager.
 */
#include "meeting/conference/play/player/conf_play_track_manager_factory.h"

#include "meeting/conference/play/player/conf_play_business_manager.h"
#include "meeting/conference/play/player/conf_play_desktop_shared_manager.h"
#include "meeting/conference/play/player/conf_play_video_manager.h"
#include "meeting/conference/play/player/conf_play_voice_manager.h"
#include "meeting/conference/play/player/conf_play_whiteboard_manager.h"

namespace play {

// `manager` must not be null. As in the other methods here, the assignment destroys a manager the
// pointer already owned, after the new one has been built.
void TrackManagerFactory::CreateBusinessTrackManager(
    std::unique_ptr<IBusinessTrackManager>* manager) {
  *manager = std::make_unique<PlayBusinessManager>();
}

void TrackManagerFactory::CreateDesktopSharedTrackManager(
    std::unique_ptr<IDesktopSharedTrackManager>* manager) {
  *manager = std::make_unique<PlayDesktopSharedManager>();
}

void TrackManagerFactory::CreateWhiteboardTrackManager(
    std::unique_ptr<IWhiteboardTrackManager>* manager) {
  *manager = std::make_unique<PlayWhiteboardManager>();
}

void TrackManagerFactory::CreateVideoTrackManager(
    std::unique_ptr<IVideoTrackManager>* manager) {
  *manager = std::make_unique<PlayVideoManager>();
}

void TrackManagerFactory::CreateVoiceTrackManager(
    std::unique_ptr<IVoiceTrackManager>* manager) {
  *manager = std::make_unique<PlayVoiceManager>();
}

}  // namespace play
