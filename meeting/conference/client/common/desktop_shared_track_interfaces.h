// The playback engine's face of the desktop-share track: the track manager
// to which the player routes the objects of every recorded desktop-share
// session, and the track through which one window shows the played share.
#ifndef MEETING_CONFERENCE_CLIENT_COMMON_DESKTOP_SHARED_TRACK_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_COMMON_DESKTOP_SHARED_TRACK_INTERFACES_H_

#include <cstdint>

#include "meeting/conference/client/common/track_manager_interfaces.h"

namespace ss {
class DecoderObserver;
}  // namespace ss

namespace play {

// The object type of desktop-share data in requests for more data.
inline constexpr int32_t kDesktopShareObjectType = 4;

class IDesktopSharedTrack {
 public:
  // One viewer at a time: false while one is set. The value is unused.
  virtual bool AddViewer(int32_t value, ss::DecoderObserver* viewer) = 0;
  virtual void RemoveViewer(int32_t value) = 0;

 protected:
  virtual ~IDesktopSharedTrack() = default;
};

class IDesktopSharedTrackManager : public ITrackManager,
                                   public IDesktopSharedTrack {};

}  // namespace play

#endif  // MEETING_CONFERENCE_CLIENT_COMMON_DESKTOP_SHARED_TRACK_INTERFACES_H_
