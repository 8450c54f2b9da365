/*
 * Applies received edit, order and update commands to a page. Items are looked up by id, and the
 * page or the item makes the change; a command refused here leaves the page as it was.
 */
#include "meeting/whiteboard/common/page_item_rules.h"

namespace wb {

IWBItem* ApplyReceivedEditText(BasicWBPage& page,
                               const EditTextCommand& command) {
  WBItemImpl* item = page.FindItem(command.item.item.id);
  if (!item)
    return nullptr;
  const WBItemKey& key = item->GetKey();
  const WBItemKey& stamp = command.item.item;
  // Refusal needs both to differ: for previous version 5 by A, an item at version 6 by A still
  // takes the edit, one at version 6 by B does not unless flagged.
  if (key.version != stamp.previousVersion &&
      key.modifier != stamp.previousModifier && !command.flag) {
    return nullptr;
  }
  const int answer = item->ApplyTextEdit(command.edit);
  item->SetStamp(stamp.modifier, stamp.version, false);
  item->SetStamp(stamp.previousModifier, stamp.previousVersion, true);
  return answer == 0 ? item : nullptr;
}

int ApplyReceivedOrderItem(BasicWBPage& page, const OrderItemCommand& command) {
  if (page.items().empty() || command.item.id == command.neighbour.id)
    return 0;
  WBItemImpl* anchor = page.FindItem(command.neighbour.id);
  WBItemImpl* item = anchor ? page.FindItem(command.item.id) : nullptr;
  if (!anchor || !item)
    return 0;
  page.MoveItemAbove(item, anchor);
  page.OnItemOrdered(anchor, item);
  return 0;
}

int ApplyReceivedUpdateItem(BasicWBPage& page,
                            const UpdateItemCommand& command) {
  if (command.hasStyleTail)
    return page.ApplyUpdateItems(command);
  // The command is const, so the mask is narrowed in a copy.
  UpdateItemCommand update = command;
  update.mask &= ~kStyleTailDrawBits;
  return page.ApplyUpdateItems(update);
}

}  // namespace wb
