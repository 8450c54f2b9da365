#include "meeting/whiteboard/views/ui_base/wb_ink_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

namespace wb {
namespace uibase {
namespace {

struct Item {
  gfx::Rect ink;
  bool everywhere = false;
  bool listed = false;
};

// Every key the grid visits for `area`, failing on a key visited twice.
std::vector<Item*> Visited(const InkGrid<Item>& grid, const gfx::Rect& area) {
  std::vector<Item*> keys;
  grid.ForEachMeeting(area, [&keys](Item* key) { keys.push_back(key); });
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys.end(), std::adjacent_find(keys.begin(), keys.end()))
      << "a key visited twice for " << area.ToString();
  return keys;
}

// What a walk of every listed item finds.
std::vector<Item*> Walked(std::vector<Item>& items, const gfx::Rect& area) {
  std::vector<Item*> keys;
  for (Item& item : items) {
    if (item.listed && (item.everywhere || item.ink.Intersects(area)))
      keys.push_back(&item);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

TEST(InkGridTest, FindsWhatAWalkOfEveryItemFinds) {
  // Rectangles at cell edges, across the origin, wider than the grid keeps
  // in cells, at the ends of the int range, empty ones.
  const gfx::Rect kFixed[] = {
      {0, 0, 64, 64},
      {63, 63, 2, 2},
      {-1, -1, 1, 1},
      {-130, -70, 140, 80},
      {0, 0, 64 * 17, 64 * 17},
      {INT_MAX - 10, INT_MAX - 10, 10, 10},
      {INT_MIN, INT_MIN, 100, 100},
      {INT_MIN, 0, INT_MAX, 5},
      {10, 10, 0, 5},
      {500, 300, 1, 700},
  };
  std::vector<Item> items(400);
  std::mt19937 random(122);
  const auto coordinate = [&random](int from, int to) {
    return std::uniform_int_distribution<int>(from, to)(random);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (i < std::size(kFixed)) {
      items[i].ink = kFixed[i];
    } else {
      items[i].ink = gfx::Rect(coordinate(-200, 1800), coordinate(-200, 1400),
                               coordinate(0, 250), coordinate(0, 250));
    }
    items[i].everywhere = i % 37 == 5;
  }
  const gfx::Rect kAreas[] = {
      {0, 0, 1, 1},
      {64, 64, 1, 1},
      {-5, -5, 10, 10},
      {100, 100, 124, 161},
      {0, 0, 1600, 1200},
      {-100000, -100000, 200000, 200000},
      {INT_MAX - 1, INT_MAX - 1, 1, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
      {700, 0, 3, 1200},
  };
  InkGrid<Item> grid;
  // Items come, move (taken out by their old rectangle and listed by the
  // new one), switch to and from everywhere, and go; each step is checked.
  for (int step = 0; step < 3000; ++step) {
    Item& item = items[static_cast<size_t>(coordinate(0, 399))];
    if (!item.listed) {
      grid.Insert(&item, item.ink, item.everywhere);
      item.listed = true;
    } else if (step % 5 == 0) {
      grid.Remove(&item, item.ink, item.everywhere);
      item.listed = false;
    } else {
      grid.Remove(&item, item.ink, item.everywhere);
      item.ink.Offset(coordinate(-90, 90), coordinate(-90, 90));
      if (step % 7 == 0)
        item.everywhere = !item.everywhere;
      grid.Insert(&item, item.ink, item.everywhere);
    }
    if (step % 50 != 0)
      continue;
    for (const gfx::Rect& area : kAreas)
      ASSERT_EQ(Walked(items, area), Visited(grid, area)) << area.ToString();
    const gfx::Rect random_area(coordinate(-300, 1900), coordinate(-300, 1500),
                                coordinate(1, 400), coordinate(1, 400));
    ASSERT_EQ(Walked(items, random_area), Visited(grid, random_area))
        << random_area.ToString();
  }
  grid.Clear();
  EXPECT_TRUE(Visited(grid, {0, 0, 1600, 1200}).empty());
}

TEST(InkGridTest, AnEmptyRectangleIsListedNowhereAndAnEverywhereOneAlways) {
  Item empty{{50, 50, 0, 0}};
  Item anywhere{{}, true};
  InkGrid<Item> grid;
  grid.Insert(&empty, empty.ink, false);
  grid.Insert(&anywhere, anywhere.ink, true);
  EXPECT_EQ(std::vector<Item*>{&anywhere}, Visited(grid, {40, 40, 20, 20}));
  EXPECT_EQ(std::vector<Item*>{&anywhere},
            Visited(grid, {-100000, 90000, 1, 1}));
  grid.Remove(&anywhere, anywhere.ink, true);
  EXPECT_TRUE(Visited(grid, {40, 40, 20, 20}).empty());
  // Taking out what is not listed changes nothing.
  grid.Remove(&anywhere, anywhere.ink, true);
  grid.Remove(&empty, {0, 0, 10, 10}, false);
  EXPECT_TRUE(Visited(grid, {0, 0, 100, 100}).empty());
}

}  // namespace
}  // namespace uibase
}  // namespace wb
