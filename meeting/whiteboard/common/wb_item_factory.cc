/*
 * Turns a record's type number into an empty item of the class that handles it, ready to parse the
 * record.
 */
#include "meeting/whiteboard/common/wb_item_factory.h"

#include "meeting/whiteboard/common/wb_item_payload.h"
#include "meeting/whiteboard/common/wb_item_shapes.h"
#include "meeting/whiteboard/common/wb_item_text.h"

namespace wb {

WBItemFactoryClient::WBItemFactoryClient() = default;

WBItemFactoryClient::~WBItemFactoryClient() = default;

// One class serves several types, so shapes and data items are given the number itself and curves
// a kind. Callers must test for null, which any number above 13 gives.
std::unique_ptr<WBItemImpl> WBItemFactoryClient::Create(uint32_t type) const {
  switch (type) {
    case kItemLine:
      return std::make_unique<WBItemLine>();
    case kItemCurve:
      return std::make_unique<WBItemCurve>(0);
    case kItemMarker:
      return std::make_unique<WBItemCurve>(1);
    case kItemRectangle:
    case kItemRoundRectangle:
    case kItemShapeNoOutline:
    case kItemRhombus:
    case kItemEllipse:
      return std::make_unique<WBItemShape>(type);
    case kItemText:
      return std::make_unique<WBItemText>();
    case kItemData:
    case kItemData11:
    case kItemData12:
    case kItemData13:
      return std::make_unique<WBItemData>(type, true);
    case kItemImage:
      return std::make_unique<WBItemImage>(true);
    default:
      return nullptr;
  }
}

}  // namespace wb
