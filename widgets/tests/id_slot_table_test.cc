#include "widgets/id_slot_table.h"

#include <vector>

#include "gtest/gtest.h"

namespace {

TEST(IdSlotTableTest, HandsOutIdsInRotation) {
  IdSlotTable<int> table(4);
  EXPECT_EQ(table.NextFreeId(), 0);
  ASSERT_TRUE(table.Insert(0, 10));
  EXPECT_EQ(table.NextFreeId(), 1);
  ASSERT_TRUE(table.Insert(1, 11));
  table.Release(0);
  table.Release(1);
  // A released id comes back only after the ids freed before it.
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) {
    const int id = table.NextFreeId();
    order.push_back(id);
    ASSERT_TRUE(table.Insert(id, i));
  }
  EXPECT_EQ(order, (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(table.NextFreeId(), -1);
}

TEST(IdSlotTableTest, InsertFindAndReleaseEdges) {
  IdSlotTable<int> table(3);
  struct Case {
    int id;
    bool inserted;
  } kCases[] = {{3, false}, {-1, false}, {100, false}, {2, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(table.Insert(c.id, 5), c.inserted);
    EXPECT_EQ(table.Find(c.id).has_value(), c.inserted);
  }
  // Replacing a value keeps the slot and its place.
  EXPECT_TRUE(table.Insert(2, 6));
  EXPECT_EQ(table.Find(2), 6);
  EXPECT_EQ(table.NextFreeId(), 0);
  // Releasing free or unknown ids changes nothing.
  table.Release(0);
  table.Release(7);
  table.Release(-3);
  EXPECT_EQ(table.NextFreeId(), 0);
  table.Release(2);
  EXPECT_FALSE(table.Find(2).has_value());
}

TEST(IdSlotTableTest, VisitsAndClearsOldestFirst) {
  IdSlotTable<int> table(5);
  for (int id : {3, 0, 4})
    ASSERT_TRUE(table.Insert(id, id * 10));
  std::vector<int> seen;
  table.ForEachInUse([&](int id, int value) {
    seen.push_back(id);
    EXPECT_EQ(value, id * 10);
    // A visit that releases a later slot: that slot is not visited.
    table.Release(4);
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 0}));
  table.Clear();
  seen.clear();
  table.ForEachInUse([&](int id, int) { seen.push_back(id); });
  EXPECT_TRUE(seen.empty());
  // Free order now: 1, 2, then 4 (released first), 3, 0 (cleared oldest
  // first).
  std::vector<int> order;
  for (int i = 0; i < 5; ++i) {
    order.push_back(table.NextFreeId());
    table.Insert(order.back(), 0);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3, 0}));
}

}  // namespace
