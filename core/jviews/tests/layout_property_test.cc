// Random sizes, counts and weights against the distribution rules: every
// distribution hands out its exact total, cells never overlap and never leave
// the area.
#include <memory>
#include <random>
#include <vector>

#include "core/jviews/box_layout.h"
#include "core/jviews/grid_layout.h"
#include "core/jviews/view.h"
#include "gtest/gtest.h"

namespace views {
namespace {

constexpr int kCases = 10000;

// Mixes three ranges: about one length in ten is 0 to 3, where most shares round to 0, one in ten
// goes up to a million, where float rounding shows, and the rest are up to 4000.
int RandomLength(std::mt19937& rng) {
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0:
      return std::uniform_int_distribution<int>(0, 3)(rng);
    case 1:
      return std::uniform_int_distribution<int>(0, 1000000)(rng);
    default:
      return std::uniform_int_distribution<int>(0, 4000)(rng);
  }
}

TEST(LayoutPropertyTest, GridTilesTheHostExactly) {
  // The fixed seed repeats the same sequence on each run with the same standard library, so the
  // case number in a failure can be reached again. Adding or moving a draw changes all later
  // cases.
  std::mt19937 rng(20261215);
  for (int n = 0; n < kCases; ++n) {
    int columns = std::uniform_int_distribution<int>(1, 30)(rng);
    int rows = std::uniform_int_distribution<int>(1, 8)(rng);
    int width = RandomLength(rng);
    int height = RandomLength(rng);
    std::uniform_int_distribution<int> weight(0, 1000);

    View host;
    GridLayout* grid = GridLayout::CreateAndInstall(&host);
    ColumnSet* set = grid->AddColumnSet(0);
    int forced = std::uniform_int_distribution<int>(0, columns - 1)(rng);
    for (int c = 0; c < columns; ++c) {
      // One column, chosen at random, has a weight of at least 1. If all were 0, nobody would take
      // the host's width and the row could not end at its right edge. Rows get the same treatment
      // below.
      int w = c == forced ? 1 + weight(rng) : weight(rng);
      set->AddColumn(GridLayout::FILL, GridLayout::FILL, static_cast<float>(w),
                     GridLayout::USE_PREF, 0, 0);
    }
    std::vector<std::vector<View*>> cells(rows);
    int forced_row = std::uniform_int_distribution<int>(0, rows - 1)(rng);
    for (int r = 0; r < rows; ++r) {
      int w = r == forced_row ? 1 + weight(rng) : weight(rng);
      grid->StartRow(static_cast<float>(w), 0);
      for (int c = 0; c < columns; ++c) {
        // A plain View prefers an empty size, so the whole width and height come from the
        // distribution. It also makes a host width of 0 hold, since the columns then keep their
        // preferred 0.
        cells[r].push_back(new View);
        grid->AddView(cells[r].back());
      }
    }
    host.SetBounds(0, 0, width, height);

    SCOPED_TRACE(testing::Message()
                 << "case " << n << ": " << columns << "x" << rows << " in "
                 << width << "x" << height);
    for (int r = 0; r < rows; ++r) {
      int x = 0;
      for (int c = 0; c < columns; ++c) {
        const gfx::Rect& b = cells[r][c]->bounds();
        // Each cell must start where the previous one ended, which rules out gaps and overlaps at
        // once.
        ASSERT_EQ(b.x(), x);
        // Comparing with the first row proves that a column has one width in all rows.
        ASSERT_EQ(b.width(), cells[0][c]->width());
        x += b.width();
      }
      ASSERT_EQ(x, width);
    }
    for (int c = 0; c < columns; ++c) {
      int y = 0;
      for (int r = 0; r < rows; ++r) {
        const gfx::Rect& b = cells[r][c]->bounds();
        ASSERT_EQ(b.y(), y);
        y += b.height();
      }
      ASSERT_EQ(y, height);
    }
  }
}

TEST(LayoutPropertyTest, BoxSharesFreeSpaceExactly) {
  std::mt19937 rng(77);
  for (int n = 0; n < kCases; ++n) {
    int count = std::uniform_int_distribution<int>(1, 25)(rng);
    int spacing = std::uniform_int_distribution<int>(0, 10)(rng);
    bool vertical = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    View host;
    auto* layout = host.SetLayoutManager(std::make_unique<BoxLayout>(
        vertical ? BoxLayout::kVertical : BoxLayout::kHorizontal, gfx::Insets(),
        spacing));
    std::vector<View*> children;
    std::vector<int> flex;
    int64_t preferred_total = 0;
    // Children that take part in spacing. One with neither preferred length nor flex gets no gap,
    // so it must not be counted here.
    int counted = 0;
    bool any_flex = false;
    for (int i = 0; i < count; ++i) {
      View* child = new View;
      int main = std::uniform_int_distribution<int>(0, 200)(rng);
      child->SetPreferredSize(vertical ? gfx::Size(10, main)
                                       : gfx::Size(main, 10));
      int f = std::uniform_int_distribution<int>(0, 4)(rng) == 0
                  ? 0
                  : std::uniform_int_distribution<int>(0, 1000)(rng);
      layout->SetFlexForView(child, f);
      host.AddChildView(child);
      children.push_back(child);
      flex.push_back(f);
      if (main > 0 || f > 0) {
        preferred_total += main;
        ++counted;
      }
      any_flex = any_flex || f > 0;
    }
    int main_size = RandomLength(rng) % 20000;
    // The added 1 keeps the cross size at 1 to 500, so only the main size can be empty.
    int cross_size = 1 + RandomLength(rng) % 500;
    if (vertical)
      host.SetBounds(0, 0, cross_size, main_size);
    else
      host.SetBounds(0, 0, main_size, cross_size);
    if (main_size == 0)
      continue;

    SCOPED_TRACE(testing::Message() << "case " << n << ": " << count
                                    << " children in " << main_size);
    gfx::Rect area = host.GetLocalBounds();
    // Sums the lengths along the main axis, while the loop also compares each child with those
    // before it, so each pair is checked once.
    int64_t handed_out = 0;
    for (size_t i = 0; i < children.size(); ++i) {
      const gfx::Rect& b = children[i]->bounds();
      ASSERT_TRUE(area.Contains(b)) << b.ToString();
      for (size_t j = 0; j < i; ++j)
        ASSERT_FALSE(b.Intersects(children[j]->bounds()));
      handed_out += vertical ? b.height() : b.width();
    }
    // There is one gap fewer than counted children. Two children of 50 and 30 with spacing 10 in
    // 200 leave 200 - 80 - 10 = 110 free.
    int64_t free_space = main_size - preferred_total -
                         static_cast<int64_t>(counted - 1) * spacing;
    // The exact total holds only if some child can take the free space and there is some to share
    // or none lacking. In the example the children must then add up to 190, which with the gap of
    // 10 gives 200. In other cases only containment and overlap are checked. A child with flex is
    // also counted, so counted is at least 1 here.
    if (any_flex && free_space >= 0) {
      ASSERT_EQ(handed_out + static_cast<int64_t>(counted - 1) * spacing,
                main_size);
    }
  }
}

}  // namespace
}  // namespace views
