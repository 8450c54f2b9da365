/*
 * Checks GridLayout through the pixel bounds it gives to the children of a host view. A test
 * installs a grid on a host, describes columns in a ColumnSet, opens rows that name the set by its
 * id, and adds views, which fill the current row from left to right. GetPreferredSize() then runs
 * the measuring pass, and SetBounds() on the host runs the placing pass. Percents of 0 keep a
 * column or row at its preferred size, so several tests use them to see the measured sizes without
 * any stretching.
 */
#include "core/jviews/grid_layout.h"

#include <string>
#include <vector>

#include "core/jviews/view.h"
#include "core/jviews/view_observer.h"
#include "gtest/gtest.h"

namespace views {
namespace {

// Returns a raw pointer that the tests hand to the grid and do not delete. The one exception is a
// view the grid refuses, which stays with the test.
View* MakeView(int width, int height) {
  View* view = new View;
  view->SetPreferredSize(gfx::Size(width, height));
  return view;
}

// Appends FILL / FILL, USE_PREF columns without minimum width, one per
// resize percent.
void AddFillColumns(ColumnSet* set, const std::vector<float>& percents) {
  for (float percent : percents) {
    set->AddColumn(GridLayout::FILL, GridLayout::FILL, percent,
                   GridLayout::USE_PREF, 0, 0);
  }
}

// Its height depends on the width it gets: 1000 / width.
class WrappingView : public View {
 public:
  gfx::Size CalculatePreferredSize() const override {
    return gfx::Size(10, 100);
  }
  int GetHeightForWidth(int width) const override {
    // The width can be 0, so the guard avoids a division by zero.
    return width > 0 ? 1000 / width : 0;
  }
};

TEST(GridLayoutTest, NoRowsGivesEmptySizeAndFormsGroups) {
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(0);
  AddFillColumns(set, {0, 0});
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size());
  // Groups were formed by that first pass; this link comes too late.
  set->LinkColumnSizes(0, 1, -1);
  // Had the link been accepted, both columns would be 50 wide and the second view would start at
  // 50 with width 50. The host is exactly 50 + 20 wide and the percents are 0, so nothing else can
  // alter the two widths.
  grid->StartRow(0, 0);
  View* wide = MakeView(50, 10);
  View* narrow = MakeView(20, 10);
  grid->AddView(wide);
  grid->AddView(narrow);
  host.SetBounds(0, 0, 70, 10);
  EXPECT_EQ(wide->bounds(), gfx::Rect(0, 0, 50, 10));
  EXPECT_EQ(narrow->bounds(), gfx::Rect(50, 0, 20, 10));
}

// Extra or missing width is split by percent, each share cut toward zero, and the last column with
// a percent above 0 takes whatever is left. That keeps the sum equal to the delta whatever the
// rounding.
TEST(GridLayoutTest, DistributesDeltaByPercent) {
  struct Case {
    std::vector<float> percents;
    int delta;
    // For {0, 2, 0, 1} and 7, the second column gets 7 * 2 / 3 = 4 and the fourth gets the
    // remaining 3, while columns with percent 0 get nothing. With percents all 0 the 9 extra
    // pixels stay unused. For {15, 14} and 29 the exact shares are 15 and 14, but the float
    // product for the first falls just short of 15 and is cut to 14, so the expected values depend
    // on float arithmetic.
    std::vector<int> want;
  } cases[] = {
      {{1, 1, 1}, 10, {3, 3, 4}},
      {{1, 1, 1}, -10, {-3, -3, -4}},
      {{0, 2, 0, 1}, 7, {0, 4, 0, 3}},
      {{0.5f, 0.25f, 0.25f}, 100, {50, 25, 25}},
      {{1, 1, 1}, 1, {0, 0, 1}},
      {{0, 0}, 9, {0, 0}},
      {{15, 14}, 29, {14, 15}},
  };
  // Large enough that the negative case stays above zero: 20 - 4 = 16. Otherwise clamping at 0
  // would hide the share under test.
  constexpr int kBase = 20;
  for (const Case& c : cases) {
    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    ColumnSet* set = grid->AddColumnSet(0);
    AddFillColumns(set, c.percents);
    grid->StartRow(0, 0);
    std::vector<View*> views;
    for (size_t i = 0; i < c.percents.size(); ++i) {
      views.push_back(MakeView(kBase, 5));
      grid->AddView(views.back());
    }
    int columns = static_cast<int>(c.percents.size());
    // The columns prefer kBase each, so the host differs from their total by exactly delta.
    host.SetBounds(0, 0, columns * kBase + c.delta, 5);
    for (int i = 0; i < columns; ++i)
      EXPECT_EQ(views[i]->width(), kBase + c.want[i]) << "column " << i;
  }
}

// The spanning view is the only one with a width, so all of its width is missing from the columns
// and has to be shared among them. This happens while measuring, not while stretching to the host.
TEST(GridLayoutTest, SpanningViewGivesMissingWidthToItsColumns) {
  struct Case {
    std::vector<float> percents;
    int lacking;
    // Without percents the columns get equal whole shares and the last takes the rest: 5 / 3 = 1,
    // 1, then 3. With 2 the share is 0, so the last column gets both pixels. With {2, 1} and 7 the
    // split follows the percents: 7 * 2 / 3 = 4, then 3.
    std::vector<int> want;
  } cases[] = {
      {{0, 0, 0}, 5, {1, 1, 3}},
      {{0, 0, 0}, 2, {0, 0, 2}},
      {{2, 1}, 7, {4, 3}},
  };
  for (const Case& c : cases) {
    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    ColumnSet* set = grid->AddColumnSet(0);
    AddFillColumns(set, c.percents);
    int columns = static_cast<int>(c.percents.size());
    grid->StartRow(0, 0);
    grid->AddView(MakeView(c.lacking, 5), columns, 1);
    grid->StartRow(0, 0);
    // Zero-width views in a second row add nothing to the columns, and as FILL views they take on
    // the column width, which makes it readable.
    std::vector<View*> probes;
    for (int i = 0; i < columns; ++i) {
      probes.push_back(MakeView(0, 5));
      grid->AddView(probes.back());
    }
    host.SetBounds(0, 0, 0, 10);  // width 0: columns at their preferred width
    for (int i = 0; i < columns; ++i)
      EXPECT_EQ(probes[i]->width(), c.want[i]) << "column " << i;
  }
}

// Fixed columns do not grow for a spanning view: 50 is wanted, but 10 + 10 = 20 is all it gets,
// both in the preferred size and in the final bounds.
TEST(GridLayoutTest, FixedColumnsCapASpanningView) {
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(0);
  set->AddColumn(GridLayout::FILL, GridLayout::FILL, 0, GridLayout::FIXED, 10,
                 0);
  set->AddColumn(GridLayout::FILL, GridLayout::FILL, 0, GridLayout::FIXED, 10,
                 0);
  grid->StartRow(0, 0);
  View* view = MakeView(50, 5);
  grid->AddView(view, 2, 1);
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size(20, 5));
  host.SetBounds(0, 0, 0, 5);
  EXPECT_EQ(view->width(), 20);
}

TEST(GridLayoutTest, AlignsInCell) {
  struct Case {
    // The view prefers 30. In a cell of 100, CENTER starts at (100 - 30) / 2 = 35 and TRAILING at
    // 70. BASELINE has no horizontal meaning and behaves like CENTER. In a cell of 20 the view is
    // cut to 20 and starts at 0 for any alignment, so it never sticks out of its cell.
    int cell;
    GridLayout::Alignment alignment;
    int want_x, want_width;
  } cases[] = {
      {100, GridLayout::LEADING, 0, 30},   {100, GridLayout::CENTER, 35, 30},
      {100, GridLayout::TRAILING, 70, 30}, {100, GridLayout::FILL, 0, 100},
      {100, GridLayout::BASELINE, 35, 30}, {20, GridLayout::LEADING, 0, 20},
      {20, GridLayout::CENTER, 0, 20},     {20, GridLayout::TRAILING, 0, 20},
      {20, GridLayout::FILL, 0, 20},
  };
  for (const Case& c : cases) {
    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    grid->AddColumnSet(0)->AddColumn(c.alignment, GridLayout::LEADING, 0,
                                     GridLayout::FIXED, c.cell, 0);
    grid->StartRow(0, 0);
    View* view = MakeView(30, 5);
    grid->AddView(view);
    host.SetBounds(0, 0, c.cell, 5);
    EXPECT_EQ(view->x(), c.want_x) << c.alignment << " in " << c.cell;
    EXPECT_EQ(view->width(), c.want_width) << c.alignment << " in " << c.cell;
  }
}

TEST(GridLayoutTest, HostWidthZeroUsesPreferredWidth) {
  View host;
  // Insets are top, left, bottom, right. The preferred size is therefore 40 + 2 + 4 = 46 by 10 + 1
  // + 3 = 14, and the content starts at (2, 1).
  host.SetInsets(gfx::Insets(1, 2, 3, 4));
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(0);
  AddFillColumns(set, {1});
  grid->StartRow(0, 0);
  View* view = MakeView(40, 10);
  grid->AddView(view);
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size(46, 14));
  // A width of 0 does not squeeze the column, even though its percent is 1 and it could shrink.
  host.SetBounds(0, 0, 0, 14);
  EXPECT_EQ(view->bounds(), gfx::Rect(2, 1, 40, 10));
}

TEST(GridLayoutTest, LinkedColumnsShareTheLargestWidth) {
  struct Case {
    GridLayout::SizeType first_type;
    int first_fixed, first_pref, second_pref;
    // Width of both columns after linking. In the last case the fixed 10 gives way to the linked
    // 50, so a link can widen a FIXED column.
    int want;
  } cases[] = {
      {GridLayout::USE_PREF, 0, 30, 50, 50},
      {GridLayout::USE_PREF, 0, 70, 50, 70},
      {GridLayout::FIXED, 10, 0, 50, 50},
  };
  for (const Case& c : cases) {
    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    ColumnSet* set = grid->AddColumnSet(0);
    set->AddColumn(GridLayout::FILL, GridLayout::FILL, 0, c.first_type,
                   c.first_fixed, 0);
    set->AddColumn(GridLayout::FILL, GridLayout::FILL, 0, GridLayout::USE_PREF,
                   0, 0);
    // The -1 ends the variable argument list, so leaving it out would make the call read past its
    // arguments. The link must come before the first measuring pass.
    set->LinkColumnSizes(0, 1, -1);
    grid->StartRow(0, 0);
    View* first = MakeView(c.first_pref, 5);
    View* second = MakeView(c.second_pref, 5);
    grid->AddView(first);
    grid->AddView(second);
    EXPECT_EQ(host.GetPreferredSize().width(), 2 * c.want);
    host.SetBounds(0, 0, 0, 5);
    EXPECT_EQ(first->width(), c.want);
    EXPECT_EQ(second->width(), c.want);
  }
}

TEST(GridLayoutTest, EqualSpansArePlacedInReverseOrderOfAddition) {
  struct Recorder : ViewObserver {
    void OnViewBoundsChanged(View* view) override { order.push_back(view); }
    std::vector<View*> order;
  } recorder;
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(0);
  AddFillColumns(set, {1, 1});
  grid->StartRow(1, 0);
  View* a = MakeView(5, 5);
  View* b = MakeView(5, 5);
  View* spanning = MakeView(5, 5);
  grid->AddView(a);
  grid->AddView(b);
  grid->StartRow(1, 0);
  grid->AddView(spanning, 2, 1);
  // Observing starts after the views are added, so only bounds set by the layout are recorded.
  // Each view goes from empty to non-empty bounds and thus reports once.
  for (View* v : {a, b, spanning})
    v->AddObserver(&recorder);
  host.SetBounds(0, 0, 100, 100);
  // Code that depends on the order of bounds notices relies on this sequence, the exact reverse of
  // a, b, spanning.
  EXPECT_EQ(recorder.order, (std::vector<View*>{spanning, b, a}));
  for (View* v : {a, b, spanning})
    v->RemoveObserver(&recorder);
}

TEST(GridLayoutTest, FillViewTakesRowHeightForItsActualWidth) {
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  grid->AddColumnSet(0)->AddColumn(GridLayout::FILL, GridLayout::LEADING, 1,
                                   GridLayout::USE_PREF, 0, 0);
  grid->StartRow(0, 0);
  auto* view = new WrappingView;
  grid->AddView(view);
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size(10, 100));
  // 1000 / 50 = 20, not the preferred height of 100.
  EXPECT_EQ(host.GetHeightForWidth(50), 20);
  host.SetBounds(0, 0, 40, 300);
  // The column stretches from 10 to 40 first, and the height is then asked for that width: 1000 /
  // 40 = 25. Vertical LEADING keeps the view at 25 in a host 300 high.
  EXPECT_EQ(view->bounds(), gfx::Rect(0, 0, 40, 25));
}

TEST(GridLayoutTest, SpanningViewGivesMissingHeightToItsRows) {
  struct Case {
    std::vector<float> row_percents;
    int lacking;
    // Same rule as for columns. Without percents, 5 becomes 1, 1 and 3. With {0, 1, 1} the first
    // row gets nothing, the second 5 / 2 = 2 and the last the remaining 3.
    std::vector<int> want;
  } cases[] = {
      {{0, 0, 0}, 5, {1, 1, 3}},
      {{0, 1, 1}, 5, {0, 2, 3}},
  };
  for (const Case& c : cases) {
    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    ColumnSet* set = grid->AddColumnSet(0);
    AddFillColumns(set, {0, 0});
    int rows = static_cast<int>(c.row_percents.size());
    std::vector<View*> probes;
    for (int r = 0; r < rows; ++r) {
      grid->StartRow(c.row_percents[r], 0);
      // The tall view is added in the first row with a span over all rows. Later rows must skip
      // its column, or their probe would land in it.
      if (r == 0)
        grid->AddView(MakeView(1, c.lacking), 1, rows);
      else
        grid->SkipColumns(1);
      probes.push_back(MakeView(1, 0));
      grid->AddView(probes.back());
    }
    EXPECT_EQ(host.GetPreferredSize().height(), c.lacking);
    host.SetBounds(0, 0, 2, c.lacking);
    for (int r = 0; r < rows; ++r)
      EXPECT_EQ(probes[r]->height(), c.want[r]) << "row " << r;
  }
}

TEST(GridLayoutTest, BaselineAlignment) {
  class BaselineView : public View {
   public:
    BaselineView(int height, int baseline) : baseline_(baseline) {
      SetPreferredSize(gfx::Size(10, height));
    }
    int GetBaseline() const override { return baseline_; }

   private:
    int baseline_;
  };
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(0);
  for (int i = 0; i < 2; ++i) {
    set->AddColumn(GridLayout::FILL, GridLayout::BASELINE, 0,
                   GridLayout::USE_PREF, 0, 0);
  }
  grid->StartRow(0, 0);
  auto* tall = new BaselineView(30, 20);
  auto* short_one = new BaselineView(10, 5);
  grid->AddView(tall);
  grid->AddView(short_one);
  // Ascent 20 and descent max(10, 5): the row is 30 high.
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size(20, 30));
  host.SetBounds(0, 0, 20, 30);
  EXPECT_EQ(tall->bounds(), gfx::Rect(0, 0, 10, 30));
  // The baselines line up at 20, so the short view starts at 20 - 5 = 15 and keeps its height of
  // 10.
  EXPECT_EQ(short_one->bounds(), gfx::Rect(10, 15, 10, 10));
}

TEST(GridLayoutTest, PaddingColumnsAndRowsAreSkipped) {
  View host;
  GridLayout* grid = GridLayout::CreateAndInstall(&host);
  ColumnSet* set = grid->AddColumnSet(7);
  set->AddPaddingColumn(0, 5);
  AddFillColumns(set, {0});
  set->AddPaddingColumn(0, 3);
  AddFillColumns(set, {0});
  // Sets are looked up by the id given at creation, not by position, and an unknown id gives null.
  EXPECT_EQ(grid->GetColumnSet(7), set);
  EXPECT_EQ(grid->GetColumnSet(8), nullptr);
  grid->StartRowWithPadding(0, 7, 0, 4);
  View* a = MakeView(10, 10);
  View* b = MakeView(20, 10);
  grid->AddView(a);
  grid->AddView(b);
  // Out of columns: dropped, not placed past the end of the set.
  View* extra = MakeView(1, 1);
  grid->AddView(extra);
  // The grid did not take the view as a child, so the test still owns it and must delete it.
  delete extra;
  EXPECT_EQ(host.child_count(), 2);
  // Width is 5 + 10 + 3 + 20 = 38 and height is 4 of row padding + 10 = 14. Padding counts in the
  // size, yet AddView() passes over it, so the second view starts at 5 + 10 + 3 = 18.
  EXPECT_EQ(host.GetPreferredSize(), gfx::Size(38, 14));
  host.SetBounds(0, 0, 38, 14);
  EXPECT_EQ(a->bounds(), gfx::Rect(5, 4, 10, 10));
  EXPECT_EQ(b->bounds(), gfx::Rect(18, 4, 20, 10));
}

}  // namespace
}  // namespace views
