/*
 * Checks Widget's layout pass through its results: the cell rectangles, the children that remain,
 * and the empty cell count. A test adds children, picks a numbered layout type and sets the size
 * last, since a size change is what starts the pass. CellRecorder copies the cells inside the
 * layout notification, because the root view holds none once the pass is over. Most expected
 * values are plain pixel arithmetic on the widget's size, the gap and the number of children.
 */
#include <random>
#include <string>
#include <vector>

#include "core/jviews/widget/widget.h"
#include "gtest/gtest.h"

namespace views {
namespace {

// Records the cell pattern of each layout pass: the rectangles of the root
// view's child views, and which child widget (by id) each one shows, -1 for
// a placeholder.
class CellRecorder : public WidgetObserver {
 public:
  // Replaces the cells of the previous pass, so rects and ids describe the latest one.
  // previous_empty_cells is not cleared and grows with each change.
  void OnWidgetLayout(Widget* widget) override {
    rects.clear();
    ids.clear();
    Widget::WidgetView* root = widget->GetRootView();
    for (int i = 0; i < root->child_count(); ++i) {
      View* cell = root->child_at(i);
      rects.push_back(cell->bounds());
      // The cast gives null for a cell that is not the root view of a widget, and such a cell is
      // recorded as -1.
      auto* widget_view = dynamic_cast<Widget::WidgetView*>(cell);
      ids.push_back(widget_view ? widget_view->widget()->GetID() : -1);
    }
  }
  void OnWidgetEmptyCellsChanged(Widget*, int previous) override {
    previous_empty_cells.push_back(previous);
  }

  std::vector<gfx::Rect> rects;
  std::vector<int> ids;
  std::vector<int> previous_empty_cells;
};

// An aggregate, so tests fill it by position: {0, 640, 480, 5, 4} is type 0, 640 x 480, five
// children, spacing 4. Keep the field order, or those lists change meaning.
struct Arrangement {
  int layout_type;
  int width, height;
  int children;
  int spacing = 0;
  int max_children = -1;
};

class WidgetLayoutTest : public ::testing::Test {
 protected:
  // Adds children with ids 1 to setup.children after any the test has already put in widget_.
  // SetBounds must come last: it starts the pass, which has to find the type, spacing, limit,
  // children and observer in place.
  void Build(const Arrangement& setup) {
    widget_.SetLayoutType(setup.layout_type);
    widget_.set_spacing(setup.spacing);
    widget_.set_max_children(setup.max_children);
    for (int i = 1; i <= setup.children; ++i) {
      Widget* child = new Widget;
      child->SetID(i);
      widget_.AddChildWidget(child);
    }
    widget_.AddObserver(&recorder_);
    widget_.SetBounds(0, 0, setup.width, setup.height);
  }
  // Also runs for tests that never call Build; removing an observer that was not added does
  // nothing.
  void TearDown() override { widget_.RemoveObserver(&recorder_); }

  // Declared before widget_, so it is destroyed after the widget that may hold a pointer to it.
  CellRecorder recorder_;
  Widget widget_;
};

// Five children need a 3 x 3 grid, as 2 x 2 has four cells, which leaves 9 - 5 = 4 empty. The
// columns differ by a few pixels but fill the width exactly: 212 + 4 + 209 + 4 + 211 = 640.
TEST_F(WidgetLayoutTest, SquareGridWithSpacing) {
  Build({0, 640, 480, 5, 4});
  EXPECT_EQ(widget_.GetEmptyCellCount(), 4);
  ASSERT_EQ(recorder_.rects.size(), 9u);
  EXPECT_EQ(recorder_.rects[0], gfx::Rect(0, 0, 212, 158));
  EXPECT_EQ(recorder_.rects[1], gfx::Rect(216, 0, 209, 158));
  EXPECT_EQ(recorder_.rects[2], gfx::Rect(429, 0, 211, 158));
  EXPECT_EQ(recorder_.rects[3], gfx::Rect(0, 162, 212, 156));
  EXPECT_EQ(recorder_.ids, (std::vector<int>{1, 2, 3, 4, 5, -1, -1, -1, -1}));
  // The children keep the bounds of their cells after the pass; the root
  // view holds no cells any more.
  EXPECT_EQ(widget_.child_at(1)->GetBounds(), gfx::Rect(216, 0, 209, 158));
  EXPECT_EQ(widget_.GetRootView()->child_count(), 0);
  // The callback gets the count from before the pass, 0, not the new count of 4.
  EXPECT_EQ(recorder_.previous_empty_cells, std::vector<int>{0});
}

// With six children and a limit of four, the pass removes two children before it places the rest,
// so the 2 x 2 grid is full.
TEST_F(WidgetLayoutTest, SquareGridHonoursMaxChildren) {
  Build({0, 400, 400, 6, 0, 4});
  EXPECT_EQ(recorder_.rects.size(), 4u);
  EXPECT_EQ(widget_.child_count(), 4);
  EXPECT_EQ(widget_.GetEmptyCellCount(), 0);
}

// The argument is how many children to remove, not how many to keep. Flagged R and T go first. One
// more must go, and P is occupied, so the choice is between Q and S; the later one, S, goes.
TEST_F(WidgetLayoutTest, TrimPrefersSpareThenUnoccupied) {
  const char* names = "PQRST";
  for (int i = 0; i < 5; ++i) {
    Widget* child = new Widget;
    child->SetID(names[i]);
    widget_.AddChildWidget(child);
  }
  widget_.child_at(0)->SetOccupied(true);
  widget_.child_at(2)->SetFlag(true);
  widget_.child_at(4)->SetFlag(true);
  widget_.TrimChildren(3);
  ASSERT_EQ(widget_.child_count(), 2);
  EXPECT_EQ(widget_.child_at(0)->GetID(), 'P');
  EXPECT_EQ(widget_.child_at(1)->GetID(), 'Q');
}

// Five children get 3 columns and 2 rows, so one cell is empty. 1280 does not divide by 3, and the
// last column is a pixel narrower: 427 + 427 + 426 = 1280.
TEST_F(WidgetLayoutTest, AspectGrid) {
  Build({5, 1280, 720, 5});
  ASSERT_EQ(recorder_.rects.size(), 6u);
  EXPECT_EQ(widget_.GetEmptyCellCount(), 1);
  EXPECT_EQ(recorder_.rects[0], gfx::Rect(0, 0, 427, 360));
  EXPECT_EQ(recorder_.rects[1], gfx::Rect(427, 0, 427, 360));
  EXPECT_EQ(recorder_.rects[2], gfx::Rect(854, 0, 426, 360));
  EXPECT_EQ(recorder_.rects[3], gfx::Rect(0, 360, 427, 360));
}

TEST_F(WidgetLayoutTest, AspectGridTooNarrowForAnyCellIsEmpty) {
  // One column is 1 pixel wide, so a 4:3 cell has no height.
  Build({5, 1, 720, 3});
  EXPECT_TRUE(recorder_.rects.empty());
  // The count is cells minus children, so with no cells it goes negative: 0 - 3 = -3. No child is
  // removed.
  EXPECT_EQ(widget_.GetEmptyCellCount(), -3);
  EXPECT_EQ(widget_.child_count(), 3);
}

// The gap leaves 991 pixels, so each half is 495 wide. A 4:3 box 300 high is 400 wide and starts
// at (495 - 400) / 2 = 47. The right box ends at 953, 48 pixels from the edge, because of the odd
// width.
TEST_F(WidgetLayoutTest, SideBySideCentresFourByThreeBoxes) {
  Build({6, 1001, 300, 2, 10});
  ASSERT_EQ(recorder_.rects.size(), 2u);
  EXPECT_EQ(recorder_.rects[0], gfx::Rect(47, 0, 400, 300));
  EXPECT_EQ(recorder_.rects[1], gfx::Rect(553, 0, 400, 300));
}

// The first child fills the widget and the others lie over its bottom edge, placed from right to
// left. A thumbnail is 720 / 5 = 144 high and 144 * 4 / 3 = 192 wide, so the first starts at x =
// 1280 - 192 = 1088 and y = 720 - 144 = 576.
TEST_F(WidgetLayoutTest, PictureInPicture) {
  Build({4, 1280, 720, 4});
  ASSERT_EQ(recorder_.rects.size(), 4u);
  EXPECT_EQ(recorder_.rects[0], gfx::Rect(0, 0, 1280, 720));
  EXPECT_EQ(recorder_.rects[1], gfx::Rect(1088, 576, 192, 144));
  EXPECT_EQ(recorder_.rects[2], gfx::Rect(896, 576, 192, 144));
  EXPECT_EQ(recorder_.rects[3], gfx::Rect(704, 576, 192, 144));
}

// The first child is no thumbnail, so four children need room for three. At width 100 that allows
// 33 pixels each: height 26 gives width 34, which is too wide, and height 25 gives 33. If even the
// smallest size does not fit, as with eleven thumbnails in 10 pixels, the result stays at 1 x 1.
TEST_F(WidgetLayoutTest, ThumbnailsShrinkUntilTheyFit) {
  struct Case {
    int width, height, children;
    gfx::Size want;
  } cases[] = {
      {1280, 720, 4, gfx::Size(192, 144)},
      {100, 720, 4, gfx::Size(33, 25)},
      {10, 100000000, 12, gfx::Size(1, 1)},
      {1000, 100000000, 3, gfx::Size(500, 375)},
      {50, 3, 2, gfx::Size(1, 1)},
  };
  for (const Case& c : cases) {
    Widget widget;
    for (int i = 0; i < c.children; ++i)
      widget.AddChildWidget(new Widget);
    widget.SetBounds(0, 0, c.width, c.height);
    EXPECT_EQ(widget.ComputeThumbnailSize(), c.want)
        << c.width << "x" << c.height;
  }
}

// The thumbnail search lowers the height one pixel at a time; the layout
// skips heights that cannot fit in one step. Both must agree.
TEST_F(WidgetLayoutTest, ThumbnailSearchMatchesStepByStepSearch) {
  // The constant seed gives the same sequence of numbers on each run, so a failing case can be
  // repeated.
  std::mt19937 rng(4);
  for (int n = 0; n < 2000; ++n) {
    int width = std::uniform_int_distribution<int>(1, 5000)(rng);
    int height = std::uniform_int_distribution<int>(1, 20000)(rng);
    int children = std::uniform_int_distribution<int>(0, 30)(rng);
    // Starts from a fifth of the height and takes a larger share when that rounds to 0: for height
    // 3 the divisor drops to 3, giving 1. Height is at least 1, so divisor 1 always ends the loop
    // with a usable value.
    int divisor = 5;
    while (divisor > 1 && height / divisor == 0)
      --divisor;
    int th = height / divisor;
    // Float arithmetic cut to a whole number; the sizes are compared to the exact pixel, so a
    // different rounding here could break the match.
    auto tw_for = [](int h) {
      return static_cast<int>(static_cast<float>(h) * 4.0f / 3.0f);
    };
    int tw = tw_for(th);
    // The test tw > 0 comes first because tw is the divisor. The search stops at height 1 even if
    // the thumbnails still do not fit, and with no children it never starts, since the number
    // needed is -1.
    while (tw > 0 && th > 1 && width / tw < children - 1)
      tw = tw_for(--th);

    Widget widget;
    for (int i = 0; i < children; ++i)
      widget.AddChildWidget(new Widget);
    widget.SetBounds(0, 0, width, height);
    EXPECT_EQ(widget.ComputeThumbnailSize(),
              gfx::Size(std::max(1, tw), std::max(1, th)))
        << width << "x" << height << " with " << children;
  }
}

// Four small cells share the 800 pixels, so each is 200 wide and, at 4:3, 150 high. The big cell
// gets the remaining 600 - 150 = 450.
TEST_F(WidgetLayoutTest, BigTopStrip) {
  Build({11, 800, 600, 5});
  ASSERT_EQ(recorder_.rects.size(), 5u);
  EXPECT_EQ(recorder_.rects[0], gfx::Rect(0, 0, 800, 450));
  for (int i = 1; i < 5; ++i)
    EXPECT_EQ(recorder_.rects[i], gfx::Rect((i - 1) * 200, 450, 200, 150));
}

// Two big cells take 400 pixels each and the other children share the strip: six children leave
// 800 / 4 = 200 each, seven leave 800 / 5 = 160.
TEST_F(WidgetLayoutTest, TwoTopStripSplitsOnStripBoundary) {
  struct Case {
    int children;
    int strip_width;
  } cases[] = {{6, 200}, {7, 160}};
  for (const Case& c : cases) {
    Widget widget;
    CellRecorder recorder;
    widget.SetLayoutType(12);
    for (int i = 0; i < c.children; ++i)
      widget.AddChildWidget(new Widget);
    widget.AddObserver(&recorder);
    widget.SetBounds(0, 0, 800, 600);
    ASSERT_EQ(recorder.rects.size(), static_cast<size_t>(c.children));
    EXPECT_EQ(recorder.rects[0].width(), 400);
    EXPECT_EQ(recorder.rects[1].x(), 400);
    EXPECT_EQ(recorder.rects[2].width(), c.strip_width);
    // The recorder is declared after the widget and so destroyed first. It has to be detached
    // here, or the widget's destructor would notify an observer that no longer exists.
    widget.RemoveObserver(&recorder);
  }
}

// The first cell tells which concrete type was chosen. With seven children, for example, five
// strip cells are 160 wide and 120 high, which leaves big cells 480 high.
TEST_F(WidgetLayoutTest, AutoPicksTypeByCount) {
  struct Case {
    int children;
    size_t cells;
    gfx::Rect first_cell;
  } cases[] = {
      {7, 7, gfx::Rect(0, 0, 400, 480)},        // type 12
      {13, 13, gfx::Rect(200, 150, 400, 300)},  // type 3
      {6, 6, gfx::Rect(0, 0, 534, 400)},        // type 2
      {9, 9, gfx::Rect(0, 0, 267, 200)},        // type 0
      {0, 1, gfx::Rect(0, 0, 800, 600)},        // type 0, one empty cell
      {3, 3, gfx::Rect(200, 0, 400, 300)},      // type 7
      {5, 5, gfx::Rect(0, 0, 600, 600)},        // type 9
  };
  for (const Case& c : cases) {
    Widget widget;
    CellRecorder recorder;
    widget.SetLayoutType(13);
    for (int i = 0; i < c.children; ++i)
      widget.AddChildWidget(new Widget);
    widget.AddObserver(&recorder);
    widget.SetBounds(0, 0, 800, 600);
    ASSERT_EQ(recorder.rects.size(), c.cells) << c.children;
    EXPECT_EQ(recorder.rects[0], c.first_cell) << c.children;
    // The choice holds for the pass alone; the stored type stays 13, so a later pass can choose
    // again.
    EXPECT_EQ(widget.layout_type(), 13);
    widget.RemoveObserver(&recorder);
  }
}

// The three flagged children are added before Build, which adds none itself. The pass drops two of
// them and shows the last in a single cell.
TEST_F(WidgetLayoutTest, AutoKeepsOneSpareWhenOnlySpares) {
  for (int i = 0; i < 3; ++i) {
    Widget* spare = new Widget;
    spare->SetFlag(true);
    widget_.AddChildWidget(spare);
  }
  Build({13, 800, 600, 0});
  EXPECT_EQ(widget_.child_count(), 1);
  EXPECT_EQ(recorder_.rects.size(), 1u);
}

// Without any cells the limit of 2 is not applied either: all five children stay, and the count is
// 0 - 5 = -5.
TEST_F(WidgetLayoutTest, ZeroWidthPlacesNothing) {
  Build({0, 0, 600, 5, 0, 2});
  EXPECT_TRUE(recorder_.rects.empty());
  EXPECT_EQ(widget_.child_count(), 5);
  EXPECT_EQ(widget_.GetEmptyCellCount(), -5);
}

// The big cell covers two columns and two rows, 600 x 400, and the five others fill the rest of
// the 3 x 3 grid. Type 1 puts it at the top right, type 2 at the top left.
TEST_F(WidgetLayoutTest, BigCornerLayouts) {
  struct Case {
    int type;
    gfx::Rect big, second, last;
  } cases[] = {
      // k = 3 on 900 x 600: columns and rows of 300 and 200.
      {1, gfx::Rect(300, 0, 600, 400), gfx::Rect(0, 0, 300, 200),
       gfx::Rect(600, 400, 300, 200)},
      {2, gfx::Rect(0, 0, 600, 400), gfx::Rect(600, 0, 300, 200),
       gfx::Rect(600, 400, 300, 200)},
  };
  for (const Case& c : cases) {
    Widget widget;
    CellRecorder recorder;
    widget.SetLayoutType(c.type);
    for (int i = 0; i < 6; ++i)
      widget.AddChildWidget(new Widget);
    widget.AddObserver(&recorder);
    widget.SetBounds(0, 0, 900, 600);
    ASSERT_EQ(recorder.rects.size(), 6u);
    EXPECT_EQ(recorder.rects[0], c.big);
    EXPECT_EQ(recorder.rects[1], c.second);
    EXPECT_EQ(recorder.rects[5], c.last);
    widget.RemoveObserver(&recorder);
  }
}

// The two-cell row gives up the gap in both directions: (800 - 10) / 2 = 395 wide and 300 - 10 =
// 290 high. The single cell keeps its full 400 x 300 and is centred at (800 - 400) / 2 = 200.
TEST_F(WidgetLayoutTest, ThreeCellsKeepTheGapInTheTwoCellRow) {
  struct Case {
    int type;
    std::vector<gfx::Rect> want;
  } cases[] = {
      {7,
       {gfx::Rect(200, 0, 400, 300), gfx::Rect(0, 310, 395, 290),
        gfx::Rect(405, 310, 395, 290)}},
      {8,
       {gfx::Rect(0, 0, 395, 290), gfx::Rect(405, 0, 395, 290),
        gfx::Rect(200, 300, 400, 300)}},
  };
  for (const Case& c : cases) {
    Widget widget;
    CellRecorder recorder;
    widget.SetLayoutType(c.type);
    widget.set_spacing(10);
    for (int i = 0; i < 3; ++i)
      widget.AddChildWidget(new Widget);
    widget.AddObserver(&recorder);
    widget.SetBounds(0, 0, 800, 600);
    EXPECT_EQ(recorder.rects, c.want) << c.type;
    widget.RemoveObserver(&recorder);
  }
}

// The hidden child comes first in the list, yet the limit of 1 removes one of the two visible
// children instead. It keeps its parent and its bounds.
TEST_F(WidgetLayoutTest, HiddenChildrenAreNeverTouched) {
  Widget* hidden = new Widget;
  hidden->SetID(42);
  hidden->SetVisible(false);
  hidden->SetBounds(1, 2, 3, 4);
  widget_.AddChildWidget(hidden);
  Build({0, 100, 100, 2, 0, 1});
  EXPECT_EQ(hidden->parent(), &widget_);
  EXPECT_EQ(hidden->GetBounds(), gfx::Rect(1, 2, 3, 4));
  EXPECT_EQ(widget_.VisibleChildCount(), 1);
}

// The inner widget fills the single cell of the outer one. Being placed changes its size, so its
// own 2 x 2 grid is laid out without a separate call, with the fourth cell at (100, 50).
TEST_F(WidgetLayoutTest, NestedWidgetsAreLaidOutInTheSamePass) {
  Widget* inner = new Widget;
  inner->SetLayoutType(0);
  for (int i = 0; i < 4; ++i)
    inner->AddChildWidget(new Widget);
  widget_.AddChildWidget(inner);
  Build({0, 200, 100, 0});
  EXPECT_EQ(inner->GetBounds(), gfx::Rect(0, 0, 200, 100));
  EXPECT_EQ(inner->child_at(3)->GetBounds(), gfx::Rect(100, 50, 100, 50));
}

// A limit above the number of children asks for that many cells, filled up with placeholders. Both
// types stop at kMaxCellCount, even with one child or none.
TEST_F(WidgetLayoutTest, HugeMaxChildrenIsCut) {
  Build({0, 100, 100, 1, 0, 2147483647});
  EXPECT_EQ(recorder_.rects.size(), static_cast<size_t>(Widget::kMaxCellCount));
  Widget strip;
  CellRecorder recorder;
  strip.SetLayoutType(12);
  strip.set_max_children(2147483647);
  strip.AddObserver(&recorder);
  strip.SetBounds(0, 0, 10, 10);
  EXPECT_EQ(recorder.rects.size(), static_cast<size_t>(Widget::kMaxCellCount));
  strip.RemoveObserver(&recorder);
}

}  // namespace
}  // namespace views
