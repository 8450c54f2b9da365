/*
 * Tests the containers and their helpers, mostly by comparing the full contents after a run of
 * edits. The circular deque is driven in step with std::deque as the reference, while the linked
 * list and the MRU cache are checked against orders worked out by hand. Ownership matters
 * throughout: move-only elements, list nodes that live on the stack, and cached payloads that must
 * die on eviction.
 */
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/circular_deque.h"
#include "base/linked_list.h"
#include "base/mru_cache.h"
#include "base/stl_util.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Walks a by iterator and b by index, so both ways of access have to agree. The size check comes
// first because b[i] would otherwise run past the end when a is longer.
template <typename A, typename B>
void ExpectSameContents(const A& a, const B& b) {
  ASSERT_EQ(a.size(), b.size());
  size_t i = 0;
  for (auto it = a.begin(); it != a.end(); ++it, ++i)
    EXPECT_EQ(b[i], *it) << "index " << i;
}

TEST(CircularDequeTest, MatchesStdDequeOnRandomOperations) {
  std::mt19937 rng(12345);  // Fixed seed: the sequence is reproducible.
  circular_deque<std::string> ours;
  std::deque<std::string> reference;
  for (int step = 0; step < 20000; ++step) {
    std::string value = std::to_string(step);
    // Five of the ten cases add an element, two remove one and one removes up to three, so the
    // deques tend to grow over the run. Every edit is made to both with the same value and
    // position.
    switch (rng() % 10) {
      case 0:
      case 1:
        ours.push_back(value);
        reference.push_back(value);
        break;
      case 2:
      case 3:
        ours.push_front(value);
        reference.push_front(value);
        break;
      case 4:
        // Popping an empty std::deque is undefined, so the step is skipped.
        if (!reference.empty()) {
          ours.pop_back();
          reference.pop_back();
        }
        break;
      case 5:
        if (!reference.empty()) {
          ours.pop_front();
          reference.pop_front();
        }
        break;
      case 6: {
        // The + 1 lets pos equal the size, which inserts at the end.
        size_t pos = reference.empty() ? 0 : rng() % (reference.size() + 1);
        ours.insert(ours.begin() + pos, value);
        reference.insert(reference.begin() + pos, value);
        break;
      }
      case 7:
        if (!reference.empty()) {
          size_t pos = rng() % reference.size();
          // Clamped so that the range stays inside the deque: with 10 elements, pos 8 and a draw
          // of 3, only 2 are erased. A count of 0 is possible and tests the empty range.
          size_t count = std::min<size_t>(rng() % 4, reference.size() - pos);
          auto it = ours.erase(ours.begin() + pos, ours.begin() + pos + count);
          reference.erase(reference.begin() + pos,
                          reference.begin() + pos + count);
          // The returned iterator points to the element after the erased range, which has moved
          // down to pos.
          EXPECT_EQ(pos, static_cast<size_t>(it - ours.begin()));
        }
        break;
      case 8:
        if (!reference.empty()) {
          size_t pos = rng() % reference.size();
          EXPECT_EQ(reference[pos], ours[pos]);
          EXPECT_EQ(reference.front(), ours.front());
          EXPECT_EQ(reference.back(), ours.back());
        }
        break;
      case 9:
        // Shrinking is kept rare so that the deque mostly runs with spare capacity. After a shrink
        // the next insertion has to grow it again.
        if (rng() % 50 == 0) {
          ours.shrink_to_fit();
          EXPECT_EQ(ours.size(), ours.capacity());
        }
        break;
    }
    // Stops at the first divergence, since later positions are drawn from the reference's size and
    // might not exist in ours.
    ASSERT_EQ(reference.size(), ours.size());
  }
  ExpectSameContents(ours, reference);
  std::vector<std::string> reversed(ours.rbegin(), ours.rend());
  std::vector<std::string> reference_reversed(reference.rbegin(),
                                              reference.rend());
  EXPECT_EQ(reference_reversed, reversed);
}

TEST(CircularDequeTest, WrapsWithoutReallocating) {
  circular_deque<int> q;
  q.reserve(8);
  size_t capacity = q.capacity();
  for (int i = 0; i < 1000; ++i) {
    q.push_back(i);
    // The size peaks at 6, below the reserved 8, while the contents move on through the buffer
    // 1000 times. Capacity must therefore not change, and the last five values remain.
    if (q.size() > 5)
      q.pop_front();
  }
  EXPECT_EQ(capacity, q.capacity());
  EXPECT_EQ((circular_deque<int>{995, 996, 997, 998, 999}), q);
}

TEST(CircularDequeTest, MoveOnlyAndCopies) {
  circular_deque<std::unique_ptr<int>> q;
  for (int i = 0; i < 10; ++i)
    q.emplace_front(std::make_unique<int>(i));
  // Each value goes in front of the one before, so the last, 9, is first.
  EXPECT_EQ(9, *q.front());
  circular_deque<std::unique_ptr<int>> moved(std::move(q));
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(10u, moved.size());

  circular_deque<int> a = {1, 2, 3};
  circular_deque<int> b(a);
  b.push_back(4);
  EXPECT_EQ(3u, a.size());
  // The comparison is lexicographic: {1, 2, 3} is a prefix of {1, 2, 3, 4} and so is less.
  EXPECT_TRUE(a < b);
  a = b;
  EXPECT_EQ(a, b);
  a.resize(2);
  EXPECT_EQ((circular_deque<int>{1, 2}), a);
  a.resize(4, 9);
  EXPECT_EQ((circular_deque<int>{1, 2, 9, 9}), a);
  // Position, count, value: two sevens go in before index 1.
  a.insert(a.begin() + 1, 2, 7);
  EXPECT_EQ((circular_deque<int>{1, 7, 7, 2, 9, 9}), a);
  EXPECT_EQ(2u, Erase(a, 7));
  EXPECT_EQ(2u, EraseIf(a, [](int v) { return v == 9; }));
  EXPECT_EQ((circular_deque<int>{1, 2}), a);
  a.clear();
  EXPECT_TRUE(a.empty());
}

TEST(CircularDequeDeathTest, OutOfRangeIsFatal) {
  circular_deque<int> q;
  EXPECT_DEATH(q.pop_front(), "empty circular_deque");
  q.push_back(1);
  // Index 1 equals the size, the first index out of range.
  EXPECT_DEATH((void)q[1], "Check failed");
}

// Carries its own links through the base class, so a list can chain nodes without allocating
// anything for them.
struct Node : public LinkNode<Node> {
  explicit Node(int id) : id(id) {}
  int id;
};

std::vector<int> Ids(const LinkedList<Node>& list) {
  std::vector<int> ids;
  // end() marks the stop and is not a Node, so value() is only called on nodes before it.
  for (const LinkNode<Node>* n = list.head(); n != list.end(); n = n->next())
    ids.push_back(n->value()->id);
  return ids;
}

TEST(LinkedListTest, AppendInsertRemove) {
  LinkedList<Node> list;
  EXPECT_TRUE(list.empty());
  // The list links these locals and does not own them; they are unlinked again before the test
  // ends.
  Node n1(1), n2(2), n3(3), n4(4);
  list.Append(&n1);
  list.Append(&n3);
  n2.InsertBefore(&n3);
  n4.InsertAfter(&n3);
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Ids(list));
  EXPECT_EQ(&n4, list.tail()->value());
  n2.RemoveFromList();
  EXPECT_FALSE(n2.IsInList());
  n2.RemoveFromList();  // Harmless twice.
  n1.RemoveFromList();
  EXPECT_EQ((std::vector<int>{3, 4}), Ids(list));
  n3.RemoveFromList();
  n4.RemoveFromList();
  EXPECT_TRUE(list.empty());
}

TEST(MRUCacheTest, EvictsLeastRecentlyUsed) {
  MRUCache<int, std::string> cache(3);
  cache.Put(1, "one");
  cache.Put(2, "two");
  cache.Put(3, "three");
  // Without this Get, 1 would be the oldest entry and the next Put would evict it. The order is
  // now 1, 3, 2.
  EXPECT_NE(cache.end(), cache.Get(1));  // 1 is now the most recent.
  cache.Put(4, "four");                  // Evicts 2.
  EXPECT_EQ(cache.end(), cache.Peek(2));
  std::vector<int> order;
  for (const auto& entry : cache)
    order.push_back(entry.first);
  EXPECT_EQ((std::vector<int>{4, 1, 3}), order);
  // Peek does not change the order.
  cache.Peek(3);
  cache.Put(5, "five");  // Evicts 3.
  EXPECT_EQ(cache.end(), cache.Peek(3));
  // Replacing a key does not evict anything else.
  cache.Put(1, "uno");
  // Before the replacement the order was 5, 4, 1. Putting 1 again swaps its value and moves it to
  // the front, giving 1, 5, 4.
  EXPECT_EQ(3u, cache.size());
  EXPECT_EQ("uno", cache.Peek(1)->second);
  EXPECT_EQ(1, cache.begin()->first);
  // Drops from the old end, so 4 and 5 go and 1 stays.
  cache.ShrinkToSize(1);
  EXPECT_EQ(1u, cache.size());
  EXPECT_EQ(1u, cache.EraseKey(1));
  EXPECT_TRUE(cache.empty());
}

TEST(MRUCacheTest, NoAutoEvictAndPayloadDestruction) {
  HashingMRUCache<std::string, int> unlimited(
      HashingMRUCache<std::string, int>::NO_AUTO_EVICT);
  for (int i = 0; i < 100; ++i)
    unlimited.Put(std::to_string(i), i);
  EXPECT_EQ(100u, unlimited.size());
  EXPECT_EQ(42, unlimited.Get("42")->second);
  // Get moved "42" ahead of "99", the last one put in.
  EXPECT_EQ("42", unlimited.begin()->first);

  // An evicted payload is destroyed while the cache is consistent, so its
  // destructor may look into the cache.
  using Cache = MRUCache<int, std::shared_ptr<int>>;
  Cache cache(2);
  std::weak_ptr<int> first;
  {
    auto value = std::make_shared<int>(1);
    first = value;
    // Moved in, so that the cache holds the only strong reference and the weak pointer expires
    // exactly when the entry is destroyed.
    cache.Put(1, std::move(value));
  }
  cache.Put(2, std::make_shared<int>(2));
  EXPECT_FALSE(first.expired());
  cache.Put(3, std::make_shared<int>(3));
  EXPECT_TRUE(first.expired());
}

TEST(StlUtilTest, Helpers) {
  std::map<int, int> m = {{1, 2}};
  EXPECT_TRUE(ContainsKey(m, 1));
  EXPECT_FALSE(ContainsKey(m, 2));
  std::vector<int> v = {1, 2, 3};
  EXPECT_TRUE(ContainsValue(v, 3));
  EXPECT_FALSE(ContainsValue(v, 4));
  std::vector<int*> owned = {new int(1), new int(2)};
  // Deletes the pointed-to ints and then empties the vector, so no dangling pointers stay behind.
  STLDeleteElements(&owned);
  EXPECT_TRUE(owned.empty());
  std::map<int, int*> owned_map = {{1, new int(1)}};
  STLDeleteValues(&owned_map);
  EXPECT_TRUE(owned_map.empty());
  EXPECT_EQ(3u, base::size(v));
}

}  // namespace
}  // namespace base
