#include "core/jrtc/api/copy_on_write_buffer.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "core/jrtc/api/buffer_storage.h"
#include "gtest/gtest.h"

namespace jrtc {
namespace {

const uint8_t kBytes[] = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(CopyOnWriteBufferTest, CopiesShareUntilOneWrites) {
  CopyOnWriteBuffer a(kBytes, sizeof(kBytes));
  CopyOnWriteBuffer b = a;
  EXPECT_TRUE(a.SharesStorageWith(b));
  EXPECT_EQ(a.data(), b.data());

  b.MutableData()[0] = 99;
  EXPECT_FALSE(a.SharesStorageWith(b));
  EXPECT_EQ(a.data()[0], 1);
  EXPECT_EQ(b.data()[0], 99);
  EXPECT_EQ(0, std::memcmp(a.data() + 1, b.data() + 1, sizeof(kBytes) - 1));
}

TEST(CopyOnWriteBufferTest, HandlesFromCreateShareAndFreeIndependently) {
  CopyOnWriteBuffer* first = CopyOnWriteBuffer::Create(kBytes, sizeof(kBytes));
  CopyOnWriteBuffer* second = CopyOnWriteBuffer::Create(*first);
  EXPECT_TRUE(first->SharesStorageWith(*second));
  CopyOnWriteBuffer::Delete(first);
  ASSERT_EQ(second->size(), sizeof(kBytes));
  EXPECT_EQ(0, std::memcmp(second->data(), kBytes, sizeof(kBytes)));
  CopyOnWriteBuffer::Delete(second);
}

TEST(CopyOnWriteBufferTest, SizeChangesKeepLeadingBytes) {
  struct Case {
    size_t new_size;
    size_t kept;
  } kCases[] = {{4, 4}, {8, 8}, {5000, 8}, {0, 0}};
  for (const Case& c : kCases) {
    CopyOnWriteBuffer buffer(kBytes, sizeof(kBytes));
    CopyOnWriteBuffer other = buffer;
    buffer.SetSize(c.new_size);
    EXPECT_EQ(buffer.size(), c.new_size);
    if (c.kept) {
      EXPECT_EQ(0, std::memcmp(buffer.data(), kBytes, c.kept));
    }
    // The other holder never sees the change.
    EXPECT_EQ(other.size(), sizeof(kBytes));
    EXPECT_EQ(0, std::memcmp(other.data(), kBytes, sizeof(kBytes)));
  }
}

TEST(CopyOnWriteBufferTest, AppendGrowsAndEqualityComparesBytes) {
  CopyOnWriteBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.data(), nullptr);
  std::vector<uint8_t> expected;
  for (int i = 0; i < 1000; ++i) {
    buffer.AppendData(kBytes, sizeof(kBytes));
    expected.insert(expected.end(), kBytes, kBytes + sizeof(kBytes));
  }
  EXPECT_EQ(buffer, CopyOnWriteBuffer(expected.data(), expected.size()));
  EXPECT_FALSE(buffer == CopyOnWriteBuffer(kBytes, sizeof(kBytes)));
  EXPECT_GE(buffer.capacity(), expected.size());
}

TEST(CopyOnWriteBufferTest, FreedStorageReturnsToThePoolAndIsReused) {
  const uint8_t* first_data = nullptr;
  {
    CopyOnWriteBuffer warm(1000);
    first_data = warm.data();
  }
  const size_t idle = internal::BufferStorage::PooledBlockCountForTesting();
  EXPECT_GE(idle, 1u);
  CopyOnWriteBuffer again(900);  // same size class
  EXPECT_EQ(again.data(), first_data);
  EXPECT_EQ(internal::BufferStorage::PooledBlockCountForTesting(), idle - 1);
}

TEST(CopyOnWriteBufferTest, SizeAndCapacityHandlesFromCreate) {
  struct Case {
    size_t size;
    size_t capacity;
  } kCases[] = {{0, 0}, {0, 64}, {10, 0}, {10, 5000}, {300, 300}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << "/" << c.capacity);
    CopyOnWriteBuffer* buffer = CopyOnWriteBuffer::Create(c.size, c.capacity);
    EXPECT_EQ(buffer->size(), c.size);
    EXPECT_GE(buffer->capacity(), std::max(c.size, c.capacity));
    EXPECT_EQ(buffer->data() == nullptr, c.size == 0 && c.capacity == 0);
    CopyOnWriteBuffer::Delete(buffer);
  }
  CopyOnWriteBuffer* sized = CopyOnWriteBuffer::Create(7);
  EXPECT_EQ(sized->size(), 7u);
  CopyOnWriteBuffer::Delete(sized);
}

// A view reads another block's bytes in place and keeps that block alive;
// every way of writing it copies first and leaves the block's bytes alone.
TEST(CopyOnWriteBufferTest, ViewsShareABlockUntilTheyWrite) {
  const std::function<void(CopyOnWriteBuffer&)> kWrites[] = {
      [](CopyOnWriteBuffer& view) { view.MutableData()[0] = 99; },
      [](CopyOnWriteBuffer& view) { view.SetSize(4); },
      [](CopyOnWriteBuffer& view) { view.SetSize(5000); },
      [](CopyOnWriteBuffer& view) { view.AppendData(kBytes, 2); },
      [](CopyOnWriteBuffer& view) { view.SetData(kBytes + 2, 3); },
  };
  for (size_t i = 0; i < std::size(kWrites); ++i) {
    SCOPED_TRACE(i);
    std::vector<unsigned char> bytes(kBytes, kBytes + sizeof(kBytes));
    scoped_refptr<base::RefCountedBytes> block =
        base::RefCountedBytes::TakeVector(&bytes);
    const unsigned char* front = block->front();
    CopyOnWriteBuffer view(block);
    CopyOnWriteBuffer copy = view;
    ASSERT_EQ(view.size(), sizeof(kBytes));
    EXPECT_EQ(view.cdata(), front);
    EXPECT_TRUE(view.SharesStorageWith(copy));
    kWrites[i](view);
    EXPECT_NE(view.cdata(), front);
    EXPECT_FALSE(view.SharesStorageWith(copy));
    // Dropping the caller's reference leaves the block to the copy.
    EXPECT_FALSE(block->HasOneRef());
    block = nullptr;
    EXPECT_EQ(copy.cdata(), front);
    EXPECT_EQ(0, std::memcmp(copy.cdata(), kBytes, sizeof(kBytes)));
  }
}

TEST(CopyOnWriteBufferTest, AViewLetsGoOfItsBlock) {
  // The size of one of the pool's classes: the pool must still not take it.
  std::vector<unsigned char> bytes(256, 7);
  scoped_refptr<base::RefCountedBytes> block =
      base::RefCountedBytes::TakeVector(&bytes);
  {
    CopyOnWriteBuffer* view =
        CopyOnWriteBuffer::Create(CopyOnWriteBuffer(block));
    EXPECT_FALSE(block->HasOneRef());
    CopyOnWriteBuffer::Delete(view);
  }
  EXPECT_TRUE(block->HasOneRef());
  CopyOnWriteBuffer cleared(block);
  cleared.Clear();
  EXPECT_TRUE(block->HasOneRef());
  EXPECT_TRUE(cleared.empty());
  // The view's storage goes, and the borrowed bytes never go to the pool.
  const size_t idle = internal::BufferStorage::PooledBlockCountForTesting();
  { CopyOnWriteBuffer last(block); }
  EXPECT_EQ(internal::BufferStorage::PooledBlockCountForTesting(), idle);

  std::vector<unsigned char> nothing;
  struct Case {
    const char* name;
    scoped_refptr<base::RefCountedMemory> owner;
  } kCases[] = {{"null", nullptr},
                {"empty", base::RefCountedBytes::TakeVector(&nothing)}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CopyOnWriteBuffer view(c.owner);
    EXPECT_TRUE(view.empty());
    EXPECT_EQ(view.cdata(), nullptr);
    EXPECT_EQ(view.MutableData(), nullptr);
  }
}

}  // namespace
}  // namespace jrtc
