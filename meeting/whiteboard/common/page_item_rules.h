// The rules by which a page applies the received item commands that the
// page base leaves to its owner (EditText, OrderItem, and UpdateItem with
// or without its style tail), written once so that every party
// that keeps a copy of a page (the engine's pages and the room's store)
// ends with the same items. Engine thread of the page only.
#ifndef MEETING_WHITEBOARD_COMMON_PAGE_ITEM_RULES_H_
#define MEETING_WHITEBOARD_COMMON_PAGE_ITEM_RULES_H_

#include <cstdint>

#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/common/wb_item_commands.h"

namespace wb {

// A received EditText. The item with the command's id (number and owner)
// takes the edit only when its version is the command's previous version,
// or its modifier the command's previous modifier, or the command's flag
// overrides; it then takes the command's stamps whether or not the text
// accepted the edit. Answers the item when its text took the edit (the
// caller tells its observers), else null.
IWBItem* ApplyReceivedEditText(BasicWBPage& page,
                               const EditTextCommand& command);

// A received OrderItem: the item goes directly above its neighbour; the
// order kind is not consulted and nothing is restamped. Nothing happens
// on an empty page, for an item that is its own neighbour, or when either
// is missing. Calls the page's OnItemOrdered hook when it moved the item.
// Answers 0.
int ApplyReceivedOrderItem(BasicWBPage& page, const OrderItemCommand& command);

// A received UpdateItem, applied by the page base. A command without its
// style tail (from an older peer or record) has kStyleTailDrawBits masked
// off, so that the receiver keeps its own pen style, brush style and
// arrow instead of taking zeros. Answers 0.
int ApplyReceivedUpdateItem(BasicWBPage& page,
                            const UpdateItemCommand& command);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_PAGE_ITEM_RULES_H_
