// CoverGrid: which parts of an area already lie under opaque fills, for a
// repaint that goes through the items of the area from the top down: an
// item whose pixels there all lie under fills drawn after it would be
// painted over entirely, so it need not be drawn at all.
//
// The area is cut into at most 64 x 64 cells. A cell counts as covered only
// when one fill's inside holds it whole, so the grid may miss cover but
// never claims cover that is not there. OpaqueFillOf says which part of an
// item's drawing such a fill is.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COVER_GRID_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COVER_GRID_H_

#include <cstdint>
#include <vector>

#include "gfx/rect.h"

namespace wb {

class IWBItem;

namespace uibase {

// The upright rectangle (page units) inside the solid, opaque fill of a
// rectangle, rounded rectangle, rhombus or ellipse item, as its UI item
// draws it: the largest such rectangle within the shape, less what its
// rounding takes. Empty for every other item and for fills that let what
// lies below show through.
gfx::Rect OpaqueFillOf(const IWBItem& item);

class CoverGrid {
 public:
  // `area` is where the pixels matter; `pixel` the size of a target pixel
  // in the area's units (the fills' edge pixels are blended with what lies
  // below, so cover starts that far inside them).
  CoverGrid(const gfx::Rect& area, double pixel);

  // Whether every pixel of `ink` within the area is covered.
  bool Covers(const gfx::Rect& ink) const;
  // Marks the inside of an opaque fill `fill` as covered: what a fill
  // leaves the same whatever lies below it.
  void AddFill(const gfx::Rect& fill);
  // Whether the whole area is covered.
  bool Full() const { return rows_ > 0 && covered_ == columns_ * rows_; }

 private:
  // On one axis, of the area from `origin` over `extent`: the cells
  // [first, last] that the span [from, to] touches (`outer`) or that lie
  // wholly inside it (not `outer`), the margin counted; false when there
  // are none.
  bool Cells(double from,
             double to,
             int origin,
             int extent,
             double cell,
             int count,
             bool outer,
             int* first,
             int* last) const;

  gfx::Rect area_;
  double margin_ = 0;
  double cellWidth_ = 1;
  double cellHeight_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  int covered_ = 0;
  // One word a row, a bit a column.
  std::vector<uint64_t> bits_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_COVER_GRID_H_
