// Commands of every type with each field set to the value its dotted field
// name gives (the rule the Python reader and writer applies too), so that
// a field written in the wrong place changes the bytes.
#ifndef MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_COMMANDS_H_
#define MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_COMMANDS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "meeting/whiteboard/common/wb_command.h"

namespace wb {
namespace test {

std::unique_ptr<WBCommand> MakeSampleCommand(uint16_t type);

// The command's bytes.
std::vector<uint8_t> BytesOfCommand(const WBCommand& command);

}  // namespace test
}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_COMMANDS_H_
