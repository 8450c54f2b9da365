// Discussion group ids (conf::MakeGroupId): the group's number in the top
// 8 bits over the room's id, which the server and the other clients read.
// A room id with bits in its top 8 leaves fewer distinct ids, and numbers
// above 255 lose their bits, so a new group takes its number only where
// the id is still free.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_IDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_IDS_H_

#include <cstdint>
#include <optional>
#include <set>

#include "meeting/conference/common/pb/group_id.h"

namespace conf {

// The number of a new group: `counter` while it is 1 to 255 and its id is
// neither the room's nor one of `taken`; else the lowest such number; none
// when every id is used.
std::optional<uint32_t> ChooseGroupNumber(uint16_t counter,
                                          uint32_t room_id,
                                          const std::set<uint32_t>& taken);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_GROUP_DISCUSSION_CONF_GROUP_IDS_H_
