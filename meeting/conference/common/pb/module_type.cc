/*
 * Finds a name by scanning a constant table from the top; each row stores its number, since
 * recorder's 9 breaks the row order.
 */
#include "meeting/conference/common/pb/module_type.h"

namespace conf {

int32_t ModuleTypeFromName(std::string_view name) {
  struct Entry {
    std::string_view name;
    int32_t type;
  };
  static constexpr Entry kModules[] = {
      {"voice", 0},       {"video", 1},     {"whiteboard", 2},
      {"screenshare", 3}, {"fileshare", 4}, {"recorder", 9},
  };
  for (const Entry& entry : kModules) {
    if (entry.name == name)
      return entry.type;
  }
  return -1;
}

}  // namespace conf
