// The two parts of the shared play state that live in the libraries above
// this one: the play centre manager (the player's) and the repair centre
// manager (the repair's). The shared play state owns one of each and drives
// them through these faces; the engine's play centre and repair faces
// forward to them.
#ifndef MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_PARTS_H_
#define MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_PARTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/play/play_engine_interfaces.h"
#include "meeting/conference/play/play_session_info.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

class PlayCenterManagerInterface : public PlayCenterOperations {
 public:
  // Starts the manager's threads and makes the calling thread the one that
  // receives the download centres' events and dispatches to the track
  // managers. Always true.
  virtual bool Init() = 0;
  // Closes the record, stops the threads and leaves the centres.
  virtual void Uninit() = 0;
  // The controller every track manager is bound to.
  virtual IPlayController* play_controller() = 0;
};

using RepairCenterManagerInterface = RepairCenterOperations;

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_CONF_PLAY_SHARED_PARTS_H_
