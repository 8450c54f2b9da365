// The whiteboard commands that change a page's items or carry its data:
// AddItem, MoveItem, DeleteItem, UpdateItem, EditText, OrderItem and
// PostPageData. Each lists its fields in wire order after the header.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_COMMANDS_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_COMMANDS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_command.h"
#include "meeting/whiteboard/common/wb_doc_commands.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_records.h"
#include "meeting/whiteboard/common/wb_text_edit.h"

namespace wb {

// One chunk of a new item's record. The chunk covers [endOffset - length,
// endOffset) of a record of `total` bytes.
class AddItemCommand : public WBCommand {
 public:
  AddItemCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  void GetPageId(WBID* id) const override;
  size_t EstimatedSize() const override;
  int32_t length() const { return data ? data->size() : 0; }

  WBItemRef item;
  // The item to place the new one above; id none when there is none.
  WBItemKey anchor;
  int32_t index = 0;
  int32_t total = 0;
  int32_t endOffset = 0;
  scoped_refptr<base::WrappedMemory> data;
};

class MoveItemCommand : public WBDocPageCommand {
 public:
  MoveItemCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  std::vector<WBItemMove> moves;
};

class DeleteItemCommand : public WBDocPageCommand {
 public:
  DeleteItemCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  std::vector<WBItemKey> items;
};

// The draw attributes that an UpdateItem carries only in its style tail.
inline constexpr uint32_t kStyleTailDrawBits =
    kDrawPenStyle | kDrawBrushStyle | kDrawArrowType;

// New drawing attributes for items. Wire: brush colour, pen colour, font,
// pen width, mask, keys; then, when `hasStyleTail`, pen style, brush style
// and arrow type (three 32-bit integers). The tail comes last so that a
// reader that stops after the keys (an older peer, a stored record) reads
// the rest unchanged; a command without it reads those three as zero.
class UpdateItemCommand : public WBDocPageCommand {
 public:
  UpdateItemCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  WBItemDrawConfig config;
  uint32_t mask = 0;
  std::vector<WBItemKey> items;
  bool hasStyleTail = false;
};

// One change of a text item's text. Wire: item, flag, op, end, position,
// unit after, unit before, new length, new text (UTF-8).
class EditTextCommand : public WBCommand {
 public:
  EditTextCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  void GetPageId(WBID* id) const override;
  size_t EstimatedSize() const override;

  WBItemRef item;
  bool flag = false;
  WBTextEdit edit;
};

class OrderItemCommand : public WBDocPageCommand {
 public:
  OrderItemCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  size_t EstimatedSize() const override;

  // 0 top, 1 bottom, 2 up, 3 down.
  int32_t orderType = 0;
  WBItemKey item;
  WBItemKey neighbour;
};

class PostPageDataCommand : public WBCommand {
 public:
  PostPageDataCommand();
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;
  void GetDocId(WBID* id) const override;
  void GetPageId(WBID* id) const override;
  size_t EstimatedSize() const override;

  WBPageData chunk;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_COMMANDS_H_
