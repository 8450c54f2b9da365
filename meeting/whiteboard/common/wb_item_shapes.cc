/*
 * Holds the attributes of pen-drawn items and their wire form. Each class deals with its own
 * attributes and calls its parent first, so a record runs from the common item blocks through the
 * pen block to the arrow, brush or point block, and reading goes down the same path. Draw settings
 * arrive with a bit mask, and the results of the levels are combined so that a call succeeds when
 * at least one bit was understood. Curves also tie their corners to their points when they are set
 * or moved.
 */
#include "meeting/whiteboard/common/wb_item_shapes.h"

#include <algorithm>
#include <memory>

#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/record_io.h"
#include "meeting/whiteboard/common/wire_reading.h"

namespace wb {

namespace {

// A point on the wire: x and y as u32.
constexpr size_t kPointWireSize = 8;

}  // namespace

WBItemShapeBase::WBItemShapeBase(uint32_t type, bool is_content)
    : WBItemImpl(type, is_content) {}

WBItemShapeBase::~WBItemShapeBase() = default;

WBItemDrawConfig WBItemShapeBase::GetDrawConfig() const {
  WBItemDrawConfig config;
  config.penWidth = penWidth_;
  config.penColor = penColor_;
  config.penStyle = static_cast<int32_t>(penStyle_);
  return config;
}

int32_t WBItemShapeBase::GetPenColor() const {
  return penColor_;
}

float WBItemShapeBase::GetPenWidth() const {
  return penWidth_;
}

int32_t WBItemShapeBase::GetPenStyle() const {
  return static_cast<int32_t>(penStyle_);
}

// Copies only the attributes selected by the mask. Returns 0 when at least one pen bit is set and
// -1 otherwise; other bits are ignored here, which lets subclasses pass their full mask through.
int WBItemShapeBase::SetDrawConfig(uint32_t mask,
                                   const WBItemDrawConfig& config) {
  if (mask & kDrawPenColor)
    penColor_ = config.penColor;
  if (mask & kDrawPenWidth)
    penWidth_ = config.penWidth;
  if (mask & kDrawPenStyle)
    penStyle_ = static_cast<uint32_t>(config.penStyle);
  return (mask & (kDrawPenColor | kDrawPenWidth | kDrawPenStyle)) ? 0 : -1;
}

WBItemRecordChain WBItemShapeBase::Serialize() const {
  WBItemRecordChain chain = WBItemImpl::Serialize();
  // Colour, width and style take four bytes each. ReadBlocks must take them in this order.
  auto stream = std::make_unique<base::MemoryStream>(12);
  stream->WriteInt32(penColor_);
  stream->WriteFloat(penWidth_);
  stream->WriteUInt32(penStyle_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

void WBItemShapeBase::ReadBlocks(
    RecordReader& reader,
    const scoped_refptr<base::WrappedMemory>& memory) {
  // The stream is sequential, so the parent's fields have to be consumed before the pen fields can
  // be reached.
  WBItemImpl::ReadBlocks(reader, memory);
  base::ByteStream& in = reader.stream();
  penColor_ = in.ReadInt32();
  penWidth_ = in.ReadFloat();
  penStyle_ = in.ReadUInt32();
}

WBItemLine::WBItemLine() : WBItemShapeBase(kItemLine, false) {}

WBItemLine::~WBItemLine() = default;

WBItemDrawConfig WBItemLine::GetDrawConfig() const {
  WBItemDrawConfig config = WBItemShapeBase::GetDrawConfig();
  config.arrowType = static_cast<int32_t>(arrowType_);
  return config;
}

int32_t WBItemLine::GetArrowType() const {
  return static_cast<int32_t>(arrowType_);
}

int WBItemLine::SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) {
  // The parent's answer is kept, not returned at once: mask 0x20 alone makes it -1, yet the arrow
  // bit still turns the result into 0. Mask 0x08, a brush bit, gives -1 for a line.
  const bool pen = WBItemShapeBase::SetDrawConfig(mask, config) == 0;
  if (mask & kDrawArrowType)
    arrowType_ = static_cast<uint32_t>(config.arrowType);
  return pen || (mask & kDrawArrowType) ? 0 : -1;
}

WBItemRecordChain WBItemLine::Serialize() const {
  WBItemRecordChain chain = WBItemShapeBase::Serialize();
  // The arrow type gets a block of its own after the pen block, so the parent's layout is the same
  // for every shape.
  auto stream = std::make_unique<base::MemoryStream>(4);
  stream->WriteUInt32(arrowType_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

void WBItemLine::ReadBlocks(RecordReader& reader,
                            const scoped_refptr<base::WrappedMemory>& memory) {
  WBItemShapeBase::ReadBlocks(reader, memory);
  arrowType_ = reader.stream().ReadUInt32();
}

WBItemShape::WBItemShape(uint32_t type) : WBItemShapeBase(type, false) {}

WBItemShape::~WBItemShape() = default;

WBItemDrawConfig WBItemShape::GetDrawConfig() const {
  WBItemDrawConfig config = WBItemShapeBase::GetDrawConfig();
  config.brushColor = brushColor_;
  config.brushStyle = static_cast<int32_t>(brushStyle_);
  return config;
}

int32_t WBItemShape::GetBrushColor() const {
  return brushColor_;
}

int32_t WBItemShape::GetBrushStyle() const {
  return static_cast<int32_t>(brushStyle_);
}

int WBItemShape::SetDrawConfig(uint32_t mask, const WBItemDrawConfig& config) {
  // Mask 0x18 selects both brush attributes and no pen attribute: the parent returns -1, but the
  // result is 0. Mask 0x09 changes the pen colour and the brush colour in one call.
  const bool pen = WBItemShapeBase::SetDrawConfig(mask, config) == 0;
  if (mask & kDrawBrushColor)
    brushColor_ = config.brushColor;
  if (mask & kDrawBrushStyle)
    brushStyle_ = static_cast<uint32_t>(config.brushStyle);
  return pen || (mask & (kDrawBrushColor | kDrawBrushStyle)) ? 0 : -1;
}

WBItemRecordChain WBItemShape::Serialize() const {
  WBItemRecordChain chain = WBItemShapeBase::Serialize();
  auto stream = std::make_unique<base::MemoryStream>(8);
  stream->WriteInt32(brushColor_);
  stream->WriteUInt32(brushStyle_);
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

void WBItemShape::ReadBlocks(RecordReader& reader,
                             const scoped_refptr<base::WrappedMemory>& memory) {
  // Brush colour and style lie directly behind the pen fields.
  WBItemShapeBase::ReadBlocks(reader, memory);
  brushColor_ = reader.stream().ReadInt32();
  brushStyle_ = reader.stream().ReadUInt32();
}

// Any kind other than 0 makes a marker.
WBItemCurve::WBItemCurve(int kind)
    : WBItemShapeBase(kind == 0 ? kItemCurve : kItemMarker, false) {}

WBItemCurve::~WBItemCurve() = default;

// Taken from the point list, not from the corners, since a stroke need not start at a corner of
// its bounding box. Without points a default WBPoint is returned.
WBPoint WBItemCurve::GetStartPoint() const {
  return points_.empty() ? WBPoint() : points_.front();
}

WBPoint WBItemCurve::GetEndPoint() const {
  return points_.empty() ? WBPoint() : points_.back();
}

int WBItemCurve::SetCorners(const WBPoint& start, const WBPoint&) {
  if (points_.empty())
    return -1;
  // The shift is fixed before the loop, which changes the first point itself. It is held in 64
  // bits because the difference of two int32_t values may not fit in 32. From a first point (10,
  // 20), start (15, 18) gives dx 5 and dy -2, so (30, 40) moves to (35, 38).
  const int64_t dx = int64_t{start.x} - points_.front().x;
  const int64_t dy = int64_t{start.y} - points_.front().y;
  for (WBPoint& point : points_) {
    point.x = SaturateToInt32(point.x + dx);
    point.y = SaturateToInt32(point.y + dy);
  }
  // The corners are shifted, not recomputed, so corners that were read from a record keep their
  // offset from the points.
  left_ = SaturateToInt32(left_ + dx);
  top_ = SaturateToInt32(top_ + dy);
  right_ = SaturateToInt32(right_ + dx);
  bottom_ = SaturateToInt32(bottom_ + dy);
  return 0;
}

void WBItemCurve::SetPoints(std::vector<WBPoint> points) {
  points_ = std::move(points);
  if (points_.empty())
    return;
  // Starting from the first point, not from zero, keeps the box right for strokes that lie wholly
  // on one side of the origin. Points (5, 9), (2, 12) and (7, 4) give left 2, top 4, right 7 and
  // bottom 12.
  WBPoint low = points_.front();
  WBPoint high = points_.front();
  for (const WBPoint& point : points_) {
    low.x = std::min(low.x, point.x);
    low.y = std::min(low.y, point.y);
    high.x = std::max(high.x, point.x);
    high.y = std::max(high.y, point.y);
  }
  left_ = low.x;
  top_ = low.y;
  right_ = high.x;
  bottom_ = high.y;
}

const std::vector<WBPoint>& WBItemCurve::GetPoints() const {
  return points_;
}

WBItemRecordChain WBItemCurve::Serialize() const {
  WBItemRecordChain chain = WBItemShapeBase::Serialize();
  // Room for the count and eight bytes a point; 100 points need 804 bytes.
  auto stream =
      std::make_unique<base::MemoryStream>(4 + kPointWireSize * points_.size());
  {
    // The run writes the position back when it ends.
    base::ByteStream::WriteRun run(*stream);
    run.WriteUInt32(static_cast<uint32_t>(points_.size()));
    for (const WBPoint& point : points_) {
      run.WriteUInt32(static_cast<uint32_t>(point.x));
      run.WriteUInt32(static_cast<uint32_t>(point.y));
    }
  }
  // The run's scope has closed by now, so the stream's position covers the points when its bytes
  // are taken.
  chain.blocks.push_back(TakeStreamBytes(std::move(stream)));
  return chain;
}

void WBItemCurve::ReadBlocks(RecordReader& reader,
                             const scoped_refptr<base::WrappedMemory>& memory) {
  WBItemShapeBase::ReadBlocks(reader, memory);
  base::ByteStream& in = reader.stream();
  points_.clear();
  const uint32_t count = in.ReadUInt32();
  // The check comes before the resize, so a false count cannot cause a huge allocation. The
  // product is formed in 64 bits: a count of 0x20000001 would wrap to 8 bytes in 32-bit arithmetic
  // and pass.
  CheckRemaining(in, uint64_t{count} * kPointWireSize);
  // A stroke holds hundreds of points: their bytes are taken in runs, each
  // with one bounds check, and turned into points in place, rather than
  // read value by value.
  points_.resize(count);
  constexpr uint32_t kRun = 64;
  uint8_t run[kRun * kPointWireSize];
  for (uint32_t done = 0; done < count;) {
    // The last run may be shorter: 150 points are read as 64, 64 and 22.
    const uint32_t n = std::min(kRun, count - done);
    in.ReadBytes(run, n * kPointWireSize);
    for (uint32_t i = 0; i < n; ++i) {
      // Within a run, x lies at i * 8 and y four bytes later, so point 3 is read from bytes 24 and
      // 28.
      points_[done + i] = {
          base::ByteStream::ReadInt32At(run, i * kPointWireSize),
          base::ByteStream::ReadInt32At(run, i * kPointWireSize + 4)};
    }
    done += n;
  }
}

}  // namespace wb
