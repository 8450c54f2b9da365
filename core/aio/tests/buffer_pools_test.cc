#include "core/aio/buffer_pools.h"

#include <vector>

#include "base/platform_thread.h"
#include "base/simple_test_tick_clock.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/longtime_worker.h"
#include "core/aio/shared_data.h"
#include "gtest/gtest.h"

namespace {

TEST(BufferPoolsTest, FirstShareCreatesLastShareDestroys) {
  EXPECT_EQ(0, aio::ScopedBufferPools::ShareCountForTesting());
  // Without a share blocks are unpooled and exactly sized.
  EXPECT_EQ(100u, aio::AllocatePacketBlock(100)->size());

  auto first = std::make_unique<aio::ScopedBufferPools>();
  auto second = std::make_unique<aio::ScopedBufferPools>();
  EXPECT_EQ(2, aio::ScopedBufferPools::ShareCountForTesting());
  EXPECT_EQ(first->packet_pool(), second->packet_pool());
  EXPECT_EQ(first->block_pool(), second->block_pool());
  EXPECT_EQ(128u, aio::AllocatePacketBlock(100)->size());
  EXPECT_EQ(1024u, aio::AllocateReceiveBlock(600)->size());

  // The first share going leaves the pools to the second.
  aio::MemoryPool* pool = second->packet_pool();
  first.reset();
  EXPECT_EQ(pool, second->packet_pool());
  aio::AllocatePacketBlock(100);
  EXPECT_EQ(1u, pool->sub_pool(pool->ClassIndex(128))->free_count());

  // A block still out when the last share goes is freed when it returns.
  scoped_refptr<aio::MemoryBlock> held = aio::AllocatePacketBlock(4096);
  second.reset();
  EXPECT_EQ(0, aio::ScopedBufferPools::ShareCountForTesting());
  held = nullptr;
  EXPECT_EQ(100u, aio::AllocatePacketBlock(100)->size());
}

TEST(BufferPoolsTest, SizesAboveAPoolGoToTheNextLargerOne) {
  aio::ScopedBufferPools pools;
  aio::MemoryPool* packets = pools.packet_pool();
  aio::MemoryPool* large = pools.large_pool();
  struct Case {
    bool receive;
    uint32_t size;
    aio::MemoryPool* pool;  // Null: unpooled, exactly sized.
    uint32_t block_size;
  };
  const Case cases[] = {
      {true, 8192, pools.block_pool(), 8192},
      {true, 8193, packets, 16384},
      {true, 65536, packets, 65536},
      {true, 65537, large, 131072},
      {false, 65536, packets, 65536},
      {false, (1u << 20) + 8, large, 2u << 20},
      {false, 8u << 20, large, 8u << 20},
      {false, (8u << 20) + 1, nullptr, (8u << 20) + 1},
      {true, (8u << 20) + 1, nullptr, (8u << 20) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.receive ? " receive" : ""));
    scoped_refptr<aio::MemoryBlock> block =
        c.receive ? aio::AllocateReceiveBlock(c.size)
                  : aio::AllocatePacketBlock(c.size);
    EXPECT_EQ(c.block_size, block->size());
    uint8_t* const data = block->data();
    block = nullptr;
    if (!c.pool)
      continue;
    aio::MemorySubPool* sub = c.pool->sub_pool(c.pool->ClassIndex(c.size));
    EXPECT_EQ(1u, sub->free_count());
    // The next block of the class is the same memory again.
    block = c.receive ? aio::AllocateReceiveBlock(c.size)
                      : aio::AllocatePacketBlock(c.size);
    EXPECT_EQ(data, block->data());
    EXPECT_EQ(0u, sub->free_count());
  }
}

TEST(BufferPoolsTest, LargeClassesKeepABoundedNumberOfFreeBlocks) {
  aio::ScopedBufferPools pools;
  aio::MemoryPool* large = pools.large_pool();
  struct Case {
    uint32_t class_size;
    size_t kept;
  };
  const Case cases[] = {
      {131072, aio::MemoryPool::kLargeFreeBytesPerClass / 131072},
      {2u << 20, aio::MemoryPool::kLargeFreeBytesPerClass / (2u << 20)},
      {8u << 20, aio::MemoryPool::kLargeFreeBytesPerClass / (8u << 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.class_size);
    // The blocks are never written, so they cost address space only.
    std::vector<scoped_refptr<aio::MemoryBlock>> held;
    for (size_t i = 0; i < c.kept + 5; ++i)
      held.push_back(aio::AllocatePacketBlock(c.class_size));
    held.clear();
    EXPECT_EQ(c.kept,
              large->sub_pool(large->ClassIndex(c.class_size))->free_count());
  }
  // A pool with a budget smaller than its class still keeps one block.
  aio::MemoryPool tight(4096, 8192, nullptr, 1000);
  scoped_refptr<aio::MemoryBlock> a = tight.Allocate(8192);
  scoped_refptr<aio::MemoryBlock> b = tight.Allocate(8192);
  a = nullptr;
  b = nullptr;
  EXPECT_EQ(1u, tight.sub_pool(tight.ClassIndex(8192))->free_count());
}

TEST(BufferPoolsTest, EngineWorkerTrimsThePools) {
  base::SimpleTestTickClock clock;
  LongTimeWorkerTimings timings;
  timings.work_interval = base::TimeDelta::FromMilliseconds(5);
  IoESharedData::SetWorkerTimingsForTesting(&timings);
  IoESharedData::SetPoolClockForTesting(&clock);
  IoESharedData::SetDriveFactoryForTesting(
      [](int, IoESharedData*) -> IoEDrive* { return nullptr; });
  {
    IoESharedData shared;
    ASSERT_TRUE(shared.Initialize(aio::EngineOptions()));
    aio::ScopedBufferPools view;
    aio::MemorySubPool* sub =
        view.block_pool()->sub_pool(view.block_pool()->ClassIndex(512));
    {
      // Three blocks back, oldest first.
      scoped_refptr<aio::MemoryBlock> a = aio::AllocateReceiveBlock(512);
      scoped_refptr<aio::MemoryBlock> b = aio::AllocateReceiveBlock(512);
      scoped_refptr<aio::MemoryBlock> c = aio::AllocateReceiveBlock(512);
      a = nullptr;
      b = nullptr;
      clock.Advance(base::TimeDelta::FromSeconds(9));
      c = nullptr;
    }
    ASSERT_EQ(3u, sub->free_count());
    // 11 s, 11 s and 2 s idle: the worker's tick keeps only the youngest.
    clock.Advance(base::TimeDelta::FromSeconds(2));
    for (int i = 0; i < 400 && sub->free_count() != 1; ++i)
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(5));
    EXPECT_EQ(1u, sub->free_count());
    // Even once it is old, the newest block stays.
    clock.Advance(base::TimeDelta::FromSeconds(60));
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(30));
    EXPECT_EQ(1u, sub->free_count());
    shared.Uninitialize();
  }
  IoESharedData::SetDriveFactoryForTesting(nullptr);
  IoESharedData::SetPoolClockForTesting(nullptr);
  IoESharedData::SetWorkerTimingsForTesting(nullptr);
}

}  // namespace
