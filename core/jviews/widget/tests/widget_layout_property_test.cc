// Every built-in layout type over random sizes, child counts, marks, spacing
// and maxima: a pass always gives a result; cells stay inside the widget and
// never overlap (picture in picture lays its thumbnails over the first cell
// on purpose); with no spacing, the tiling types cover the widget exactly.
#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/jviews/widget/widget.h"
#include "gtest/gtest.h"

namespace views {
namespace {

constexpr int kCasesPerType = 10000;

class CellCollector : public WidgetObserver {
 public:
  void OnWidgetLayout(Widget* widget) override {
    // Placeholders die with the pass: only what they show is kept.
    cells.clear();
    owners.clear();
    rects.clear();
    Widget::WidgetView* root = widget->GetRootView();
    for (int i = 0; i < root->child_count(); ++i) {
      View* cell = root->child_at(i);
      cells.push_back(cell);
      auto* widget_view = dynamic_cast<Widget::WidgetView*>(cell);
      owners.push_back(widget_view ? widget_view->widget() : nullptr);
      rects.push_back(cell->bounds());
    }
    ++passes;
  }
  std::vector<View*> cells;
  std::vector<Widget*> owners;
  std::vector<gfx::Rect> rects;
  int passes = 0;
};

int RandomLength(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 99)(rng)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
      return std::uniform_int_distribution<int>(0, 3)(rng);
    case 8:
      return std::uniform_int_distribution<int>(0, 100000)(rng);
    default:
      return std::uniform_int_distribution<int>(0, 3000)(rng);
  }
}

bool Tiles(int type, int visible) {
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 5:
    case 9:
    case 10:
    case 11:
    case 12:
      return true;
    case 13:
      return visible != 2 && visible != 3;
    default:
      return false;
  }
}

// Two cells of `rects` that overlap, if any; cells marked in `skip` take no
// part. Grids reach thousands of cells, so rather than comparing pairs this
// sweeps from left to right, keeping the cells that span the sweep line by
// their tops: cells found apart so far span disjoint rows there, so a cell
// that starts can only overlap the nearest one above or below it.
std::optional<std::pair<size_t, size_t>> FindOverlappingCells(
    const std::vector<gfx::Rect>& rects,
    const std::vector<bool>& skip) {
  struct Edge {
    int x;
    bool opens;
    size_t cell;
  };
  std::vector<Edge> edges;
  for (size_t i = 0; i < rects.size(); ++i) {
    // An empty cell overlaps nothing.
    if (skip[i] || rects[i].IsEmpty())
      continue;
    edges.push_back({rects[i].x(), true, i});
    edges.push_back({rects[i].right(), false, i});
  }
  // Where one cell ends and another begins they touch without overlapping:
  // at one x, closing edges come first.
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    return a.x != b.x ? a.x < b.x : (!a.opens && b.opens);
  });
  std::map<int, size_t> open_by_top;
  for (const Edge& edge : edges) {
    const gfx::Rect& r = rects[edge.cell];
    if (!edge.opens) {
      open_by_top.erase(r.y());
      continue;
    }
    auto below = open_by_top.lower_bound(r.y());
    if (below != open_by_top.end() && rects[below->second].y() < r.bottom())
      return std::make_pair(below->second, edge.cell);
    if (below != open_by_top.begin()) {
      auto above = std::prev(below);
      if (rects[above->second].bottom() > r.y())
        return std::make_pair(above->second, edge.cell);
    }
    open_by_top.emplace(r.y(), edge.cell);
  }
  return std::nullopt;
}

// The sweep must find exactly what comparing every pair finds.
TEST(WidgetLayoutOverlapCheckTest, FindsWhatComparingEveryPairFinds) {
  struct Case {
    const char* name;
    std::vector<gfx::Rect> rects;
    bool overlap;
  } kCases[] = {
      {"none", {}, false},
      {"side by side", {{0, 0, 10, 10}, {10, 0, 10, 10}}, false},
      {"one above the other", {{0, 0, 10, 10}, {0, 10, 10, 10}}, false},
      {"one pixel in", {{0, 0, 10, 10}, {9, 9, 10, 10}}, true},
      {"inside", {{0, 0, 10, 10}, {2, 2, 3, 3}}, true},
      {"empty inside", {{0, 0, 10, 10}, {2, 2, 0, 3}}, false},
      {"same", {{5, 5, 4, 4}, {5, 5, 4, 4}}, true},
      // Overlaps only with a cell that is not its neighbour by top.
      {"tall over a column",
       {{0, 0, 10, 10}, {0, 10, 10, 10}, {0, 20, 10, 10}, {5, 12, 10, 2}},
       true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(
        FindOverlappingCells(c.rects, std::vector<bool>(c.rects.size(), false))
            .has_value(),
        c.overlap);
  }
  std::mt19937 rng(5);
  for (int n = 0; n < 2000; ++n) {
    std::vector<gfx::Rect> rects;
    const int count = std::uniform_int_distribution<int>(0, 12)(rng);
    for (int i = 0; i < count; ++i) {
      auto coordinate = std::uniform_int_distribution<int>(0, 20);
      auto length = std::uniform_int_distribution<int>(0, 8);
      rects.emplace_back(coordinate(rng), coordinate(rng), length(rng),
                         length(rng));
    }
    std::vector<bool> skip(rects.size(), false);
    if (!skip.empty() && n % 3 == 0)
      skip[0] = true;
    bool pairwise = false;
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        if (!skip[i] && !skip[j] && rects[i].Intersects(rects[j]))
          pairwise = true;
      }
    }
    const auto found = FindOverlappingCells(rects, skip);
    ASSERT_EQ(found.has_value(), pairwise) << "set " << n;
    if (found) {
      ASSERT_TRUE(rects[found->first].Intersects(rects[found->second]));
      ASSERT_FALSE(skip[found->first] || skip[found->second]);
    }
  }
}

class WidgetLayoutPropertyTest : public ::testing::TestWithParam<int> {};

TEST_P(WidgetLayoutPropertyTest, CellsStayInsideAndApart) {
  const int type = GetParam();
  std::mt19937 rng(1000 + type);
  for (int n = 0; n < kCasesPerType; ++n) {
    CellCollector collector;
    Widget widget;
    widget.SetLayoutType(type);
    int children = std::uniform_int_distribution<int>(0, 30)(rng);
    for (int i = 0; i < children; ++i) {
      Widget* child = new Widget;
      child->SetFlag(std::uniform_int_distribution<int>(0, 4)(rng) == 0);
      child->SetOccupied(std::uniform_int_distribution<int>(0, 1)(rng) == 0);
      child->SetVisible(std::uniform_int_distribution<int>(0, 6)(rng) != 0);
      widget.AddChildWidget(child);
    }
    int spacing = std::uniform_int_distribution<int>(0, 1)(rng) == 0
                      ? 0
                      : std::uniform_int_distribution<int>(-3, 25)(rng);
    widget.set_spacing(spacing);
    switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
      case 0:
        widget.set_max_children(0);
        break;
      case 1:
        widget.set_max_children(std::uniform_int_distribution<int>(1, 40)(rng));
        break;
      default:
        widget.set_max_children(-1);
        break;
    }
    int width = RandomLength(rng);
    int height = RandomLength(rng);
    widget.AddObserver(&collector);
    widget.SetBounds(0, 0, width, height);
    widget.LayoutIfVisible();
    widget.RemoveObserver(&collector);

    SCOPED_TRACE(testing::Message()
                 << "type " << type << " case " << n << ": " << children
                 << " children, " << width << "x" << height << ", spacing "
                 << spacing << ", max " << widget.max_children());
    int visible = widget.VisibleChildCount();
    ASSERT_GE(collector.passes, 1);
    if (width == 0 || height == 0) {
      ASSERT_TRUE(collector.rects.empty());
      ASSERT_EQ(widget.GetEmptyCellCount(), -visible);
      continue;
    }
    ASSERT_EQ(widget.GetEmptyCellCount(),
              static_cast<int>(collector.rects.size()) - visible);
    ASSERT_LE(collector.rects.size(),
              static_cast<size_t>(Widget::kMaxCellCount));
    ASSERT_EQ(
        std::set<View*>(collector.cells.begin(), collector.cells.end()).size(),
        collector.cells.size());
    // Widget views that are cells belong to visible children of this widget.
    for (Widget* owner : collector.owners) {
      if (owner) {
        ASSERT_EQ(owner->parent(), &widget);
        ASSERT_TRUE(owner->IsVisible());
      }
    }

    const gfx::Rect area(0, 0, width, height);
    int64_t covered = 0;
    for (size_t i = 0; i < collector.rects.size(); ++i) {
      const gfx::Rect& r = collector.rects[i];
      ASSERT_TRUE(area.Contains(r)) << "cell " << i << " " << r.ToString();
      covered += r.size().GetArea();
    }
    // Picture in picture lays its thumbnails over the first cell.
    std::vector<bool> skip(collector.rects.size(), false);
    if (type == 4 && !skip.empty())
      skip[0] = true;
    if (auto overlap = FindOverlappingCells(collector.rects, skip)) {
      FAIL() << "cells " << overlap->first << " and " << overlap->second << ": "
             << collector.rects[overlap->first].ToString() << " / "
             << collector.rects[overlap->second].ToString();
    }
    if (spacing <= 0 && Tiles(type, visible) && !collector.rects.empty()) {
      ASSERT_EQ(covered, area.size().GetArea());
    }
    if (spacing <= 0 && (type == 7 || type == 8)) {
      const std::vector<gfx::Rect>& r = collector.rects;
      ASSERT_EQ(r.size(), 3u);
      const gfx::Rect& a = type == 7 ? r[1] : r[0];
      const gfx::Rect& b = type == 7 ? r[2] : r[1];
      const gfx::Rect& single = type == 7 ? r[0] : r[2];
      ASSERT_EQ(a.width() + b.width(), width);
      ASSERT_EQ(a.height(), b.height());
      ASSERT_EQ(single.height() + a.height(), height);
    }
    if (type == 4) {
      for (size_t i = 1; i < collector.rects.size(); ++i) {
        ASSERT_EQ(collector.rects[i].size(), collector.rects[1].size());
        ASSERT_EQ(collector.rects[i].bottom(), height);
      }
    }
    if (type == 6) {
      ASSERT_EQ(collector.rects.size(), 2u);
      ASSERT_EQ(collector.rects[0].size(), collector.rects[1].size());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AllTypes,
                         WidgetLayoutPropertyTest,
                         ::testing::Range(-1, 15));

}  // namespace
}  // namespace views
