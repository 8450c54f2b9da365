// The settings' seven start-up restriction flags that the room's start-up
// options call for. The flags are only ever set while the process runs, so
// the caller ors these into what the settings hold.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_RESTRICTIONS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_RESTRICTIONS_H_

#include <cstdint>

#include "meeting/conference/common/pb/conf_startup_options.pb.h"

namespace conf {

// Flag n (1 to 7) of the settings is bit n - 1.
inline constexpr uint32_t StartupRestrictionBit(int flag) {
  return 1u << (flag - 1);
}

uint32_t StartupRestrictionsFor(const ConfStartupOptions& options);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_RESTRICTIONS_H_
