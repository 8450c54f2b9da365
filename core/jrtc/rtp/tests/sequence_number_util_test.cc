#include "core/jrtc/rtp/sequence_number_util.h"

#include <vector>

#include "gtest/gtest.h"

namespace jrtc {
namespace {

TEST(SequenceNumberCompare, IsNewer) {
  struct Case {
    uint16_t value;
    uint16_t prev;
    bool newer;
  } kCases[] = {
      {1, 0, true},         {0, 1, false},        {0, 0, false},
      {0, 65535, true},     {65535, 0, false},    {100, 65500, true},
      {32767, 0, true},     {32769, 0, false},    {0, 32769, true},
      {32768, 0, true},     {0, 32768, false},    {40000, 7232, true},
      {7232, 40000, false}, {65535, 32768, true}, {32768, 65535, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(c.newer, IsNewerSequenceNumber(c.value, c.prev))
        << c.value << " vs " << c.prev;
  }
}

TEST(SequenceNumberCompare, TimestampsAndLatest) {
  EXPECT_TRUE(IsNewerTimestamp(5, 0xfffffff0u));
  EXPECT_FALSE(IsNewerTimestamp(0xfffffff0u, 5));
  EXPECT_TRUE(IsNewerTimestamp(0x80000000u, 0));
  EXPECT_FALSE(IsNewerTimestamp(0, 0x80000000u));
  EXPECT_EQ(3, LatestSequenceNumber(3, 65530));
  EXPECT_EQ(3, LatestSequenceNumber(65530, 3));
  EXPECT_EQ(10u, LatestTimestamp(10, 0xffffff00u));
}

TEST(SequenceNumberUnwrap, Sequences) {
  struct Case {
    const char* name;
    std::vector<uint16_t> in;
    std::vector<int64_t> out;
  } kCases[] = {
      {"forward", {1, 2, 3}, {1, 2, 3}},
      {"wrap forward", {65534, 65535, 0, 1}, {65534, 65535, 65536, 65537}},
      {"reorder across wrap", {65535, 1, 0, 2}, {65535, 65537, 65536, 65538}},
      {"backward from first", {0, 65535, 65534}, {0, -1, -2}},
      {"two wraps",
       {60000, 10000, 40000, 5000, 30000},
       {60000, 75536, 105536, 136072, 161072}},
      {"repeat", {7, 7, 7}, {7, 7, 7}},
      {"jump just under half", {0, 32767, 0}, {0, 32767, 0}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SequenceNumberUnwrapper unwrapper;
    ASSERT_EQ(c.in.size(), c.out.size());
    for (size_t i = 0; i < c.in.size(); ++i)
      EXPECT_EQ(c.out[i], unwrapper.Unwrap(c.in[i])) << "at " << i;
  }
}

TEST(SequenceNumberUnwrap, PeekKeepsReference) {
  SequenceNumberUnwrapper unwrapper;
  EXPECT_FALSE(unwrapper.last().has_value());
  EXPECT_EQ(65535, unwrapper.Unwrap(65535));
  EXPECT_EQ(65536, unwrapper.PeekUnwrap(0));
  EXPECT_EQ(65535, *unwrapper.last());
  EXPECT_EQ(65537, unwrapper.Unwrap(1));
  unwrapper.Reset();
  EXPECT_EQ(1, unwrapper.Unwrap(1));
}

TEST(TimestampUnwrap, Sequences) {
  struct Case {
    std::vector<uint32_t> in;
    std::vector<int64_t> out;
  } kCases[] = {
      {{0xffffff00u, 0x100u}, {0xffffff00ll, 0x100000100ll}},
      {{0x100u, 0xffffff00u}, {0x100ll, -0x100ll}},
      {{0, 0x7fffffffu, 0xfffffffeu, 5},
       {0, 0x7fffffffll, 0xfffffffell, 0x100000005ll}},
      {{48000, 48960, 49920, 48960}, {48000, 48960, 49920, 48960}},
  };
  for (const Case& c : kCases) {
    TimestampUnwrapper unwrapper;
    for (size_t i = 0; i < c.in.size(); ++i)
      EXPECT_EQ(c.out[i], unwrapper.Unwrap(c.in[i])) << "at " << i;
  }
}

}  // namespace
}  // namespace jrtc
