// The pen-drawn items: WBItemShapeBase (pen colour, width and style) and its
// three classes, WBItemLine (type 0, with arrow heads), WBItemShape (types
// 3 to 7, with a brush) and WBItemCurve (types 1 and 2, a point list).
#ifndef MEETING_WHITEBOARD_COMMON_WB_ITEM_SHAPES_H_
#define MEETING_WHITEBOARD_COMMON_WB_ITEM_SHAPES_H_

#include <cstdint>
#include <vector>

#include "meeting/whiteboard/common/wb_item_impl.h"

namespace wb {

class WBItemShapeBase : public WBItemImpl {
 public:
  WBItemShapeBase(uint32_t type, bool is_content);
  ~WBItemShapeBase() override;

  WBItemDrawConfig GetDrawConfig() const override;
  int32_t GetPenColor() const override;
  float GetPenWidth() const override;
  int32_t GetPenStyle() const override;
  // Pen colour 0x01, width 0x02, style 0x04.
  int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) override;
  WBItemRecordChain Serialize() const override;

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  int32_t penColor_ = 0;
  float penWidth_ = 1.0f;
  uint32_t penStyle_ = 1;
};

class WBItemLine : public WBItemShapeBase {
 public:
  WBItemLine();
  ~WBItemLine() override;

  WBItemDrawConfig GetDrawConfig() const override;
  int32_t GetArrowType() const override;
  // The pen attributes and the arrow type (0x20).
  int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) override;
  WBItemRecordChain Serialize() const override;

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  uint32_t arrowType_ = 0;
};

class WBItemShape : public WBItemShapeBase {
 public:
  // `type` 3 to 7.
  explicit WBItemShape(uint32_t type);
  ~WBItemShape() override;

  WBItemDrawConfig GetDrawConfig() const override;
  int32_t GetBrushColor() const override;
  int32_t GetBrushStyle() const override;
  // The pen attributes, brush colour 0x08 and brush style 0x10.
  int SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) override;
  WBItemRecordChain Serialize() const override;

 protected:
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  int32_t brushColor_ = 0;
  uint32_t brushStyle_ = 0;
};

class WBItemCurve : public WBItemShapeBase {
 public:
  // Kind 0 is a stroke (type 1), 1 a marker stroke (type 2).
  explicit WBItemCurve(int kind);
  ~WBItemCurve() override;

  WBPoint GetStartPoint() const override;
  WBPoint GetEndPoint() const override;
  // Moves the whole stroke by `start` minus its first point; the end point
  // is ignored. -1 without points.
  int SetCorners(const WBPoint& start, const WBPoint& end) override;
  // The corners become the points' bounding box. An empty list leaves the
  // corners as they are.
  void SetPoints(std::vector<WBPoint> points) override;
  const std::vector<WBPoint>& GetPoints() const override;
  WBItemRecordChain Serialize() const override;

 protected:
  // The corners stay those of the head; they are not recomputed.
  void ReadBlocks(RecordReader& reader,
                  const scoped_refptr<base::WrappedMemory>& memory) override;

 private:
  std::vector<WBPoint> points_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_ITEM_SHAPES_H_
