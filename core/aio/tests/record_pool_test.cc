#include "core/aio/record_pool.h"

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/io_context.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

TEST(RecordPoolTest, ReusesFreedRecordsUpToItsLimit) {
  RecordPool pool(48, 2);
  void* a = pool.Take(48);
  void* b = pool.Take(48);
  void* c = pool.Take(48);
  ASSERT_TRUE(a && b && c);
  std::memset(a, 0x5A, 48);
  pool.Give(a, 48);
  pool.Give(b, 48);
  // Beyond the limit: freed at once.
  pool.Give(c, 48);
  pool.Give(nullptr, 48);
  if (!RecordPool::KeepsRecords()) {
    EXPECT_EQ(pool.free_count(), 0u);
    return;
  }
  EXPECT_EQ(pool.free_count(), 2u);
  // Last in, first out.
  EXPECT_EQ(pool.Take(48), b);
  EXPECT_EQ(pool.Take(48), a);
  EXPECT_EQ(pool.free_count(), 0u);
  pool.Give(a, 48);
  pool.Give(b, 48);
}

TEST(RecordPoolTest, OtherSizesAreAllocatedApart) {
  RecordPool pool(32, 4);
  void* large = pool.Take(64);
  ASSERT_TRUE(large);
  std::memset(large, 1, 64);
  pool.Give(large, 64);
  EXPECT_EQ(pool.free_count(), 0u);
}

// Contexts made on one thread and released on another, as sends and
// completions are, all come back whole.
TEST(RecordPoolTest, ContextsCrossThreadsAndComeBackWhole) {
  constexpr int kRounds = 2000;
  std::vector<scoped_refptr<IoEContext>> made;
  for (int round = 0; round < 4; ++round) {
    made.clear();
    for (int i = 0; i < kRounds; ++i) {
      auto context = base::MakeRefCounted<IoEContext>();
      EXPECT_EQ(context->operation, kOperNone);
      EXPECT_EQ(context->socket, kInvalidSocket);
      EXPECT_EQ(context->pending, 0);
      EXPECT_FALSE(context->buffer);
      EXPECT_EQ(IoEContext::FromOverlapped(&context->overlapped),
                context.get());
      context->session_id = i;
      made.push_back(std::move(context));
    }
    std::thread releaser([&made] {
      for (int i = 0; i < kRounds; ++i)
        EXPECT_EQ(made[i]->session_id, i);
      made.clear();
    });
    releaser.join();
  }
  if (RecordPool::KeepsRecords())
    EXPECT_GT(IoEContext::PooledForTesting(), 0u);
  else
    EXPECT_EQ(IoEContext::PooledForTesting(), 0u);
}

}  // namespace
}  // namespace aio
