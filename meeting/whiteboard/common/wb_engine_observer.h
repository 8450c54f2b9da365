// IWhiteboardEngine: the whiteboard engine's face towards the meeting side
// and the record player. Its Observer is the sink through which every
// command the engine, its documents and its pages make leaves them.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_
#define MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_

#include "meeting/whiteboard/common/wb_command.h"

namespace wb {

class IWhiteboardEngine {
 public:
  class Observer {
   public:
    // Called synchronously on the UI thread with a command that lives on
    // the caller's stack until the call returns. `send` true: send it to
    // the room and record it; false: record it only.
    virtual void SendCommand(const WBCommand& command, bool send) = 0;
    virtual ~Observer() = default;
  };

  virtual ~IWhiteboardEngine() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ENGINE_OBSERVER_H_
