#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_ids.h"

namespace conf {
namespace {

constexpr uint32_t kLargestNumber = 255;

bool IsFree(uint32_t number,
            uint32_t room_id,
            const std::set<uint32_t>& taken) {
  const uint32_t id = MakeGroupId(room_id, number);
  return id != room_id && !taken.count(id);
}

}  // namespace

std::optional<uint32_t> ChooseGroupNumber(uint16_t counter,
                                          uint32_t room_id,
                                          const std::set<uint32_t>& taken) {
  if (counter >= 1 && counter <= kLargestNumber &&
      IsFree(counter, room_id, taken)) {
    return counter;
  }
  for (uint32_t number = 1; number <= kLargestNumber; ++number) {
    if (IsFree(number, room_id, taken))
      return number;
  }
  return std::nullopt;
}

}  // namespace conf
