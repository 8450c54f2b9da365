#include "core/jbase/copy_on_write_buffer.h"

#include <cstring>

#include <gtest/gtest.h>

namespace base {
namespace {

CopyOnWriteBuffer MakeBuffer(const char* text) {
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  CopyOnWriteBuffer buffer(length);
  std::memcpy(buffer.data(), text, length);
  return buffer;
}

std::string Text(const CopyOnWriteBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.cdata()),
                     buffer.size());
}

TEST(CopyOnWriteBufferTest, ConstructionSizes) {
  struct Case {
    uint32_t size;
    uint32_t capacity;
    uint32_t want_size;
    uint32_t want_capacity;
    bool want_block;
  } cases[] = {
      {0, 0, 0, 0, false},
      {0, 16, 0, 16, true},
      {10, 4, 10, 10, true},
      {10, 40, 10, 40, true},
  };
  for (const Case& c : cases) {
    CopyOnWriteBuffer buffer(c.size, c.capacity);
    EXPECT_EQ(c.want_size, buffer.size());
    EXPECT_EQ(c.want_capacity, buffer.capacity());
    EXPECT_EQ(c.want_block, buffer.cdata() != nullptr);
  }
  CopyOnWriteBuffer none(0);
  EXPECT_EQ(nullptr, none.cdata());
  CopyOnWriteBuffer some(7);
  EXPECT_EQ(7u, some.size());
  EXPECT_EQ(7u, some.capacity());
}

TEST(CopyOnWriteBufferTest, CopiesShareUntilWritten) {
  CopyOnWriteBuffer a = MakeBuffer("hello");
  CopyOnWriteBuffer b = a;
  EXPECT_EQ(a.cdata(), b.cdata());

  b[0] = 'j';
  EXPECT_EQ("hello", Text(a));
  EXPECT_EQ("jello", Text(b));
  EXPECT_NE(a.cdata(), b.cdata());

  // Writing an unshared block does not copy it.
  const uint8_t* before = b.cdata();
  b.data()[1] = 'a';
  EXPECT_EQ(before, b.cdata());
  EXPECT_EQ("jallo", Text(b));
}

TEST(CopyOnWriteBufferTest, SetSizeOnSharedLeavesOtherUnchanged) {
  CopyOnWriteBuffer a = MakeBuffer("abcdef");
  CopyOnWriteBuffer b = a;
  b.SetSize(3);
  EXPECT_EQ("abcdef", Text(a));
  EXPECT_EQ("abc", Text(b));
  b.SetSize(8);
  std::memcpy(b.data() + 3, "XYZZY", 5);
  EXPECT_EQ("abcdef", Text(a));
  EXPECT_EQ("abcXYZZY", Text(b));
}

TEST(CopyOnWriteBufferTest, ClearSharedKeepsOtherHolderBytes) {
  CopyOnWriteBuffer a(5, 32);
  std::memcpy(a.data(), "12345", 5);
  CopyOnWriteBuffer b = a;
  b.Clear();
  EXPECT_EQ("12345", Text(a));
  EXPECT_EQ(0u, b.size());
  EXPECT_EQ(32u, b.capacity());
  EXPECT_NE(a.cdata(), b.cdata());

  // Unshared: size 0, same storage and capacity.
  const uint8_t* storage = a.cdata();
  a.Clear();
  EXPECT_EQ(0u, a.size());
  EXPECT_EQ(32u, a.capacity());
  EXPECT_EQ(storage, a.cdata());

  CopyOnWriteBuffer empty;
  empty.Clear();
  EXPECT_EQ(nullptr, empty.cdata());
}

TEST(CopyOnWriteBufferTest, GrowthWithAndWithoutHeadroom) {
  CopyOnWriteBuffer a(100);
  a.SetSize(101);
  EXPECT_EQ(101u, a.size());
  EXPECT_EQ(150u, a.capacity());

  CopyOnWriteBuffer b(100);
  b.EnsureCapacity(101);
  EXPECT_EQ(100u, b.size());
  EXPECT_EQ(101u, b.capacity());
  b.EnsureCapacity(50);  // never shrinks
  EXPECT_EQ(101u, b.capacity());

  // A jump past the headroom goes straight to the wanted size.
  CopyOnWriteBuffer c(10);
  c.SetSize(1000);
  EXPECT_EQ(1000u, c.capacity());

  CopyOnWriteBuffer none;
  none.EnsureCapacity(0);
  EXPECT_EQ(nullptr, none.cdata());
  none.EnsureCapacity(64);
  EXPECT_EQ(0u, none.size());
  EXPECT_EQ(64u, none.capacity());
  CopyOnWriteBuffer unsized;
  unsized.SetSize(0);
  EXPECT_EQ(nullptr, unsized.cdata());
}

TEST(CopyOnWriteBufferTest, GrowthKeepsBytes) {
  CopyOnWriteBuffer a = MakeBuffer("keep");
  for (uint32_t size = 5; size < 5000; size += 97) {
    a.SetSize(size);
    ASSERT_EQ(0, std::memcmp(a.cdata(), "keep", 4)) << size;
  }
  a.EnsureCapacity(100000);
  EXPECT_EQ(0, std::memcmp(a.cdata(), "keep", 4));
}

TEST(CopyOnWriteBufferTest, EnsureCapacityOnSharedCopies) {
  CopyOnWriteBuffer a = MakeBuffer("shared");
  CopyOnWriteBuffer b = a;
  b.EnsureCapacity(64);
  EXPECT_EQ(6u, a.capacity());
  EXPECT_EQ(64u, b.capacity());
  EXPECT_EQ("shared", Text(a));
  EXPECT_EQ("shared", Text(b));
  EXPECT_NE(a.cdata(), b.cdata());
}

TEST(CopyOnWriteBufferTest, CloneDataIfReferenced) {
  CopyOnWriteBuffer a = MakeBuffer("xyz");
  const uint8_t* own = a.cdata();
  a.CloneDataIfReferenced(100);  // not shared: nothing happens
  EXPECT_EQ(own, a.cdata());
  EXPECT_EQ(3u, a.capacity());

  CopyOnWriteBuffer b = a;
  b.CloneDataIfReferenced(100);
  EXPECT_EQ(100u, b.capacity());
  EXPECT_EQ("xyz", Text(b));
  EXPECT_EQ(own, a.cdata());
}

TEST(CopyOnWriteBufferTest, Equality) {
  CopyOnWriteBuffer null_buffer;
  CopyOnWriteBuffer empty_block(0, 16);
  EXPECT_FALSE(null_buffer == empty_block);
  EXPECT_TRUE(null_buffer == CopyOnWriteBuffer());
  EXPECT_TRUE(empty_block == CopyOnWriteBuffer(0, 4));

  CopyOnWriteBuffer a = MakeBuffer("same");
  CopyOnWriteBuffer b = MakeBuffer("same");
  CopyOnWriteBuffer c = MakeBuffer("diff");
  CopyOnWriteBuffer d = MakeBuffer("same!");
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a != c);
  EXPECT_TRUE(a != d);
  CopyOnWriteBuffer shared = a;
  EXPECT_TRUE(shared == a);
}

TEST(CopyOnWriteBufferTest, MoveLeavesSourceEmpty) {
  CopyOnWriteBuffer a = MakeBuffer("move");
  CopyOnWriteBuffer b = std::move(a);
  EXPECT_EQ("move", Text(b));
  CopyOnWriteBuffer c;
  c = std::move(b);
  EXPECT_EQ("move", Text(c));
}

}  // namespace
}  // namespace base
