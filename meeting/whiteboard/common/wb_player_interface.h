// IWBPlayer: what the playback side uses to replay the whiteboard track of
// a recorded conference, one record (one serialised command) at a time, on
// the thread of the engine and its views.
#ifndef MEETING_WHITEBOARD_COMMON_WB_PLAYER_INTERFACE_H_
#define MEETING_WHITEBOARD_COMMON_WB_PLAYER_INTERFACE_H_

#include <cstddef>

#include "meeting/whiteboard/common/wb_client_interface.h"

namespace wb {

class IWBPlayer {
 public:
  // The engine the replayed whiteboard lives in (for the views).
  virtual IWBClientEngine* GetEngine() = 0;
  // -1 for no data; otherwise the handler's result for the record.
  virtual int PlayData(const void* data, size_t length) = 0;
  // Back to no documents, for a seek.
  virtual int Reset() = 0;
  virtual ~IWBPlayer() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_PLAYER_INTERFACE_H_
