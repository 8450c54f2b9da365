#include "core/aio/asyncsocket/socket_queue.h"

#include <numeric>
#include <vector>

#include "gtest/gtest.h"

namespace {

class TestStreamQueue : public StreamQueue {
 public:
  explicit TestStreamQueue(aio::StreamBufferPool* pool) {
    set_stream_buffer_pool(pool);
  }
};

std::vector<uint8_t> QueuePattern(size_t n, uint8_t start) {
  std::vector<uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), start);
  return bytes;
}

std::vector<uint8_t> Drain(StreamQueue* queue) {
  std::vector<uint8_t> out;
  while (queue->BufferedSize() > 0) {
    size_t n = 0;
    const uint8_t* data = queue->Peek(&n);
    out.insert(out.end(), data, data + n);
    queue->Consume(n);
  }
  return out;
}

TEST(SendQueueTest, NeverUsedQueueIsEmpty) {
  SendQueue queue;
  scoped_refptr<aio::IoEContext> out = base::MakeRefCounted<aio::IoEContext>();
  queue.PopFront(&out);
  EXPECT_FALSE(out);
  EXPECT_EQ(0u, queue.Size());
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_FALSE(queue.busy());
}

TEST(SendQueueTest, FirstInFirstOutAndClear) {
  SendQueue queue;
  auto a = base::MakeRefCounted<aio::IoEContext>();
  auto b = base::MakeRefCounted<aio::IoEContext>();
  queue.Push(a);
  queue.Push(b);
  queue.set_busy(true);
  EXPECT_EQ(2u, queue.Size());
  scoped_refptr<aio::IoEContext> out;
  queue.PopFront(&out);
  EXPECT_EQ(a, out);
  EXPECT_EQ(1u, queue.Size());
  queue.Clear();
  EXPECT_FALSE(queue.busy());
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_TRUE(b->HasOneRef());  // the queue let go of it
}

// What waiting sends hold is counted with their records and whole blocks,
// and a context takes off what it brought whatever became of its buffer.
TEST(SendQueueTest, HeldBytesCountRecordsAndWholeBlocks) {
  struct Case {
    const char* name;
    uint32_t capacity;
    uint32_t bytes;
  } const kCases[] = {
      {"a small answer", 0, 12},
      {"a small answer in a large block", 4096, 12},
      {"a large message", 0, 60000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SendQueue queue;
    const std::vector<uint8_t> bytes = QueuePattern(c.bytes, 1);
    auto buffer = c.capacity
                      ? base::MakeRefCounted<aio::PacketBuffer>(c.capacity)
                      : base::MakeRefCounted<aio::PacketBuffer>(
                            bytes.data(), static_cast<uint32_t>(bytes.size()));
    if (c.capacity)
      buffer->GetStream()->WriteBytes(bytes.data(), bytes.size());
    auto context = base::MakeRefCounted<aio::IoEContext>();
    context->buffer = buffer;
    queue.Push(context);
    EXPECT_EQ(queue.queued_bytes(), c.bytes);
    // At least the context and the whole block, and never less than the
    // estimate a sender checks before it queues.
    EXPECT_GE(queue.held_bytes(), sizeof(aio::IoEContext) + buffer->capacity());
    EXPECT_GE(queue.held_bytes(), SendQueue::CostOf(c.bytes, 1));
    // A 12-byte answer holds far more than its bytes.
    if (c.bytes < 100) {
      EXPECT_GT(queue.held_bytes(), 20u * c.bytes);
    }
    context->buffer = nullptr;
    scoped_refptr<aio::IoEContext> out;
    queue.PopFront(&out);
    EXPECT_EQ(queue.queued_bytes(), 0u);
    EXPECT_EQ(queue.held_bytes(), 0u);
  }
  // Many estimates add up like one of their sum.
  EXPECT_EQ(SendQueue::CostOf(24, 2),
            SendQueue::CostOf(12, 1) + SendQueue::CostOf(12, 1));
}

struct AppendCase {
  const char* name;
  std::vector<size_t> pieces;
  uint32_t needed;
  size_t final_capacity;
};

TEST(StreamQueueTest, AppendsKeepOrderAndGrowIntoFittingClass) {
  const AppendCase cases[] = {
      {"600+600", {600, 600}, 0, 2048},
      {"one byte", {1}, 0, 1024},
      {"needed sizes the first buffer", {10}, 5000, 8192},
      {"exact fit", {512, 512}, 0, 1024},
      {"grow twice", {1000, 1000, 3000}, 0, 8192},
      {"beyond the pool", {40000, 40000}, 0, 131072},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    aio::StreamBufferPool pool;
    TestStreamQueue queue(&pool);
    queue.set_needed(c.needed);
    std::vector<uint8_t> expected;
    uint8_t start = 0;
    for (size_t piece : c.pieces) {
      std::vector<uint8_t> bytes = QueuePattern(piece, start);
      start = static_cast<uint8_t>(start + 37);
      ASSERT_TRUE(queue.Append(bytes.data(), bytes.size()));
      expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(queue.buffer_for_testing());
    EXPECT_EQ(c.final_capacity, queue.buffer_for_testing()->capacity());
    EXPECT_EQ(expected.size(), queue.BufferedSize());
    EXPECT_EQ(expected, Drain(&queue));
    EXPECT_FALSE(queue.buffer_for_testing());
  }
}

TEST(StreamQueueTest, AppendAcrossTheRingsWrapKeepsOrder) {
  aio::StreamBufferPool pool;
  TestStreamQueue queue(&pool);
  std::vector<uint8_t> first = QueuePattern(800, 0);
  ASSERT_TRUE(queue.Append(first.data(), first.size()));
  queue.Consume(700);  // 100 left, read position at 700
  std::vector<uint8_t> second = QueuePattern(500, 100);  // wraps in 1024
  ASSERT_TRUE(queue.Append(second.data(), second.size()));
  EXPECT_EQ(1024u, queue.buffer_for_testing()->capacity());
  std::vector<uint8_t> third =
      QueuePattern(900, 50);  // grows, moving 600 bytes
  ASSERT_TRUE(queue.Append(third.data(), third.size()));
  EXPECT_EQ(2048u, queue.buffer_for_testing()->capacity());

  std::vector<uint8_t> expected(first.begin() + 700, first.end());
  expected.insert(expected.end(), second.begin(), second.end());
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(expected, Drain(&queue));
}

TEST(StreamQueueTest, EmptiedBufferReturnsToPoolAndIsTakenAgain) {
  aio::StreamBufferPool pool;
  TestStreamQueue queue(&pool);
  std::vector<uint8_t> bytes = QueuePattern(300, 1);
  queue.Append(bytes.data(), bytes.size());
  EXPECT_EQ(0u, pool.IdleCountForTesting(0));
  queue.Consume(299);
  EXPECT_EQ(0u, pool.IdleCountForTesting(0));
  queue.Consume(1);
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));
  EXPECT_EQ(0u, queue.BufferedSize());
  size_t n = 1;
  EXPECT_EQ(nullptr, queue.Peek(&n));
  EXPECT_EQ(0u, n);
  queue.Append(bytes.data(), bytes.size());
  EXPECT_EQ(0u, pool.IdleCountForTesting(0));
}

TEST(StreamQueueTest, NullOrEmptyAppendDoesNothing) {
  aio::StreamBufferPool pool;
  TestStreamQueue queue(&pool);
  const uint8_t byte = 1;
  EXPECT_TRUE(queue.Append(nullptr, 10));
  EXPECT_TRUE(queue.Append(&byte, 0));
  EXPECT_FALSE(queue.buffer_for_testing());
}

TEST(StreamQueueTest, WithoutPoolBuffersBelongToNone) {
  TestStreamQueue queue(nullptr);
  std::vector<uint8_t> bytes = QueuePattern(100, 3);
  ASSERT_TRUE(queue.Append(bytes.data(), bytes.size()));
  EXPECT_FALSE(queue.buffer_for_testing()->pooled());
  EXPECT_EQ(bytes, Drain(&queue));
}

TEST(StreamQueueTest, ResetClearsEverything) {
  aio::StreamBufferPool pool;
  TestStreamQueue queue(&pool);
  std::vector<uint8_t> bytes = QueuePattern(100, 3);
  queue.Append(bytes.data(), bytes.size());
  queue.set_needed(40);
  queue.set_flag(1);
  queue.set_busy(true);
  queue.Push(base::MakeRefCounted<aio::IoEContext>());
  queue.Reset();
  EXPECT_EQ(0u, queue.BufferedSize());
  EXPECT_EQ(0u, queue.needed());
  EXPECT_EQ(0, queue.flag());
  EXPECT_FALSE(queue.busy());
  EXPECT_EQ(0u, queue.Size());
  EXPECT_EQ(1u, pool.IdleCountForTesting(0));
}

TEST(DatagramSendQueueTest, ReceivePostedFlag) {
  DatagramSendQueue queue;
  EXPECT_FALSE(queue.receive_posted());
  queue.set_receive_posted(true);
  EXPECT_TRUE(queue.receive_posted());
}

}  // namespace
