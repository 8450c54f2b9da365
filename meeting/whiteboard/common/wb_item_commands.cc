/*
 * Encodes, decodes and sizes the commands that act on a page's items. Each Read and Write lets its
 * base handle the header first and then passes its own fields in one fixed order, so a change to
 * one needs the same change in the other and in EstimatedSize. Commands built on WBDocPageCommand
 * get their page ids from that base, while those built directly on WBCommand answer them from the
 * item or chunk they carry. Reads return no status, and the fields are taken as the stream gives
 * them.
 */
#include "meeting/whiteboard/common/wb_item_commands.h"

#include <string>

#include "base/utf_string_conversions.h"

namespace wb {

AddItemCommand::AddItemCommand() : WBCommand(kAddItem) {}

void AddItemCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  item.Read(stream);
  anchor.Read(stream);
  index = stream.ReadInt32();
  total = stream.ReadInt32();
  endOffset = stream.ReadInt32();
  data = ReadDataField(stream);
}

void AddItemCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  item.Write(stream);
  anchor.Write(stream);
  stream.WriteInt32(index);
  stream.WriteInt32(total);
  stream.WriteInt32(endOffset);
  WriteDataField(stream, data);
}

// The ids come out of the item reference, so they hold defaults until Read has run or the sender
// has filled in item.
void AddItemCommand::GetDocId(WBID* id) const {
  *id = item.doc;
}

void AddItemCommand::GetPageId(WBID* id) const {
  *id = item.page;
}

size_t AddItemCommand::EstimatedSize() const {
  // The 12 is index, total and endOffset, at four bytes each.
  return WBCommand::EstimatedSize() + item.WireSize() + anchor.WireSize() + 12 +
         DataFieldSize(data);
}

MoveItemCommand::MoveItemCommand() : WBDocPageCommand(kMoveItem) {}

void MoveItemCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  ReadList(stream, moves);
}

void MoveItemCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  WriteList(stream, moves);
}

size_t MoveItemCommand::EstimatedSize() const {
  // The 4 is a fixed cost of the list, so a command with no moves still counts it.
  size_t size = WBDocPageCommand::EstimatedSize() + 4;
  for (const WBItemMove& move : moves)
    size += move.item.WireSize() + 16;
  return size;
}

DeleteItemCommand::DeleteItemCommand() : WBDocPageCommand(kDeleteItem) {}

void DeleteItemCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  ReadList(stream, items);
}

void DeleteItemCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  WriteList(stream, items);
}

size_t DeleteItemCommand::EstimatedSize() const {
  size_t size = WBDocPageCommand::EstimatedSize() + 4;
  for (const WBItemKey& key : items)
    size += key.WireSize();
  return size;
}

UpdateItemCommand::UpdateItemCommand() : WBDocPageCommand(kUpdateItem) {}

void UpdateItemCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  // Starts from defaults so that a command object read a second time keeps no pen style, brush
  // style or arrow type from the first record when the new one has no tail.
  config = WBItemDrawConfig();
  config.brushColor = static_cast<int32_t>(stream.ReadUInt32());
  config.penColor = static_cast<int32_t>(stream.ReadUInt32());
  config.font.Read(stream);
  config.penWidth = stream.ReadFloat();
  mask = stream.ReadUInt32();
  ReadList(stream, items);
  // The tail is recognised only by what is left after the keys, so this test must follow ReadList.
  // With 12 bytes left the three integers are read; with 11 the tail counts as absent and the
  // styles stay zero.
  size_t available = 0;
  // Fewer bytes than the tail's three fields are ignored, as bytes after
  // the last field are for every command.
  hasStyleTail = stream.GetAvailable(&available) && available >= 12;
  if (hasStyleTail) {
    config.penStyle = stream.ReadInt32();
    config.brushStyle = stream.ReadInt32();
    config.arrowType = stream.ReadInt32();
  }
}

void UpdateItemCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  stream.WriteUInt32(static_cast<uint32_t>(config.brushColor));
  stream.WriteUInt32(static_cast<uint32_t>(config.penColor));
  config.font.Write(stream);
  stream.WriteFloat(config.penWidth);
  stream.WriteUInt32(mask);
  WriteList(stream, items);
  // The mask has already gone out as it stands. When this flag is false the three style values are
  // not sent, even if the mask names them, and the reader sees zeros for them.
  if (hasStyleTail) {
    stream.WriteInt32(config.penStyle);
    stream.WriteInt32(config.brushStyle);
    stream.WriteInt32(config.arrowType);
  }
}

size_t UpdateItemCommand::EstimatedSize() const {
  // The terms follow the wire: 8 for the two colours, the family string, 12 for the rest of the
  // font (weight, pixel size and four one-byte flags), 8 for pen width and mask, and 4 for the
  // list. The tail adds 12 only when it will be written.
  size_t size = WBDocPageCommand::EstimatedSize() + 8 +
                StringWireSize(config.font.family) + 12 + 8 + 4 +
                (hasStyleTail ? 12 : 0);
  for (const WBItemKey& key : items)
    size += key.WireSize();
  return size;
}

EditTextCommand::EditTextCommand() : WBCommand(kEditText) {}

void EditTextCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  item.Read(stream);
  flag = stream.ReadBool();
  edit.op = stream.ReadInt32();
  edit.end = stream.ReadInt32();
  edit.position = stream.ReadInt32();
  edit.charAfter = stream.ReadUInt16();
  edit.charBefore = stream.ReadUInt16();
  edit.newLength = stream.ReadInt32();
  // The text travels as UTF-8 but is edited as UTF-16, so newText.size() counts units, not the
  // bytes on the wire.
  std::string text;
  stream.ReadString(text);
  edit.newText = base::UTF8ToUTF16(text);
}

void EditTextCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  item.Write(stream);
  stream.WriteBool(flag);
  stream.WriteInt32(edit.op);
  stream.WriteInt32(edit.end);
  stream.WriteInt32(edit.position);
  stream.WriteUInt16(edit.charAfter);
  stream.WriteUInt16(edit.charBefore);
  stream.WriteInt32(edit.newLength);
  stream.WriteString(base::UTF16ToUTF8(edit.newText));
}

void EditTextCommand::GetDocId(WBID* id) const {
  *id = item.doc;
}

void EditTextCommand::GetPageId(WBID* id) const {
  *id = item.page;
}

// The 21 is flag 1, op, end and position 12, the two neighbouring units 4 and newLength 4; the 5
// allows for the string's prefix. Ten units of new text count as 35 bytes, even if they are plain
// ASCII and encode to 10.
size_t EditTextCommand::EstimatedSize() const {
  // Three bytes of UTF-8 per UTF-16 unit at most.
  return WBCommand::EstimatedSize() + item.WireSize() + 21 + 5 +
         3 * edit.newText.size();
}

OrderItemCommand::OrderItemCommand() : WBDocPageCommand(kOrderItem) {}

void OrderItemCommand::Read(base::ByteStream& stream) {
  WBDocPageCommand::Read(stream);
  orderType = stream.ReadInt32();
  item.Read(stream);
  neighbour.Read(stream);
}

void OrderItemCommand::Write(base::ByteStream& stream) const {
  WBDocPageCommand::Write(stream);
  stream.WriteInt32(orderType);
  item.Write(stream);
  neighbour.Write(stream);
}

size_t OrderItemCommand::EstimatedSize() const {
  // The 4 is orderType.
  return WBDocPageCommand::EstimatedSize() + 4 + item.WireSize() +
         neighbour.WireSize();
}

PostPageDataCommand::PostPageDataCommand() : WBCommand(kPostPageData) {}

void PostPageDataCommand::Read(base::ByteStream& stream) {
  WBCommand::Read(stream);
  chunk.Read(stream);
}

void PostPageDataCommand::Write(base::ByteStream& stream) const {
  WBCommand::Write(stream);
  chunk.Write(stream);
}

// Both ids are taken from the chunk, which carries its own document and page.
void PostPageDataCommand::GetDocId(WBID* id) const {
  *id = chunk.doc;
}

void PostPageDataCommand::GetPageId(WBID* id) const {
  *id = chunk.page;
}

size_t PostPageDataCommand::EstimatedSize() const {
  return WBCommand::EstimatedSize() + chunk.WireSize();
}

}  // namespace wb
