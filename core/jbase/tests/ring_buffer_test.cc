#include "core/jbase/ring_buffer.h"

#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(RingBufferTest, CapacityRoundsUpToAPowerOfTwo) {
  struct Case {
    size_t size;
    size_t capacity;
  };
  const Case cases[] = {{1, 1},       {2, 2},       {3, 4},
                        {3000, 4096}, {4096, 4096}, {4097, 8192}};
  for (const Case& c : cases) {
    RingBuffer ring(c.size);
    EXPECT_EQ(ring.GetCapacity(), c.capacity) << c.size;
    EXPECT_EQ(ring.WriteAvailable(), c.capacity);
    EXPECT_EQ(ring.ReadAvailable(), 0u);
  }
  RingBuffer ring(4096);
  EXPECT_TRUE(ring.MatchesCapacity(3000));
  EXPECT_TRUE(ring.MatchesCapacity(4096));
  EXPECT_FALSE(ring.MatchesCapacity(2048));
  EXPECT_FALSE(ring.MatchesCapacity(4097));
}

TEST(RingBufferTest, FillsCompletelyWithoutASpareSlot) {
  RingBuffer ring(4096);
  std::vector<uint8_t> bytes(4096, 7);
  EXPECT_EQ(ring.Write(bytes.data(), bytes.size()), 4096u);
  EXPECT_EQ(ring.WriteAvailable(), 0u);
  EXPECT_EQ(ring.ReadAvailable(), 4096u);
  EXPECT_EQ(ring.Write(bytes.data(), 1), 0u);
}

TEST(RingBufferTest, CountersWrapAround32Bits) {
  RingBuffer ring(16);
  ring.SetCountersForTesting(0xFFFFFFF0, 0xFFFFFFF0);
  std::vector<uint8_t> in(32);
  std::iota(in.begin(), in.end(), 0);
  EXPECT_EQ(ring.Write(in.data(), in.size()), 16u);
  EXPECT_EQ(ring.ReadAvailable(), 16u);
  EXPECT_EQ(ring.WriteAvailable(), 0u);
  uint8_t out[16] = {};
  EXPECT_EQ(ring.Read(out, 8), 8u);
  // Refill across the counter wrap and read everything back in order.
  EXPECT_EQ(ring.Write(in.data() + 16, 8), 8u);
  uint8_t rest[16] = {};
  EXPECT_EQ(ring.Read(rest, 16), 16u);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(out[i], i);
    EXPECT_EQ(rest[i], 8 + i);
    EXPECT_EQ(rest[8 + i], 16 + i);
  }
  EXPECT_EQ(ring.ReadAvailable(), 0u);
}

TEST(RingBufferTest, PointersGiveTheContiguousPart) {
  RingBuffer ring(16);
  ring.SetCountersForTesting(10, 10);
  size_t n = 0;
  uint8_t* write = ring.GetWritePointer(&n);
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(ring.WriteAvailable(), 16u);
  const uint8_t* read = ring.GetReadPointer(&n);
  EXPECT_EQ(read, write);
  EXPECT_EQ(n, 0u);

  std::memset(write, 0xAA, 6);
  ring.CommitWrite(6);
  write = ring.GetWritePointer(&n);
  EXPECT_EQ(n, 10u);
  std::memset(write, 0xBB, 10);
  ring.CommitWrite(100);  // clamped to what is free
  EXPECT_EQ(ring.ReadAvailable(), 16u);

  read = ring.GetReadPointer(&n);
  EXPECT_EQ(n, 6u);
  EXPECT_EQ(read[0], 0xAA);
  ring.CommitRead(6);
  read = ring.GetReadPointer(&n);
  EXPECT_EQ(n, 10u);
  EXPECT_EQ(read[0], 0xBB);
  ring.CommitRead(100);
  EXPECT_EQ(ring.ReadAvailable(), 0u);
}

TEST(RingBufferTest, EmptyReadsChangeNothing) {
  RingBuffer ring(8);
  uint8_t out[4];
  EXPECT_EQ(ring.Read(out, 4), 0u);
  ring.Write("ab", 2);
  EXPECT_EQ(ring.Read(out, 0), 0u);
  EXPECT_EQ(ring.ReadAvailable(), 2u);
  ring.Clear();
  EXPECT_EQ(ring.ReadAvailable(), 0u);
  EXPECT_EQ(ring.WriteAvailable(), 8u);
}

// Counts what it hands out and refuses when told to.
class CountingAllocator : public MemoryAllocatorInterface {
 public:
  CountingAllocator(int* live, bool refuse) : live_(live), refuse_(refuse) {}
  bool IsReady() override { return true; }
  void* Allocate(size_t n) override {
    if (refuse_)
      return nullptr;
    ++*live_;
    return ::operator new(n);
  }
  void Free(void* p) override {
    if (!p)
      return;
    --*live_;
    ::operator delete(p);
  }

 private:
  int* live_;
  bool refuse_;
};

TEST(RingBufferTest, UsesAndReleasesItsAllocator) {
  int live = 0;
  {
    RingBuffer ring(100, std::make_unique<CountingAllocator>(&live, false));
    EXPECT_EQ(live, 1);
    EXPECT_EQ(ring.GetCapacity(), 128u);
  }
  EXPECT_EQ(live, 0);
}

TEST(RingBufferTest, RefusedMemoryLeavesAnInertRing) {
  int live = 0;
  RingBuffer ring(64, std::make_unique<CountingAllocator>(&live, true));
  EXPECT_EQ(ring.GetCapacity(), 0u);
  EXPECT_EQ(ring.Write("abc", 3), 0u);
  size_t n = 9;
  EXPECT_EQ(ring.GetWritePointer(&n), nullptr);
  EXPECT_EQ(n, 0u);
  uint8_t out[3];
  EXPECT_EQ(ring.Read(out, 3), 0u);
}

TEST(DefaultMemoryAllocatorTest, AllocatesAndIgnoresNull) {
  DefaultMemoryAllocatorImpl allocator;
  EXPECT_TRUE(allocator.IsReady());
  void* p = allocator.Allocate(32);
  ASSERT_NE(p, nullptr);
  std::memset(p, 1, 32);
  allocator.Free(p);
  allocator.Free(nullptr);
}

}  // namespace
}  // namespace base
