/*
 * Checks BoxLayout through the exact bounds it gives children and the sizes it reports. Typically
 * a test installs a layout on the host, adds children with fixed preferred sizes, sets flex or
 * margins, and then calls SetBounds on the host, which triggers the layout. That call comes after
 * the setup because the expectations read the bounds it leaves behind. Tests needing several hosts
 * build them locally instead of using the fixture's.
 */
#include "core/jviews/box_layout.h"

#include <memory>
#include <vector>

#include "core/jviews/view.h"
#include "core/jviews/view_properties.h"
#include "gtest/gtest.h"

namespace views {
namespace {

class BoxLayoutTest : public ::testing::Test {
 protected:
  // The host owns the layout; the returned pointer is only borrowed, for setting flex after
  // installation.
  BoxLayout* Install(BoxLayout::Orientation orientation,
                     int spacing,
                     const gfx::Insets& border = gfx::Insets(),
                     bool collapse = false) {
    return host_.SetLayoutManager(
        std::make_unique<BoxLayout>(orientation, border, spacing, collapse));
  }
  View* AddChild(int width, int height) {
    View* child = new View;
    child->SetPreferredSize(gfx::Size(width, height));
    host_.AddChildView(child);
    return child;
  }

  View host_;
};

// The preferred widths and the gap take 100 + 10 + 50 = 160 of 300. Equal flex splits the
// remaining 140 into 70 each, giving widths 170 and 120.
TEST_F(BoxLayoutTest, FlexSharesFreeSpace) {
  BoxLayout* layout = Install(BoxLayout::kHorizontal, 10);
  View* a = AddChild(100, 10);
  View* b = AddChild(50, 10);
  layout->SetFlexForView(a, 1);
  layout->SetFlexForView(b, 1);
  host_.SetBounds(0, 0, 300, 40);
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 0, 170, 40));
  EXPECT_EQ(b->bounds(), gfx::Rect(180, 0, 120, 40));
}

// Each extra is the rounded cumulative share minus what was already handed out, so the extras add
// up to the free space exactly. For 10 over three children the running totals 3.33, 6.67 and 10
// round to 3, 7 and 10, giving 3, 4, 3. Halves round away from zero: -2.5 becomes -3, which leaves
// -2.
TEST_F(BoxLayoutTest, ExtrasAreRoundedWithRunningTotal) {
  struct Case {
    int children;
    int free_space;
    std::vector<int> want_extras;
  } cases[] = {
      {2, 5, {3, 2}},    {2, -5, {-3, -2}}, {3, 10, {3, 4, 3}},
      {3, 0, {0, 0, 0}}, {3, 1, {0, 1, 0}},
  };
  constexpr int kBase = 20;
  for (const Case& c : cases) {
    View host;
    auto* layout = host.SetLayoutManager(
        std::make_unique<BoxLayout>(BoxLayout::kHorizontal));
    std::vector<View*> children;
    for (int i = 0; i < c.children; ++i) {
      children.push_back(new View);
      children.back()->SetPreferredSize(gfx::Size(kBase, 5));
      host.AddChildView(children.back());
      layout->SetFlexForView(children.back(), 1);
    }
    // With no spacing or border, the width beyond the children's bases is exactly the free space;
    // a negative value makes them shrink.
    host.SetBounds(0, 0, c.children * kBase + c.free_space, 5);
    int x = 0;
    for (int i = 0; i < c.children; ++i) {
      EXPECT_EQ(children[i]->width(), kBase + c.want_extras[i]) << i;
      // Children must abut, so a rounding error in one width would also shift its successors.
      EXPECT_EQ(children[i]->x(), x);
      x += children[i]->width();
    }
  }
}

TEST_F(BoxLayoutTest, WithoutFlexChildrenKeepPreferredWidths) {
  Install(BoxLayout::kHorizontal, 5);
  View* a = AddChild(30, 10);
  View* b = AddChild(20, 10);
  host_.SetBounds(0, 0, 200, 50);
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 0, 30, 50));
  EXPECT_EQ(b->bounds(), gfx::Rect(35, 0, 20, 50));
}

// The empty child is still positioned, at 30 + 10 = 40, but adds no second gap, so the next child
// starts at 40 too.
TEST_F(BoxLayoutTest, ZeroWidthChildWithoutFlexIsNotCounted) {
  Install(BoxLayout::kHorizontal, 10);
  View* a = AddChild(30, 10);
  View* zero = AddChild(0, 10);
  View* b = AddChild(20, 10);
  host_.SetBounds(0, 0, 200, 50);
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 0, 30, 50));
  EXPECT_EQ(zero->bounds(), gfx::Rect(40, 0, 0, 50));
  EXPECT_EQ(b->bounds(), gfx::Rect(40, 0, 20, 50));
}

TEST_F(BoxLayoutTest, InvisibleChildrenAreSkipped) {
  Install(BoxLayout::kHorizontal, 10);
  View* a = AddChild(30, 10);
  View* hidden = AddChild(40, 10);
  View* b = AddChild(20, 10);
  // Distinctive bounds show that layout leaves a hidden child untouched rather than resetting it.
  hidden->SetBounds(1, 2, 3, 4);
  hidden->SetVisible(false);
  host_.SetBounds(0, 0, 200, 50);
  EXPECT_EQ(hidden->bounds(), gfx::Rect(1, 2, 3, 4));
  EXPECT_EQ(b->bounds(), gfx::Rect(40, 0, 20, 50));
  EXPECT_EQ(a->x(), 0);
}

// Either dimension being zero is enough to leave the children's earlier bounds alone, so both are
// tried separately.
TEST_F(BoxLayoutTest, EmptyContentAreaChangesNothing) {
  Install(BoxLayout::kHorizontal, 10);
  View* a = AddChild(30, 10);
  a->SetBounds(7, 7, 7, 7);
  host_.SetBounds(0, 0, 0, 50);
  EXPECT_EQ(a->bounds(), gfx::Rect(7, 7, 7, 7));
  host_.SetBounds(0, 0, 50, 0);
  EXPECT_EQ(a->bounds(), gfx::Rect(7, 7, 7, 7));
}

// Without flex the children are not shrunk to fit: 180 is needed and 100 available, so the second
// keeps 40 of its 60.
TEST_F(BoxLayoutTest, OverflowIsClippedAtTheEnd) {
  Install(BoxLayout::kHorizontal, 0);
  View* a = AddChild(60, 10);
  View* b = AddChild(60, 10);
  View* c = AddChild(60, 10);
  host_.SetBounds(0, 0, 100, 20);
  EXPECT_EQ(a->bounds(), gfx::Rect(0, 0, 60, 20));
  EXPECT_EQ(b->bounds(), gfx::Rect(60, 0, 40, 20));
  // Nothing of it is left inside: an empty rectangle at the end of the area.
  EXPECT_EQ(c->bounds(), gfx::Rect(100, 0, 0, 20));
}

// Sizes add up along the main axis with one gap, and the largest counts across it: 100 + 10 + 50
// by 40, or 100 by 40 + 10 + 20.
TEST_F(BoxLayoutTest, PreferredSizes) {
  struct Case {
    BoxLayout::Orientation orientation;
    gfx::Size want;
  } cases[] = {
      {BoxLayout::kHorizontal, gfx::Size(160, 40)},
      {BoxLayout::kVertical, gfx::Size(100, 70)},
  };
  for (const Case& c : cases) {
    View host;
    host.SetLayoutManager(
        std::make_unique<BoxLayout>(c.orientation, gfx::Insets(), 10));
    for (gfx::Size size : {gfx::Size(100, 40), gfx::Size(50, 20)}) {
      View* child = new View;
      child->SetPreferredSize(size);
      host.AddChildView(child);
    }
    EXPECT_EQ(host.GetPreferredSize(), c.want) << c.orientation;
  }
}

TEST_F(BoxLayoutTest, PreferredSizeCountsInsetsAndMargins) {
  Install(BoxLayout::kHorizontal, 10, gfx::Insets(1, 2, 3, 4));
  host_.SetInsets(gfx::Insets(5));
  View* child = AddChild(20, 10);
  child->SetProperty(kMarginsKey, new gfx::Insets(1, 2, 3, 4));
  // Width 20 + margins 6 + border 6 + host 10; height 10 + 4 + 4 + 10.
  EXPECT_EQ(host_.GetPreferredSize(), gfx::Size(42, 28));
  // The height stays the same at a width far above the preferred 42.
  EXPECT_EQ(host_.GetHeightForWidth(1000), 28);
}

// Insets run top, left, bottom, right. Flex fills the width, and the margins then take 2 + 4 from
// it and 1 + 3 from the height.
TEST_F(BoxLayoutTest, ChildMarginsShrinkBounds) {
  BoxLayout* layout = Install(BoxLayout::kHorizontal, 0);
  View* child = AddChild(20, 10);
  child->SetProperty(kMarginsKey, new gfx::Insets(1, 2, 3, 4));
  layout->SetFlexForView(child, 1);
  host_.SetBounds(0, 0, 100, 50);
  EXPECT_EQ(child->bounds(), gfx::Rect(2, 1, 94, 46));
}

TEST_F(BoxLayoutTest, RemovedChildLosesItsFlex) {
  BoxLayout* layout = Install(BoxLayout::kHorizontal, 0);
  View* child = AddChild(20, 10);
  layout->SetFlexForView(child, 3);
  EXPECT_EQ(layout->GetFlexForView(child), 3);
  // Removal must drop the stored flex but leave the view alive, since the same pointer is queried
  // and added again below.
  host_.RemoveChildView(child);
  EXPECT_EQ(layout->GetFlexForView(child), 0);
  layout->SetDefaultFlex(2);
  host_.AddChildView(child);
  // The new default applies, which shows that the earlier value 3 did not survive the removal.
  EXPECT_EQ(layout->GetFlexForView(child), 2);
  layout->SetFlexForView(child, 5);
  layout->ClearFlexForView(child);
  EXPECT_EQ(layout->GetFlexForView(child), 2);
}

// The insets leave 46 by 96. The flexible child starts at 2 + 10 + 4 = 16 and takes the remaining
// 96 - 14 = 82.
TEST_F(BoxLayoutTest, VerticalLayoutStretchesAcross) {
  BoxLayout* layout = Install(BoxLayout::kVertical, 4, gfx::Insets(2));
  View* a = AddChild(10, 10);
  View* b = AddChild(10, 20);
  layout->SetFlexForView(b, 1);
  host_.SetBounds(0, 0, 50, 100);
  EXPECT_EQ(a->bounds(), gfx::Rect(2, 2, 46, 10));
  EXPECT_EQ(b->bounds(), gfx::Rect(2, 16, 46, 82));
}

TEST_F(BoxLayoutTest, CollapsedMarginsMergeWithSpacing) {
  BoxLayout* layout =
      Install(BoxLayout::kHorizontal, 5, gfx::Insets(0, 3, 0, 3),
              /*collapse=*/true);
  View* a = AddChild(10, 10);
  View* b = AddChild(10, 10);
  a->SetProperty(kMarginsKey, new gfx::Insets(0, 8, 0, 2));
  b->SetProperty(kMarginsKey, new gfx::Insets(0, 9, 0, 1));
  layout->SetDefaultFlex(0);
  host_.SetBounds(0, 0, 100, 10);
  // Outer margin max(3, 8) on the left; gap max(5, 2, 9).
  EXPECT_EQ(a->bounds(), gfx::Rect(8, 0, 10, 10));
  // The second child starts at 8 + 10 + 9 = 27; the larger margin replaces the spacing instead of
  // adding to it.
  EXPECT_EQ(b->bounds(), gfx::Rect(27, 0, 10, 10));
}

}  // namespace
}  // namespace views
