/*
 * Encodes and decodes an item key over a byte stream. Read takes the fields in the order Write
 * puts them, and WireSize adds up the same fields, so the three must change together.
 */
#include "meeting/whiteboard/common/wb_item_key.h"

namespace wb {

void WBItemKey::Read(base::ByteStream& stream) {
  id.Read(stream);
  stream.ReadString(modifier);
  stream.ReadString(previousModifier);
  version = stream.ReadInt32();
  previousVersion = stream.ReadInt32();
}

void WBItemKey::Write(base::ByteStream& stream) const {
  id.Write(stream);
  stream.WriteString(modifier);
  stream.WriteString(previousModifier);
  stream.WriteInt32(version);
  stream.WriteInt32(previousVersion);
}

// The closing 8 stands for the two 32-bit versions.
size_t WBItemKey::WireSize() const {
  return id.WireSize() + base::ByteStream::EncodedStringSize(modifier, false) +
         base::ByteStream::EncodedStringSize(previousModifier, false) + 8;
}

}  // namespace wb
