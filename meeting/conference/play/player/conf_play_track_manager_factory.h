// play::TrackManagerFactory: the player's own five track managers, each
// made empty with no controller attached. The shared play state uses it
// when it is initialised without a factory of its caller's.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_TRACK_MANAGER_FACTORY_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_TRACK_MANAGER_FACTORY_H_

#include <memory>

#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

class TrackManagerFactory : public ITrackManagerFactory {
 public:
  void CreateBusinessTrackManager(
      std::unique_ptr<IBusinessTrackManager>* manager) override;
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<IDesktopSharedTrackManager>* manager) override;
  void CreateWhiteboardTrackManager(
      std::unique_ptr<IWhiteboardTrackManager>* manager) override;
  void CreateVideoTrackManager(
      std::unique_ptr<IVideoTrackManager>* manager) override;
  void CreateVoiceTrackManager(
      std::unique_ptr<IVoiceTrackManager>* manager) override;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_TRACK_MANAGER_FACTORY_H_
