// conf::TrackManagerFactory: the track managers of a record played in the
// conference are the conference modules' own playback managers, so the
// record replays into the live room: the video and voice modules show and
// send the recorded participants as external devices of this client, the
// screen-share module shares the recorded share as this client's, the
// whiteboard module sends the recorded commands to the room, and business
// records are dropped. A module the hub does not hold gives no manager.
//
// Thread: the hub's (the UI thread); the managers must not outlive the
// hub's modules.
#ifndef MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_TRACK_MANAGER_FACTORY_H_
#define MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_TRACK_MANAGER_FACTORY_H_

#include <memory>

#include "meeting/conference/play/play_track_interfaces.h"

namespace conf {

class SharedData;

class TrackManagerFactory : public play::ITrackManagerFactory {
 public:
  explicit TrackManagerFactory(SharedData* hub);

  void CreateBusinessTrackManager(
      std::unique_ptr<play::IBusinessTrackManager>* manager) override;
  void CreateDesktopSharedTrackManager(
      std::unique_ptr<play::IDesktopSharedTrackManager>* manager) override;
  void CreateWhiteboardTrackManager(
      std::unique_ptr<play::IWhiteboardTrackManager>* manager) override;
  void CreateVideoTrackManager(
      std::unique_ptr<play::IVideoTrackManager>* manager) override;
  void CreateVoiceTrackManager(
      std::unique_ptr<play::IVoiceTrackManager>* manager) override;

 private:
  SharedData* const hub_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PLAYBACK_CONF_TRACK_MANAGER_FACTORY_H_
