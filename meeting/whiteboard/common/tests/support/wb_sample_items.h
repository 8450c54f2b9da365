// Items of every type with every field set to a distinct value, for the
// round-trip, conformance and page-data tests.
#ifndef MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_ITEMS_H_
#define MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_ITEMS_H_

#include <cstdint>
#include <memory>

#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {
namespace test {

// Type 0 to 13; `seed` varies the values (and the id number). Image and
// data items carry both payloads, `payload_size` bytes of the first and a
// short second one; `content` chooses the content or annotation form.
std::unique_ptr<WBItemImpl> MakeSampleItem(uint32_t type,
                                           uint32_t seed,
                                           bool content = true,
                                           uint32_t payload_size = 37);

}  // namespace test
}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_TESTS_SUPPORT_WB_SAMPLE_ITEMS_H_
