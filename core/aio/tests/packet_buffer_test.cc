/*
 * Checks how packet buffers take blocks from pools, grow, chain chunks, split and flatten. The
 * fixture installs the pools on a test clock, so buffers made inside a test draw on them and block
 * expiry can be stepped by hand. The first tests follow single blocks out of a pool and back. The
 * later ones build chained buffers and compare the bytes that come out of splitting and joining,
 * read back by small helpers that walk a buffer's own bytes and then its chunks.
 */
#include <cstring>
#include <string>
#include <thread>

#include "base/simple_test_tick_clock.h"
#include "core/aio/buffer_pools.h"
#include "core/aio/memory_pool.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/split_packet.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

// The cast is needed because data() is called on a non-const object. Its result stays in a local,
// so it lives until the string has copied the bytes.
std::string Bytes(const base::WrappedMemory& m) {
  auto& mem = const_cast<base::WrappedMemory&>(m);
  base::ReleasableMemory data = mem.data();
  return std::string(reinterpret_cast<const char*>(data.data()), mem.size());
}

std::string AllBytes(BufferData* b) {
  std::string s(reinterpret_cast<const char*>(b->data()), b->length());
  // HasStream() serves as the type test here: a plain block has no chunks, and the downcast is
  // valid just for a PacketBuffer.
  if (b->HasStream())
    for (const auto& c : static_cast<PacketBuffer*>(b)->chunks())
      s += Bytes(*c);
  return s;
}

scoped_refptr<base::WrappedMemory> Chunk(const std::string& bytes) {
  auto holder = base::MakeRefCounted<PacketBuffer>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  return base::MakeRefCounted<PacketBufferMemory>(holder, 0);
}

class PacketBufferTest : public ::testing::Test {
 protected:
  base::SimpleTestTickClock clock_;
  // Declared after clock_ because it takes that clock's address: members are destroyed in reverse
  // order, so the pools go before the clock.
  ScopedBufferPools pools_{&clock_};
};

TEST_F(PacketBufferTest, CapacitiesFollowSizeClasses) {
  struct {
    uint32_t asked, capacity;
  } cases[] = {{5, 8},
               {8, 8},
               {9, 16},
               {4096, 4096},
               {4097, 8192},
               {65536, 65536},
               {65537, 131072},  // The large pool's first class.
               {8u << 20, 8u << 20},
               {(8u << 20) + 1, (8u << 20) + 1},  // Above every class.
               {0, 0}};
  for (const auto& c : cases) {
    // The raw pointer carries one reference, which the caller must give back with Release().
    IoEPacketBuffer* b = CreatePacketBuffer(c.asked);
    EXPECT_EQ(c.capacity, b->capacity()) << c.asked;
    EXPECT_EQ(0u, b->length());
    EXPECT_FALSE(b->IsShared());
    b->Release();
  }
  // Plain blocks use other size classes: 100 bytes take 512 here, while packet buffers go down to
  // 8.
  EXPECT_EQ(512u, base::MakeRefCounted<PooledBlock>(100)->capacity());
}

TEST_F(PacketBufferTest, ReleasedBlockIsReusedAndUnclassedIsNot) {
  IoEPacketBuffer* first = CreatePacketBuffer(4096);
  const uint8_t* memory = first->data();
  first->Release();
  // 3000 rounds up to the 4096 class, so this request can be met by the block just released. The
  // old address is compared, never read through.
  IoEPacketBuffer* second = CreatePacketBuffer(3000);
  EXPECT_EQ(memory, second->data());
  second->Release();
  MemoryPool* pool = pools_.packet_pool();
  CreatePacketBuffer(65537)->Release();
  size_t pooled = 0;
  for (size_t i = 0; i < pool->class_count(); ++i)
    pooled += pool->sub_pool(int(i))->free_count();
  EXPECT_EQ(1u, pooled);  // Only the 4096 block.
}

TEST_F(PacketBufferTest, IdleBlocksExpireOnReturnAndPurge) {
  MemoryPool* pool = pools_.block_pool();
  // The tests count free blocks in the one class they use, so other sizes cannot disturb the
  // numbers.
  MemorySubPool* sub = pool->sub_pool(pool->ClassIndex(512));
  scoped_refptr<MemoryBlock> a = pool->Allocate(512);
  scoped_refptr<MemoryBlock> b = pool->Allocate(512);
  a = nullptr;  // Returned at t = 0.
  clock_.Advance(base::TimeDelta::FromSeconds(10));
  b = nullptr;  // Exactly 10 s later: the first stays.
  EXPECT_EQ(2u, sub->free_count());
  // Taking both blocks out empties the free list, so the next check starts from zero.
  scoped_refptr<MemoryBlock> c = pool->Allocate(512);
  scoped_refptr<MemoryBlock> d = pool->Allocate(512);
  EXPECT_EQ(0u, sub->free_count());
  c = nullptr;
  clock_.Advance(base::TimeDelta::FromMilliseconds(10500));
  d = nullptr;  // 10.5 s after c: c is freed now.
  EXPECT_EQ(1u, sub->free_count());

  clock_.Advance(base::TimeDelta::FromSeconds(30));
  pools_.Purge();  // The last returned block survives purges.
  EXPECT_EQ(1u, sub->free_count());
  scoped_refptr<MemoryBlock> e = pool->Allocate(512);
  // Two blocks are out again, so that both can sit idle for 30 s together. The purge then frees
  // one and leaves one.
  scoped_refptr<MemoryBlock> f = pool->Allocate(512);
  e = nullptr;
  f = nullptr;
  clock_.Advance(base::TimeDelta::FromSeconds(30));
  pools_.Purge();
  EXPECT_EQ(1u, sub->free_count());
}

TEST_F(PacketBufferTest, BlocksOutliveTheirPool) {
  auto pool = MemoryPool::CreatePacketPool(&clock_);
  scoped_refptr<MemoryBlock> block = pool->Allocate(100);
  // This reference keeps the sub-pool alive past pool.reset(), so its free count can still be read
  // afterwards.
  scoped_refptr<MemorySubPool> sub = pool->sub_pool(pool->ClassIndex(100));
  pool.reset();
  block = nullptr;  // Freed at once, not kept.
  EXPECT_EQ(0u, sub->free_count());
}

TEST_F(PacketBufferTest, StreamGrowsIntoLargerBlocks) {
  IoEPacketBuffer* b = CreatePacketBuffer(4096);
  const std::string text(5000, 'q');
  b->GetStream()->WriteAll(text.data(), text.size(), nullptr, nullptr);
  EXPECT_EQ(8192u, b->capacity());
  EXPECT_EQ(5000u, b->length());
  // data() is read again after the write, since growing from 4096 to 8192 can move the bytes.
  EXPECT_EQ(text, std::string(reinterpret_cast<const char*>(b->data()), 5000));
  b->Release();
}

TEST_F(PacketBufferTest, LengthsChunksAndGatherList) {
  auto b = base::MakeRefCounted<PacketBuffer>(std::string(8, 'h').data(), 8);
  ASSERT_TRUE(b->AppendChunk(Chunk(std::string(100, 'a'))));
  ASSERT_TRUE(b->AppendChunk(Chunk(std::string(50, 'b'))));
  // total_length() adds the chunks, 8 + 100 + 50 = 158, while length() counts the buffer's own 8
  // bytes.
  EXPECT_EQ(158u, b->total_length());
  EXPECT_EQ(8u, b->length());

  // 10 consumed bytes cover the 8 own bytes and 2 of the first chunk, which leaves 98 and 50 to
  // send.
  b->set_consumed(10);
  auto list = b->GetGatherList();
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(98u, list[0].len);
  EXPECT_EQ(50u, list[1].len);
  // With 3 consumed, 5 own bytes remain and form a third entry ahead of the two chunks.
  b->set_consumed(3);
  EXPECT_EQ(3u, b->GetGatherList().size());
  b->set_consumed(158);
  EXPECT_TRUE(b->GetGatherList().empty());

  b->set_consumed(5);
  b->SetLength(8);  // Same size: only `consumed` is reset.
  EXPECT_EQ(0u, b->consumed());
  EXPECT_EQ(8u, b->GetStream()->position());

  scoped_refptr<PacketBuffer> shared = b;
  EXPECT_TRUE(b->IsShared());
  // A buffer with a second holder refuses new chunks, as the other holder would see its contents
  // change.
  EXPECT_FALSE(b->AppendChunk(Chunk("x")));
}

TEST_F(PacketBufferTest, SplitEdgeCases) {
  // 8 bytes of header room plus a body of exactly one full piece: nothing needs cutting, so the
  // same buffer comes back.
  auto exact = base::MakeRefCounted<PacketBuffer>(8 + 65528);
  exact->SetLength(8 + 65528);
  auto one = SplitPacketBuffer(exact, 65528);
  ASSERT_EQ(1u, one.size());
  EXPECT_EQ(exact.get(), one[0].get());

  auto mixed = base::MakeRefCounted<PacketBuffer>(
      (std::string(8, 'h') + std::string(100, 'o')).data(), 108);
  const std::string first(65528, 'f'), second(200, 's');
  mixed->AppendChunk(Chunk(first));
  mixed->AppendChunk(Chunk(second));
  // The body is 100 + 65528 + 200 = 65828 bytes. The first piece takes the 100 own bytes and 65428
  // of the first chunk; the second takes the 100 left there and the 200 of the last, 300 in all.
  auto pieces = SplitPacketBuffer(mixed, 65528);
  ASSERT_EQ(2u, pieces.size());
  // Each piece has its own 8 bytes for a header, and its body hangs behind them as chunks.
  for (auto& p : pieces)
    EXPECT_EQ(8u, p->length());
  EXPECT_EQ(65528u, pieces[0]->total_length() - 8);
  EXPECT_EQ(300u, pieces[1]->total_length() - 8);
  EXPECT_EQ(std::string(100, 'o') + first.substr(0, 65428),
            AllBytes(pieces[0].get()).substr(8));
  EXPECT_EQ(first.substr(65428) + second, AllBytes(pieces[1].get()).substr(8));

  // A buffer too small for the 8 header bytes gives no pieces at all.
  EXPECT_TRUE(
      SplitPacketBuffer(base::MakeRefCounted<PacketBuffer>(4), 10).empty());
}

TEST_F(PacketBufferTest, Linearize) {
  auto flat = base::MakeRefCounted<PacketBuffer>("abc", 3);
  EXPECT_EQ(flat.get(), LinearizePacketBuffer(flat).get());

  auto block = base::MakeRefCounted<PooledBlock>("0123456789ab", 12);
  // An offset of 2 hides the first two of 12 bytes, so the copy holds the remaining 10.
  block->SetOffset(2);
  auto copy = LinearizePacketBuffer(block);
  EXPECT_TRUE(copy->HasStream());
  EXPECT_EQ("23456789ab", AllBytes(copy.get()));

  auto chained = base::MakeRefCounted<PacketBuffer>("abc", 3);
  chained->AppendChunk(Chunk("defg"));
  // Consumed bytes are a mark, not a removal: the joined buffer still has all 7 bytes and carries
  // the mark over.
  chained->set_consumed(2);
  auto joined = LinearizePacketBuffer(chained);
  EXPECT_NE(chained.get(), joined.get());
  EXPECT_EQ("abcdefg", AllBytes(joined.get()));
  EXPECT_EQ(2u, static_cast<PacketBuffer*>(joined.get())->consumed());
  EXPECT_EQ("abcdefg", AllBytes(ToPooledBlock(chained).get()));
}

TEST_F(PacketBufferTest, LastReferenceOnAnotherThreadReturnsTheBlock) {
  MemoryPool* pool = pools_.packet_pool();
  MemorySubPool* sub = pool->sub_pool(pool->ClassIndex(4096));
  for (int round = 0; round < 50; ++round) {
    IoEPacketBuffer* b = CreatePacketBuffer(4096);
    b->GetStream()->WriteUInt32(0x01020304);
    // Two references, one per thread: whichever Release() runs last returns the block, and the
    // repeated rounds vary which one that is.
    IoEPacketBuffer* other = AddRefPacketBuffer(b);
    std::thread t([other] { other->Release(); });
    std::thread u([b] { b->Release(); });
    t.join();
    u.join();
    // Read after both joins, when the block must be back. Each round takes the pooled block and
    // returns it, so the count is 1 every time and does not climb.
    EXPECT_EQ(1u, sub->free_count());
  }
}

}  // namespace
}  // namespace aio
