// The class of each whiteboard command type, and the decoding of one
// command's bytes into it.
#ifndef MEETING_WHITEBOARD_COMMON_WB_COMMAND_FACTORY_H_
#define MEETING_WHITEBOARD_COMMON_WB_COMMAND_FACTORY_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "meeting/whiteboard/common/wb_command.h"

namespace wb {

// A new command of `type` with its defaults; null outside 256..287.
std::unique_ptr<WBCommand> CreateCommand(uint16_t type);

// Reads the type at the start of `data`, then the whole command with the
// class of that type. Null for a type without a class; a command the bytes
// cannot hold is the byte stream's read failure, which passes to the caller.
std::unique_ptr<WBCommand> ReadCommand(const void* data, size_t size);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_COMMAND_FACTORY_H_
