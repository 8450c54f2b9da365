// The playback engine's face of the whiteboard track: the track manager to
// which the player routes the objects of every recorded whiteboard session
// (each one serialised whiteboard command), and the track through which
// the player's views find the whiteboard engine that shows them.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_WHITEBOARD_TRACK_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_WHITEBOARD_TRACK_INTERFACES_H_

#include <cstdint>

#include "meeting/conference/client/common/track_manager_interfaces.h"

namespace wb {
class IWBClientEngine;
}  // namespace wb

namespace play {

// The object type of whiteboard data in requests for more data.
inline constexpr int32_t kWhiteboardObjectType = 3;

class IWhiteboardTrack {
 public:
  virtual wb::IWBClientEngine* GetEngine() = 0;

 protected:
  virtual ~IWhiteboardTrack() = default;
};

class IWhiteboardTrackManager : public ITrackManager,
                                public IWhiteboardTrack {};

}  // namespace play

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_WHITEBOARD_TRACK_INTERFACES_H_
