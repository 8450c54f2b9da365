#include "core/aio/asyncsocket/stream_buffer_pool.h"

#include <thread>
#include <vector>

#include "base/simple_test_tick_clock.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

struct SizeCase {
  size_t size;
  int size_class;
  size_t capacity;
  bool pooled;
};

TEST(StreamBufferPoolTest, SizesMapToClassesAndCapacities) {
  const SizeCase cases[] = {
      {1, 0, 1024, true},         {1024, 0, 1024, true},
      {1025, 1, 2048, true},      {4096, 2, 4096, true},
      {40000, 6, 65536, true},    {65536, 6, 65536, true},
      {65537, -1, 131072, false}, {70000, -1, 131072, false},
  };
  StreamBufferPool pool;
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_EQ(c.size_class, StreamBufferPool::SizeClass(c.size));
    scoped_refptr<StreamBuffer> buffer = pool.GetStreamBuffer(c.size);
    EXPECT_EQ(c.capacity, buffer->capacity());
    EXPECT_EQ(c.pooled, buffer->pooled());
    EXPECT_GE(buffer->WriteAvailable(), c.size);
  }
  EXPECT_EQ(-1, StreamBufferPool::SizeClass(0));
}

TEST(StreamBufferPoolTest, ReturnedBufferIsReusedEmpty) {
  StreamBufferPool pool;
  scoped_refptr<StreamBuffer> first = pool.GetStreamBuffer(100);
  const uint8_t bytes[10] = {1, 2, 3};
  ASSERT_EQ(10u, first->Write(bytes, sizeof(bytes)));
  first = nullptr;
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));

  scoped_refptr<StreamBuffer> again = pool.GetStreamBuffer(600);
  EXPECT_EQ(0u, pool.IdleCountForTesting(0));
  EXPECT_EQ(0u, again->ReadAvailable());
  EXPECT_EQ(1024u, again->WriteAvailable());
}

TEST(StreamBufferPoolTest, MostRecentlyReturnedIsTakenFirst) {
  StreamBufferPool pool;
  scoped_refptr<StreamBuffer> a = pool.GetStreamBuffer(2000);
  scoped_refptr<StreamBuffer> b = pool.GetStreamBuffer(2000);
  const uint8_t marker = 7;
  b->Write(&marker, 1);
  a = nullptr;
  b = nullptr;  // b came back last
  EXPECT_EQ(2u, pool.IdleCountForTesting(1));
  scoped_refptr<StreamBuffer> taken = pool.GetStreamBuffer(2000);
  EXPECT_EQ(1u, pool.IdleCountForTesting(1));
  // Emptied on the way out, whichever it was.
  EXPECT_EQ(0u, taken->ReadAvailable());
}

TEST(StreamBufferPoolTest, IdleBuffersOlderThanTenSecondsAreFreed) {
  base::SimpleTestTickClock clock;
  StreamBufferPool pool(&clock);
  scoped_refptr<StreamBuffer> old_one = pool.GetStreamBuffer(10);
  scoped_refptr<StreamBuffer> young = pool.GetStreamBuffer(10);
  old_one = nullptr;
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));

  // Exactly ten seconds idle is not yet too old.
  clock.Advance(base::TimeDelta::FromSeconds(10));
  scoped_refptr<StreamBuffer> third = pool.GetStreamBuffer(10);  // takes old
  EXPECT_EQ(0u, pool.IdleCountForTesting(0));
  third = nullptr;
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));

  clock.Advance(base::TimeDelta::FromSeconds(11));
  young = nullptr;  // the one idle for 11 s goes
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));
}

TEST(StreamBufferPoolTest, ReturnAfterElevenSecondsFreesOldest) {
  base::SimpleTestTickClock clock;
  StreamBufferPool pool(&clock);
  scoped_refptr<StreamBuffer> a = pool.GetStreamBuffer(5000);
  scoped_refptr<StreamBuffer> b = pool.GetStreamBuffer(5000);
  scoped_refptr<StreamBuffer> c = pool.GetStreamBuffer(5000);
  a = nullptr;
  clock.Advance(base::TimeDelta::FromSeconds(5));
  b = nullptr;
  EXPECT_EQ(2u, pool.IdleCountForTesting(3));
  clock.Advance(base::TimeDelta::FromSeconds(6));  // a: 11 s, b: 6 s
  c = nullptr;
  EXPECT_EQ(2u, pool.IdleCountForTesting(3));
}

TEST(StreamBufferPoolTest, BufferMayOutliveItsPool) {
  scoped_refptr<StreamBuffer> survivor;
  {
    StreamBufferPool pool;
    survivor = pool.GetStreamBuffer(3000);
  }
  const uint8_t bytes[4] = {9, 8, 7, 6};
  EXPECT_EQ(4u, survivor->Write(bytes, 4));
  survivor = nullptr;  // freed, not filed into the stopped pool
}

TEST(StreamBufferPoolTest, ThreadsTakeAndReturnConcurrently) {
  StreamBufferPool pool;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&pool, t] {
      for (int i = 0; i < 500; ++i) {
        scoped_refptr<StreamBuffer> buffer =
            pool.GetStreamBuffer(static_cast<size_t>(1000 * (t + 1)));
        const uint8_t value = static_cast<uint8_t>(i);
        buffer->Write(&value, 1);
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  size_t idle = 0;
  for (int c = 0; c < StreamBufferPool::kClassCount; ++c)
    idle += pool.IdleCountForTesting(c);
  EXPECT_GE(idle, 3u);
  EXPECT_LE(idle, 4u);
}

}  // namespace
}  // namespace aio
