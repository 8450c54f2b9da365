// Every built-in layout type over random sizes, child counts, marks, spacing
// and maxima: a pass always gives a result; cells stay inside the widget and
// never overlap (picture in picture lays its thumbnails over the first cell
// on purpose); with no spacing, the tiling types cover the widget exactly.
#include <algorithm>
#include <numeric>
#include <random>
#include <set>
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
    // Grids reach thousands of cells: compare each cell only with the cells
    // that start left of its right edge, in order of their left edges.
    std::vector<size_t> by_left(collector.rects.size());
    std::iota(by_left.begin(), by_left.end(), size_t{0});
    std::sort(by_left.begin(), by_left.end(), [&](size_t a, size_t b) {
      return collector.rects[a].x() < collector.rects[b].x();
    });
    for (size_t k = 0; k < by_left.size(); ++k) {
      const size_t i = by_left[k];
      const gfx::Rect& r = collector.rects[i];
      for (size_t m = k + 1; m < by_left.size(); ++m) {
        const size_t j = by_left[m];
        const gfx::Rect& other = collector.rects[j];
        if (other.x() >= r.right())
          break;
        if (type == 4 && (i == 0 || j == 0))
          continue;
        // A plain test keeps the inner loop free of assertion objects.
        if (r.Intersects(other)) {
          FAIL() << "cells " << i << " and " << j << ": " << r.ToString()
                 << " / " << other.ToString();
        }
      }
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
