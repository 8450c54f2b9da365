/*
 * Reads and writes a font's wire form. The weight crosses as an unsigned word, so an unset -1
 * returns as -1.
 */
#include "meeting/whiteboard/common/wb_item_draw_config.h"

namespace wb {

void WBFontDesc::Read(base::ByteStream& stream) {
  stream.ReadString(family);
  weight = static_cast<int32_t>(stream.ReadUInt32());
  pixelSize = stream.ReadFloat();
  bold = stream.ReadBool();
  italic = stream.ReadBool();
  strikeOut = stream.ReadBool();
  underline = stream.ReadBool();
}

void WBFontDesc::Write(base::ByteStream& stream) const {
  stream.WriteString(family);
  stream.WriteUInt32(static_cast<uint32_t>(weight));
  stream.WriteFloat(pixelSize);
  // The flags are bytes in memory; any nonzero value, such as 2, is sent as true.
  stream.WriteBool(bold != 0);
  stream.WriteBool(italic != 0);
  stream.WriteBool(strikeOut != 0);
  stream.WriteBool(underline != 0);
}

}  // namespace wb
