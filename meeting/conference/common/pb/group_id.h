// Discussion-group ids: the group's number in bits 24-31 and the room id in
// bits 0-23; the main venue's id is the room id itself.
#ifndef MEETING_CONFERENCE_COMMON_PB_GROUP_ID_H_
#define MEETING_CONFERENCE_COMMON_PB_GROUP_ID_H_

#include <cstdint>

namespace conf {

// The id of group `number` of room `conference_id`.
uint32_t MakeGroupId(uint32_t conference_id, uint32_t number);
uint32_t GroupConferenceId(uint32_t group_id);
uint32_t GroupNumber(uint32_t group_id);
// True for the main venue (an id below 0x1000000).
bool IsConferenceId(uint32_t group_id);

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_PB_GROUP_ID_H_
