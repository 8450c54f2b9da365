/*
 * Encodes and sizes an identifier: Read, Write and WireSize must agree on field order, four number
 * bytes and then the owner string.
 */
#include "meeting/whiteboard/common/wb_id.h"

namespace wb {

void WBID::Read(base::ByteStream& stream) {
  number = static_cast<int32_t>(stream.ReadUInt32());
  stream.ReadString(owner);
}

void WBID::Write(base::ByteStream& stream) const {
  stream.WriteUInt32(static_cast<uint32_t>(number));
  stream.WriteString(owner);
}

size_t WBID::WireSize() const {
  return 4 + base::ByteStream::EncodedStringSize(owner, false);
}

}  // namespace wb
