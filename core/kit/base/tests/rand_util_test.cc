/*
 * Checks the random helpers, UnguessableToken and the hash functions. Random output can't be
 * compared with fixed values, so those tests look at bounds, coverage and inequality, while the
 * persistent hash is pinned to exact numbers.
 */
#include "base/rand_util.h"

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/hash.h"
#include "base/unguessable_token.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RandUtilTest, RangesAreRespectedAndCovered) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    // Both ends are inclusive, which is why seven values are expected.
    int value = RandInt(1024, 1030);
    EXPECT_GE(value, 1024);
    EXPECT_LE(value, 1030);
    seen.insert(value);
  }
  // 2000 draws miss one of seven values with negligible probability.
  EXPECT_EQ(7u, seen.size());
  EXPECT_EQ(5, RandInt(5, 5));
  int extreme =
      RandInt(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  (void)extreme;  // Must not overflow (UBSan checks this).
  for (int i = 0; i < 1000; ++i) {
    double d = RandDouble();
    EXPECT_GE(d, 0.0);
    EXPECT_LT(d, 1.0);
    // Here the upper bound is excluded: the results are 0, 1 and 2.
    EXPECT_LT(RandGenerator(3), 3u);
  }
  EXPECT_EQ(0.0, BitsToOpenEndedUnitInterval(0));
  // Dividing this input by 2^64 in double would round to exactly 1.0, so the conversion has to
  // drop low bits first.
  EXPECT_LT(BitsToOpenEndedUnitInterval(~UINT64_C(0)), 1.0);
}

TEST(RandUtilTest, BytesVary) {
  std::string a = RandBytesAsString(32);
  std::string b = RandBytesAsString(32);
  EXPECT_EQ(32u, a.size());
  EXPECT_NE(a, b);
  EXPECT_NE(RandUint64(), RandUint64());
  std::vector<int> v = {1, 2, 3, 4, 5, 6, 7, 8};
  std::shuffle(v.begin(), v.end(), RandomBitGenerator());
  std::sort(v.begin(), v.end());
  // Sorting back to the start shows that the shuffle neither lost nor repeated an element.
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}), v);
}

TEST(UnguessableTokenTest, CreateSerializeCompare) {
  UnguessableToken empty;
  EXPECT_TRUE(empty.is_empty());
  EXPECT_FALSE(empty);
  UnguessableToken a = UnguessableToken::Create();
  UnguessableToken b = UnguessableToken::Create();
  EXPECT_FALSE(a.is_empty());
  EXPECT_NE(a, b);
  UnguessableToken copy = UnguessableToken::Deserialize(
      a.GetHighForSerialization(), a.GetLowForSerialization());
  EXPECT_EQ(a, copy);
  EXPECT_EQ(32u, a.ToString().size());
  // Each half prints as 16 upper-case hex digits with leading zeros, high half first, so 10 ends
  // the string as A.
  EXPECT_EQ("0000000000000001000000000000000A",
            UnguessableToken::Deserialize(1, 10).ToString());
  // The high half decides the order; the low halves, 2 and 1, would say the opposite.
  EXPECT_TRUE(UnguessableToken::Deserialize(1, 2) <
              UnguessableToken::Deserialize(2, 1));
  // `copy` equals `a`, so it must also hash alike and collapse into one entry.
  std::unordered_set<UnguessableToken, UnguessableTokenHash> set = {a, b, copy};
  EXPECT_EQ(2u, set.size());
}

TEST(HashTest, StableAndSpread) {
  // The persistent hash is 32-bit FNV-1a and must never change.
  EXPECT_EQ(0x811c9dc5u, PersistentHash(""));
  EXPECT_EQ(0xe40c292cu, PersistentHash("a"));
  EXPECT_EQ(0xbf9cf968u, PersistentHash("foobar"));
  EXPECT_EQ(Hash("some text"), Hash(std::string("some text")));
  EXPECT_NE(Hash("some text"), Hash("some texT"));

  std::unordered_set<size_t> values;
  for (uint64_t i = 0; i < 1000; ++i) {
    values.insert(HashInts64(i, 0));
    // The i + 1 avoids hashing the pair (0, 0) twice, which leaves 2000 distinct inputs.
    values.insert(HashInts64(0, i + 1));
  }
  EXPECT_EQ(2000u, values.size());
  EXPECT_NE(HashInts64(1, 2), HashInts64(2, 1));
  EXPECT_NE(HashInts32(1, 2), HashInts32(2, 1));
  // Two 32-bit arguments take the 32-bit hash; one 64-bit argument is enough to select the 64-bit
  // one.
  EXPECT_EQ(HashInts(uint32_t{1}, uint32_t{2}), HashInts32(1, 2));
  EXPECT_EQ(HashInts(int64_t{1}, 0), HashInts64(1, 0));
}

}  // namespace
}  // namespace base
