// The command entry: a command serialised once and shared by reference
// between the send queue, the send task and the recorder, with a copy of its
// header and the document and page it concerns. Also the stamping of the
// commands this participant issues with the process-wide sequence counter.
#ifndef MEETING_WHITEBOARD_COMMON_WB_COMMAND_ENTRY_H_
#define MEETING_WHITEBOARD_COMMON_WB_COMMAND_ENTRY_H_

#include <cstdint>
#include <string>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_id.h"

namespace wb {

class WBCommandEntry : public base::RefCountedThreadSafe<WBCommandEntry> {
 public:
  WBCommandEntry() = default;
  WBCommandEntry(const WBCommandEntry&) = delete;
  WBCommandEntry& operator=(const WBCommandEntry&) = delete;

  uint16_t type = kInvalidCommandType;
  uint32_t sequence = 0;
  std::string sender;
  UInt128 userMask = 0;
  std::string origin;
  // None when the class names no document or page.
  WBID docId;
  WBID pageId;
  // The serialised command.
  scoped_refptr<base::WrappedMemory> data;

 private:
  friend class base::RefCountedThreadSafe<WBCommandEntry>;
  ~WBCommandEntry() = default;
};

// Stamps a command this participant issues: the next sequence number,
// `user_id` as sender and origin, a zero mask. The counter starts at a
// random value drawn from the whole i32 range, never hands out -1 (it draws
// a new start instead) and is safe to use from any thread.
void InitCommandHeader(const std::string& user_id, WBCommand* command);

// Serialises `command` into a new entry (the caller holds its reference).
scoped_refptr<WBCommandEntry> SerializeCommand(const WBCommand& command);

namespace internal {
// Puts the counter at `value` (-1: unset), for tests.
void SetSequenceCounterForTesting(int32_t value);
}  // namespace internal

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_COMMAND_ENTRY_H_
