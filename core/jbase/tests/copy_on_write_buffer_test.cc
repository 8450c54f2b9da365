/*
 * Checks that a write through one CopyOnWriteBuffer stays invisible to others sharing its storage,
 * that growth keeps the bytes, and that views onto a RefCountedBytes owner keep it alive without
 * changing it. The tests tell sharing from copying by comparing cdata() pointers. Those
 * comparisons must use cdata(), because the mutable data() first gives a sharing buffer its own
 * block and would change what is being measured. MakeBuffer supplies buffers with storage of their
 * own and Owner supplies the external bytes for views.
 */
#include "core/jbase/copy_on_write_buffer.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/ref_counted_memory.h"

namespace base {
namespace {

// The terminating zero is not copied, so size and capacity both equal the text length. Tests such
// as EnsureCapacityOnSharedCopies depend on that exact capacity.
CopyOnWriteBuffer MakeBuffer(const char* text) {
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  CopyOnWriteBuffer buffer(length);
  std::memcpy(buffer.data(), text, length);
  return buffer;
}

// Passes the size explicitly because the bytes have no terminating zero. Reading through cdata()
// leaves any sharing as it is.
std::string Text(const CopyOnWriteBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.cdata()),
                     buffer.size());
}

// The capacity is raised to the size when it is smaller, so (10, 4) gives 10. A block exists as
// soon as the capacity is nonzero: (0, 16) has one although its size is 0, and (0, 0) has none.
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

  // The mutable index operator detaches |b| before handing out the byte, so |a| keeps its 'h'.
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

// Shrinking a shared buffer must detach it as well, although no byte is written, because the size
// change must not show in |a|. Growing back to 8 keeps "abc", and the five bytes after it are
// filled in by the test.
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

// Clearing a shared buffer gives |b| a new empty block with the same capacity of 32, so the room
// that was reserved is still there for later writes.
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

// SetSize grows by half of the old capacity when that is enough: 100 + 50 = 150 covers 101.
// EnsureCapacity allocates exactly what was asked, so the same step gives 101.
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
  // Half as much again would be only 15, so the requested 1000 is used.
  c.SetSize(1000);
  EXPECT_EQ(1000u, c.capacity());

  CopyOnWriteBuffer none;
  // Asking for nothing does not allocate a block, and neither does SetSize(0) on an empty buffer
  // below.
  none.EnsureCapacity(0);
  EXPECT_EQ(nullptr, none.cdata());
  none.EnsureCapacity(64);
  EXPECT_EQ(0u, none.size());
  EXPECT_EQ(64u, none.capacity());
  CopyOnWriteBuffer unsized;
  unsized.SetSize(0);
  EXPECT_EQ(nullptr, unsized.cdata());
}

// Steps of 97 cross many reallocations, and each has to carry the first four bytes along.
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

// The argument is the capacity of the copy and matters only if a copy is made, which is why |a|
// stays at 3 while the shared |b| gets 100.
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

// A buffer without a block differs from an empty one with a block, although both have size 0.
// Capacity does not count, since blocks of 16 and 4 compare equal when both are empty.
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

scoped_refptr<RefCountedBytes> Owner(const char* text) {
  return MakeRefCounted<RefCountedBytes>(
      reinterpret_cast<const unsigned char*>(text), std::strlen(text));
}

// |watched| is a raw pointer that holds no reference. After |owner| and |view| are dropped it is
// valid only because |slice| still holds the owner, so the order of these steps matters.
TEST(CopyOnWriteBufferTest, ViewsReadTheOwnersBytesAndKeepThemAlive) {
  scoped_refptr<RefCountedBytes> owner = Owner("recorded bytes");
  const RefCountedBytes* watched = owner.get();
  CopyOnWriteBuffer view(owner);
  EXPECT_EQ(owner->front(), view.cdata());
  EXPECT_EQ("recorded bytes", Text(view));
  EXPECT_EQ(14u, view.capacity());
  // Only 14 - 9 = 5 bytes remain from offset 9, so the length of 100 is cut to 5.
  CopyOnWriteBuffer slice = view.Slice(9, 100);
  EXPECT_EQ(owner->front() + 9, slice.cdata());
  EXPECT_EQ("bytes", Text(slice));
  // The last view still holds the owner.
  owner = nullptr;
  view = CopyOnWriteBuffer();
  EXPECT_TRUE(watched->HasAtLeastOneRef());
  EXPECT_EQ("bytes", Text(slice));
  // A null owner and an owner of no bytes both give a buffer without a block.
  EXPECT_EQ(nullptr, CopyOnWriteBuffer(nullptr).cdata());
  EXPECT_EQ(nullptr, CopyOnWriteBuffer(Owner("")).cdata());
}

// A length past the end is cut, so offset 3 with length 9 leaves "lo". An offset at or past the
// end, or a length of 0, gives a buffer without a block. Both kinds of storage, owned and viewed,
// must behave alike.
TEST(CopyOnWriteBufferTest, SlicesAreCutAtTheEnd) {
  struct Case {
    uint32_t offset;
    uint32_t length;
    const char* want;
    bool want_block;
  } cases[] = {
      {0, 5, "hello", true}, {1, 3, "ell", true},
      {3, 9, "lo", true},    {4, 1, "o", true},
      {5, 1, "", false},     {9, 1, "", false},
      {2, 0, "", false},     {0, 0xFFFFFFFFu, "hello", true},
  };
  for (const bool viewed : {false, true}) {
    const CopyOnWriteBuffer whole =
        viewed ? CopyOnWriteBuffer(Owner("hello")) : MakeBuffer("hello");
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.offset) + "+" + std::to_string(c.length));
      const CopyOnWriteBuffer slice = whole.Slice(c.offset, c.length);
      EXPECT_EQ(c.want, Text(slice));
      EXPECT_EQ(c.want_block, slice.cdata() != nullptr);
      if (c.want_block) {
        // The slice points into the original bytes, so slicing copies nothing.
        EXPECT_EQ(whole.cdata() + c.offset, slice.cdata());
      }
    }
    // A slice of a slice stays inside it.
    EXPECT_EQ("l", Text(whole.Slice(1, 3).Slice(2, 9)));
  }
}

// Each row changes a view in a different way, and each must first copy the viewed bytes. The
// capacity is only a lower bound, so the amount of extra room is not fixed by this test.
TEST(CopyOnWriteBufferTest, WritingAViewCopiesItAndLeavesTheBytes) {
  struct Case {
    const char* name;
    void (*write)(CopyOnWriteBuffer* buffer);
    const char* want;
    uint32_t want_min_capacity;
  } cases[] = {
      {"data", [](CopyOnWriteBuffer* b) { b->data()[0] = 'X'; }, "Xiew", 4},
      {"index", [](CopyOnWriteBuffer* b) { (*b)[3] = 'X'; }, "vieX", 4},
      {"grow",
       [](CopyOnWriteBuffer* b) {
         b->SetSize(6);
         std::memcpy(b->data() + 4, "ed", 2);
       },
       "viewed", 6},
      {"shrink", [](CopyOnWriteBuffer* b) { b->SetSize(2); }, "vi", 4},
      {"clear", [](CopyOnWriteBuffer* b) { b->Clear(); }, "", 4},
      {"reserve", [](CopyOnWriteBuffer* b) { b->EnsureCapacity(64); }, "view",
       64},
      {"clone", [](CopyOnWriteBuffer* b) { b->CloneDataIfReferenced(8); },
       "view", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scoped_refptr<RefCountedBytes> owner = Owner("a view!");
    // The temporary view is gone after this statement, and the slice keeps its own reference to
    // the owner. Offset 2 with length 4 selects "view".
    CopyOnWriteBuffer view = CopyOnWriteBuffer(owner).Slice(2, 4);
    c.write(&view);
    EXPECT_EQ(c.want, Text(view));
    EXPECT_GE(view.capacity(), c.want_min_capacity);
    // A pointer outside the owner's bytes shows that the buffer has moved to a block of its own.
    EXPECT_TRUE(view.cdata() < owner->front() ||
                view.cdata() >= owner->front() + owner->size());
    EXPECT_EQ("a view!",
              std::string(owner->front(), owner->front() + owner->size()));
    // Its own block from then on: a second write stays in place.
    if (view.size()) {
      const uint8_t* own = view.cdata();
      view.data()[0] = 'Z';
      EXPECT_EQ(own, view.cdata());
    }
  }
}

// The first write detaches |whole| from the block it shares with |slice|. The later Clear and
// SetSize then work on the new block, so the slice still reads the first six of the original
// bytes.
TEST(CopyOnWriteBufferTest, SlicesOfAnOwnedBufferSurviveItsWrites) {
  CopyOnWriteBuffer whole = MakeBuffer("packets");
  const CopyOnWriteBuffer slice = whole.Slice(0, 6);
  whole[0] = 'j';
  whole.Clear();
  whole.SetSize(7);
  std::memcpy(whole.data(), "written", 7);
  EXPECT_EQ("packet", Text(slice));
  EXPECT_EQ("written", Text(whole));
}

// Offsets 0 and 2 both give "ab" at different addresses and must be equal, while offset 1 gives
// "ba". A view also equals an owned buffer with the same bytes, but not a longer slice that starts
// with them.
TEST(CopyOnWriteBufferTest, ViewsCompareByTheirBytes) {
  const CopyOnWriteBuffer view(Owner("abab"));
  EXPECT_TRUE(view.Slice(0, 2) == view.Slice(2, 2));
  EXPECT_TRUE(view.Slice(0, 2) == MakeBuffer("ab"));
  EXPECT_FALSE(view.Slice(0, 2) == view.Slice(1, 2));
  EXPECT_FALSE(view.Slice(0, 2) == view.Slice(0, 3));
  EXPECT_TRUE(view == view.Slice(0, 4));
}

// Both the move constructor and move assignment must leave the source without a block and so
// without a hold on the owner. The assignment also replaces the block that |c| had before.
TEST(CopyOnWriteBufferTest, MovedViewsLeaveTheSourceEmpty) {
  CopyOnWriteBuffer a(Owner("moved view"));
  CopyOnWriteBuffer b = std::move(a);
  EXPECT_EQ("moved view", Text(b));
  EXPECT_EQ(nullptr, a.cdata());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(0u, a.size());        // NOLINT(bugprone-use-after-move)
  CopyOnWriteBuffer c = MakeBuffer("old");
  c = std::move(b);
  EXPECT_EQ("moved view", Text(c));
  EXPECT_EQ(nullptr, b.cdata());  // NOLINT(bugprone-use-after-move)
}

}  // namespace
}  // namespace base
