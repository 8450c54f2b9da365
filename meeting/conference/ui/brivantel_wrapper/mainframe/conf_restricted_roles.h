// The attendee roles whose control bar and main menu leave out what changes
// the room or the own name: role 1, an observer, and role 6. (The wider
// IsRestrictedRole of the attendee records adds the ordinary role 0.)
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_RESTRICTED_ROLES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_RESTRICTED_ROLES_H_

#include <cstdint>

namespace conf {

inline constexpr uint32_t kRestrictedRole1 = 1;
inline constexpr uint32_t kRestrictedRole6 = 6;

constexpr bool IsBarRestrictedRole(uint32_t role) {
  return role == kRestrictedRole1 || role == kRestrictedRole6;
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_RESTRICTED_ROLES_H_
