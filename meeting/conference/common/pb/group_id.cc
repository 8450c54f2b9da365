/*
 * Builds and splits 32-bit ids by shift and mask.
 */
#include "meeting/conference/common/pb/group_id.h"

namespace conf {

namespace {
constexpr uint32_t kConferenceIdMask = 0xFFFFFF;
constexpr int kNumberShift = 24;
}  // namespace

// Neither argument is masked: conference_id must fit in 24 bits and number in 8, or the parts read
// back differ.
uint32_t MakeGroupId(uint32_t conference_id, uint32_t number) {
  return conference_id | (number << kNumberShift);
}

uint32_t GroupConferenceId(uint32_t group_id) {
  return group_id & kConferenceIdMask;
}

uint32_t GroupNumber(uint32_t group_id) {
  return group_id >> kNumberShift;
}

bool IsConferenceId(uint32_t group_id) {
  return group_id <= kConferenceIdMask;
}

}  // namespace conf
