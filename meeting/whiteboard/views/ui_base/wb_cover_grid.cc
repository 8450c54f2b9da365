#include "meeting/whiteboard/views/ui_base/wb_cover_grid.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstdlib>

#include "meeting/whiteboard/common/wb_item.h"

namespace wb {
namespace uibase {

namespace {

constexpr int kMaxCells = 64;

// Columns [first, last] as bits.
uint64_t ColumnMask(int first, int last) {
  const int count = last - first + 1;
  const uint64_t run = count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
  return run << first;
}

// The solid brush style; other styles may draw hatches.
constexpr int32_t kSolidBrush = 1;
// The corner radius of a rounded rectangle (page units).
constexpr double kCornerRadius = 25.0;

}  // namespace

gfx::Rect OpaqueFillOf(const IWBItem& item) {
  const uint32_t type = item.GetType();
  if (type != kItemRectangle && type != kItemRoundRectangle &&
      type != kItemRhombus && type != kItemEllipse) {
    return gfx::Rect();
  }
  if (item.IsContent() || item.GetBrushStyle() != kSolidBrush ||
      (static_cast<uint32_t>(item.GetBrushColor()) >> 24) != 0xFF) {
    return gfx::Rect();
  }
  const WBPoint s = item.GetStartPoint();
  const WBPoint e = item.GetEndPoint();
  const double left = std::min(s.x, e.x);
  const double top = std::min(s.y, e.y);
  const double width = std::llabs(int64_t{e.x} - s.x);
  const double height = std::llabs(int64_t{e.y} - s.y);
  double inset_x = 0;
  double inset_y = 0;
  switch (type) {
    case kItemRoundRectangle:
      // A corner takes r (1 - 1/sqrt 2) of the diagonal; the radius never
      // grows past 25.
      inset_x = inset_y = std::ceil(kCornerRadius * (1 - M_SQRT1_2));
      break;
    case kItemEllipse:
      // The largest upright rectangle in an ellipse spans 1/sqrt 2 of each
      // axis.
      inset_x = width * (1 - M_SQRT1_2) / 2 + 1;
      inset_y = height * (1 - M_SQRT1_2) / 2 + 1;
      break;
    case kItemRhombus:
      // Half of each axis; its corners are whole points, a unit off.
      inset_x = width / 4 + 1;
      inset_y = height / 4 + 1;
      break;
    default:
      break;
  }
  const double l = std::ceil(left + inset_x);
  const double t = std::ceil(top + inset_y);
  const double r = std::floor(left + width - inset_x);
  const double b = std::floor(top + height - inset_y);
  if (!(l < r && t < b) || l < INT32_MIN || r > INT32_MAX || t < INT32_MIN ||
      b > INT32_MAX || r - l > INT32_MAX || b - t > INT32_MAX) {
    return gfx::Rect();
  }
  return gfx::Rect(static_cast<int>(l), static_cast<int>(t),
                   static_cast<int>(r - l), static_cast<int>(b - t));
}

CoverGrid::CoverGrid(const gfx::Rect& area, double pixel) : area_(area) {
  if (area.IsEmpty() || !(pixel > 0) || !std::isfinite(pixel))
    return;
  // The edge pixels a fill blends, and those an item touches past its
  // bounds, each a pixel wide, and a page unit more for the rounding of
  // both to pixels.
  margin_ = 2 * pixel + 1;
  cellWidth_ = std::max(1.0, area.width() / static_cast<double>(kMaxCells));
  cellHeight_ = std::max(1.0, area.height() / static_cast<double>(kMaxCells));
  columns_ = std::min(kMaxCells,
                      static_cast<int>(std::ceil(area.width() / cellWidth_)));
  rows_ = std::min(kMaxCells,
                   static_cast<int>(std::ceil(area.height() / cellHeight_)));
  bits_.assign(static_cast<size_t>(rows_), 0);
}

bool CoverGrid::Cells(double from,
                      double to,
                      int origin,
                      int extent,
                      double cell,
                      int count,
                      bool outer,
                      int* first,
                      int* last) const {
  double f;
  double l;
  if (outer) {
    f = std::floor((from - margin_ - origin) / cell);
    l = std::ceil((to + margin_ - origin) / cell) - 1;
  } else {
    // The first and last cells end at the area's edges: what lies past
    // them does not count.
    const double inside_from = from + margin_;
    const double inside_to = to - margin_;
    f = inside_from <= origin ? 0 : std::ceil((inside_from - origin) / cell);
    l = inside_to >= static_cast<double>(origin) + extent
            ? count - 1
            : std::floor((inside_to - origin) / cell) - 1;
  }
  f = std::max(f, 0.0);
  l = std::min(l, count - 1.0);
  if (!(f <= l))
    return false;
  *first = static_cast<int>(f);
  *last = static_cast<int>(l);
  return true;
}

bool CoverGrid::Covers(const gfx::Rect& ink) const {
  if (columns_ == 0 || rows_ == 0)
    return false;
  int c0, c1, r0, r1;
  if (!Cells(ink.x(), static_cast<double>(ink.x()) + ink.width(), area_.x(),
             area_.width(), cellWidth_, columns_, true, &c0, &c1) ||
      !Cells(ink.y(), static_cast<double>(ink.y()) + ink.height(), area_.y(),
             area_.height(), cellHeight_, rows_, true, &r0, &r1)) {
    // Nothing of it lies in the area.
    return true;
  }
  const uint64_t mask = ColumnMask(c0, c1);
  for (int r = r0; r <= r1; ++r) {
    if ((bits_[static_cast<size_t>(r)] & mask) != mask)
      return false;
  }
  return true;
}

void CoverGrid::AddFill(const gfx::Rect& fill) {
  if (columns_ == 0 || rows_ == 0 || fill.IsEmpty())
    return;
  int c0, c1, r0, r1;
  if (!Cells(fill.x(), static_cast<double>(fill.x()) + fill.width(), area_.x(),
             area_.width(), cellWidth_, columns_, false, &c0, &c1) ||
      !Cells(fill.y(), static_cast<double>(fill.y()) + fill.height(), area_.y(),
             area_.height(), cellHeight_, rows_, false, &r0, &r1)) {
    return;
  }
  const uint64_t mask = ColumnMask(c0, c1);
  for (int r = r0; r <= r1; ++r) {
    uint64_t& row = bits_[static_cast<size_t>(r)];
    covered_ += static_cast<int>(std::bitset<64>(mask & ~row).count());
    row |= mask;
  }
}

}  // namespace uibase
}  // namespace wb
