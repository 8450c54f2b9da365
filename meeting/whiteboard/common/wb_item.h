// IWBItem: every mark on a whiteboard page (lines, strokes, outline shapes,
// text boxes, pictures, document data objects), with the geometry types its
// operations use. Items live on the engine's thread and carry no locks;
// references that operations hand out stay valid until the item changes or
// is deleted.
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "base/string16.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "meeting/whiteboard/common/wb_item_key.h"
#include "meeting/whiteboard/common/wb_text_edit.h"

namespace wb {

// Item type numbers, the first field of every item record.
enum WBItemType : uint32_t {
  kItemLine = 0,
  kItemCurve = 1,
  // A highlighter stroke.
  kItemMarker = 2,
  kItemRectangle = 3,
  kItemRoundRectangle = 4,
  kItemShapeNoOutline = 5,
  kItemRhombus = 6,
  kItemEllipse = 7,
  kItemText = 8,
  kItemData = 9,
  kItemImage = 10,
  kItemData11 = 11,
  kItemData12 = 12,
  kItemData13 = 13,
  kItemTypeLast = 13,
};

struct WBPoint {
  friend bool operator==(const WBPoint&, const WBPoint&) = default;
  int32_t x = 0;
  int32_t y = 0;
};

struct WBRect {
  friend bool operator==(const WBRect&, const WBRect&) = default;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct WBImageSize {
  friend bool operator==(const WBImageSize&, const WBImageSize&) = default;
  int32_t width = 0;
  int32_t height = 0;
};

struct WBItemPayloadInfo {
  int32_t type = -1;
  int32_t primaryFormat = -1;
  int32_t secondaryFormat = -1;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
  scoped_refptr<base::WrappedMemory> primaryData;
  scoped_refptr<base::WrappedMemory> secondaryData;
};

class IWBItem {
 public:
  virtual ~IWBItem() = default;

  virtual WBItemPayloadInfo GetPayloadInfo() const = 0;
  // The record's type, or -1 (as u32) when the record named one above 13.
  virtual uint32_t GetType() const = 0;
  virtual int32_t GetFormat() const = 0;
  virtual WBImageSize GetImageSize() const = 0;
  virtual bool IsContent() const = 0;
  virtual const WBItemKey& GetKey() const = 0;
  virtual WBPoint GetStartPoint() const = 0;
  virtual WBPoint GetEndPoint() const = 0;
  // The smallest rectangle spanning the two corners; extents saturate at
  // the 32-bit limit.
  virtual WBRect GetBounds() const = 0;
  virtual WBTextEdit GetTextEdit() const = 0;
  virtual WBItemDrawConfig GetDrawConfig() const = 0;
  virtual const base::string16& GetText() const = 0;
  virtual const WBFontDesc& GetFont() const = 0;
  virtual int32_t GetPenColor() const = 0;
  virtual float GetPenWidth() const = 0;
  virtual int32_t GetBrushColor() const = 0;
  virtual int32_t GetPenStyle() const = 0;
  virtual int32_t GetBrushStyle() const = 0;
  virtual int32_t GetArrowType() const = 0;
  virtual int SetKey(const WBItemKey& key) = 0;
  virtual int SetContent(bool content) = 0;
  virtual int SetCorners(const WBPoint& start, const WBPoint& end) = 0;
  // Clips the item to, or centres it on, a page of that size, per axis.
  virtual int FitInto(int32_t width, int32_t height) = 0;
  // 0 when at least one masked attribute of the item's class was applied.
  virtual int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) = 0;
  // `previous` false sets (modifier, version), true the previous pair.
  virtual int SetStamp(const std::string& user_id,
                       int32_t version,
                       bool previous) = 0;
  virtual int ApplyTextEdit(const WBTextEdit& edit) = 0;
  virtual void SetPoints(std::vector<WBPoint> points) = 0;
  virtual const std::vector<WBPoint>& GetPoints() const = 0;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_H_
