// The drawing attributes of whiteboard items: WBFontDesc, the font of a text
// item, and WBItemDrawConfig, the attribute set that the option bar edits
// and that item updates carry, with its change mask.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_DRAW_CONFIG_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_DRAW_CONFIG_H_

#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace wb {

// The change mask: an operation applies exactly the attributes whose bits
// are set.
enum WBDrawConfigFlag : uint32_t {
  kDrawPenColor = 0x01,
  kDrawPenWidth = 0x02,
  kDrawPenStyle = 0x04,
  kDrawBrushColor = 0x08,
  kDrawBrushStyle = 0x10,
  kDrawArrowType = 0x20,
  kDrawFont = 0x40,
};

struct WBFontDesc {
  // The wire form, wherever a font travels: family, weight, pixel size,
  // bold, italic, strike-out, underline (strike-out before underline).
  void Read(base::ByteStream& stream);
  void Write(base::ByteStream& stream) const;

  friend bool operator==(const WBFontDesc&, const WBFontDesc&) = default;

  // -1: not set (the tools put 50).
  int32_t weight = -1;
  // 0: not set.
  float pixelSize = 0.0f;
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  // UTF-8.
  std::string family;
};

struct WBItemDrawConfig {
  friend bool operator==(const WBItemDrawConfig&,
                         const WBItemDrawConfig&) = default;

  float penWidth = 0.0f;
  // 32-bit ARGB.
  int32_t penColor = 0;
  int32_t brushColor = 0;
  // Qt's pen-style and brush-style numbering.
  int32_t penStyle = 0;
  int32_t brushStyle = 0;
  // 0 none, 1 a head at the end corner, 2 heads at both corners.
  int32_t arrowType = 0;
  WBFontDesc font;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_DRAW_CONFIG_H_
