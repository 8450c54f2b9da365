// WBItemFactoryClient: the engine's item factory, which answers a new empty
// item for a record's type number.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_FACTORY_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_FACTORY_H_

#include <cstdint>
#include <memory>

#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {

class WBItemFactoryClient {
 public:
  WBItemFactoryClient();
  virtual ~WBItemFactoryClient();

  // 0 a line, 1 and 2 a curve (kind 0 or 1), 3 to 7 a shape, 8 a text, 9
  // and 11 to 13 a data item and 10 an image item (both with the content
  // flag set); null for any other number.
  virtual std::unique_ptr<WBItemImpl> Create(uint32_t type) const;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_FACTORY_H_
