#include "core/jrtc/api/copy_on_write_buffer.h"

#include <cstring>
#include <vector>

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
    if (c.kept)
      EXPECT_EQ(0, std::memcmp(buffer.data(), kBytes, c.kept));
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

}  // namespace
}  // namespace jrtc
