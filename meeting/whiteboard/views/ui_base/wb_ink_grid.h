// InkGrid: a page's items by where their pixels may lie, so that the items
// an area meets are found at the cost of those near the area rather than of
// every item of the page.
//
// The page is cut into square cells of 64 page units; an item is listed in
// each cell its rectangle touches. An item over more than 256 cells, and an
// item kept without a rectangle (its pixels may lie anywhere, as an edited
// text's grow while it is typed), are kept in one list that every query
// goes through. Only cells that hold an item take memory, so items far off
// the page cost no more than others.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INK_GRID_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INK_GRID_H_

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gfx/rect.h"

namespace wb {
namespace uibase {

template <typename Key>
class InkGrid {
 public:
  // Lists `key` by `ink`; an empty rectangle lists nothing. `everywhere`
  // lists the key for every query instead. A key is listed once at a time.
  void Insert(Key* key, const gfx::Rect& ink, bool everywhere) {
    Span span;
    if (everywhere || (SpanOf(ink, &span) && span.Cells() > kMaxCells)) {
      wide_.push_back({key, ink, everywhere});
      return;
    }
    if (!SpanOf(ink, &span))
      return;
    for (int64_t r = span.r0; r <= span.r1; ++r) {
      for (int64_t c = span.c0; c <= span.c1; ++c)
        cells_[KeyOf(c, r)].push_back({key, ink, false});
    }
  }

  // Takes out what Insert listed for the same arguments.
  void Remove(Key* key, const gfx::Rect& ink, bool everywhere) {
    Span span;
    if (everywhere || (SpanOf(ink, &span) && span.Cells() > kMaxCells)) {
      Drop(wide_, key);
      return;
    }
    if (!SpanOf(ink, &span))
      return;
    for (int64_t r = span.r0; r <= span.r1; ++r) {
      for (int64_t c = span.c0; c <= span.c1; ++c) {
        auto found = cells_.find(KeyOf(c, r));
        if (found == cells_.end())
          continue;
        Drop(found->second, key);
        if (found->second.empty())
          cells_.erase(found);
      }
    }
  }

  void Clear() {
    cells_.clear();
    wide_.clear();
  }

  // Calls `visit(key)` once for each key listed everywhere or whose
  // rectangle meets `area` (which may not be empty), in no order.
  template <typename Visit>
  void ForEachMeeting(const gfx::Rect& area, Visit visit) const {
    for (const Listed& listed : wide_) {
      if (listed.everywhere || listed.ink.Intersects(area))
        visit(listed.key);
    }
    Span query;
    if (!SpanOf(area, &query))
      return;
    // A cell's items are visited where the area first meets their
    // rectangle, so that an item over several cells counts once.
    const auto visit_cell = [&](int64_t c, int64_t r,
                                const std::vector<Listed>& listed) {
      for (const Listed& l : listed) {
        if (!l.ink.Intersects(area))
          continue;
        if (std::max(CellOf(l.ink.x()), query.c0) == c &&
            std::max(CellOf(l.ink.y()), query.r0) == r) {
          visit(l.key);
        }
      }
    };
    // A query over more cells than are kept goes through the kept ones.
    if (query.Cells() > static_cast<int64_t>(cells_.size())) {
      for (const auto& [cell, listed] : cells_) {
        const int64_t c = static_cast<int32_t>(cell >> 32);
        const int64_t r = static_cast<int32_t>(cell & 0xFFFFFFFFu);
        if (c >= query.c0 && c <= query.c1 && r >= query.r0 && r <= query.r1)
          visit_cell(c, r, listed);
      }
      return;
    }
    for (int64_t r = query.r0; r <= query.r1; ++r) {
      for (int64_t c = query.c0; c <= query.c1; ++c) {
        auto found = cells_.find(KeyOf(c, r));
        if (found != cells_.end())
          visit_cell(c, r, found->second);
      }
    }
  }

 private:
  static constexpr int kCellShift = 6;
  static constexpr int64_t kMaxCells = 256;

  struct Listed {
    Key* key;
    gfx::Rect ink;
    bool everywhere;
  };
  // The cells [c0, c1] x [r0, r1] a rectangle touches.
  struct Span {
    int64_t c0 = 0;
    int64_t c1 = -1;
    int64_t r0 = 0;
    int64_t r1 = -1;
    int64_t Cells() const { return (c1 - c0 + 1) * (r1 - r0 + 1); }
  };

  // Shifting rounds down for negative coordinates too.
  static int64_t CellOf(int v) { return int64_t{v} >> kCellShift; }
  static uint64_t KeyOf(int64_t c, int64_t r) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(c)) << 32) |
           static_cast<uint32_t>(r);
  }
  static bool SpanOf(const gfx::Rect& r, Span* span) {
    if (r.IsEmpty())
      return false;
    span->c0 = CellOf(r.x());
    span->c1 = (int64_t{r.x()} + r.width() - 1) >> kCellShift;
    span->r0 = CellOf(r.y());
    span->r1 = (int64_t{r.y()} + r.height() - 1) >> kCellShift;
    return true;
  }
  static void Drop(std::vector<Listed>& listed, Key* key) {
    auto found = std::find_if(listed.begin(), listed.end(),
                              [key](const Listed& l) { return l.key == key; });
    if (found == listed.end())
      return;
    *found = listed.back();
    listed.pop_back();
  }

  std::unordered_map<uint64_t, std::vector<Listed>> cells_;
  std::vector<Listed> wide_;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_INK_GRID_H_
