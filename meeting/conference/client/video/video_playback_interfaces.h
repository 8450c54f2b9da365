// The video face of a track manager: a subscription to a session's
// pictures and the accounts whose recorded sessions are played.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_INTERFACES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/client/common/track_manager_interfaces.h"

namespace play {

class IVideoTrack {
 public:
  // The session's render subscription, or null when the manager renders
  // nothing itself.
  virtual void Subscribe(int32_t session_id, void** subscription) = 0;
  // Accounts to play; empty: all.
  virtual void SetPlayFilter(const std::vector<std::string>& accounts) = 0;

 protected:
  virtual ~IVideoTrack() = default;
};

class IVideoTrackManager : public ITrackManager, public IVideoTrack {};

}  // namespace play

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_PLAYBACK_INTERFACES_H_
