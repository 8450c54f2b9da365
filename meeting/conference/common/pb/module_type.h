// Numbers of the client's modules by name.
#ifndef MEETING_CONFERENCE_COMMON_PB_MODULE_TYPE_H_
#define MEETING_CONFERENCE_COMMON_PB_MODULE_TYPE_H_

#include <cstdint>
#include <string_view>

namespace conf {

// "voice" 0, "video" 1, "whiteboard" 2, "screenshare" 3, "fileshare" 4,
// "recorder" 9; -1 for any other name (compared byte for byte).
int32_t ModuleTypeFromName(std::string_view name);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_PB_MODULE_TYPE_H_
