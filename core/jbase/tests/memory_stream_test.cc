/*
 * Checks how in-memory byte streams size their buffers and what they do when a write cannot fit.
 * The MemoryStream tests fix the capacity after construction, writes, skips and reservations, and
 * then read the contents back. A subclass that refuses to allocate shows the failure path of
 * growth, and ExternalMemoryStream shows the same writes over a caller's block that cannot grow.
 */
#include "core/jbase/memory_stream.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/jbase/external_memory_stream.h"
#include "core/jbase/memory_stream_base.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::Bytes;
using test::Contents;

// Initial sizes are rounded up to a multiple of 8: 10 gives 16 and 5 gives 8. Zero stays zero and
// allocates no buffer.
TEST(MemoryStreamTest, ConstructionSizes) {
  MemoryStream ten(10);
  EXPECT_EQ(ten.capacity(), 16u);
  EXPECT_EQ(ten.size(), 0u);
  EXPECT_NE(ten.buffer(), nullptr);

  // The explicit type keeps the zero from being taken as a null pointer.
  MemoryStream zero(size_t{0});
  EXPECT_EQ(zero.capacity(), 0u);
  EXPECT_EQ(zero.buffer(), nullptr);

  MemoryStream text("hello", true);
  EXPECT_EQ(text.size(), 5u);
  EXPECT_EQ(text.capacity(), 8u);
  EXPECT_TRUE(text.read_only());
  EXPECT_EQ(Contents(text), Bytes({'h', 'e', 'l', 'l', 'o'}));
}

TEST(MemoryStreamTest, CopyGrowsWhenWrittenPastItsEnd) {
  const uint8_t data[] = {1, 2, 3, 4, 5};
  MemoryStream stream(data, sizeof(data), false);
  EXPECT_EQ(stream.capacity(), 8u);
  EXPECT_EQ(stream.Tell(), 0u);
  // A stream made from data starts at position 0, so it must seek to the end to append. Four bytes
  // at 5 need 9, one more than the capacity of 8.
  stream.Seek(5);
  const uint8_t more[] = {6, 7, 8, 9};
  stream.WriteBytes(more, sizeof(more));
  EXPECT_EQ(stream.capacity(), 1024u);
  EXPECT_EQ(stream.size(), 9u);
  EXPECT_EQ(Contents(stream), Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// In the last case the write ends at 4096 + 10000 = 14096. Doubling to 8192 is too small, so the
// capacity becomes the next multiple of 1024, which is 14 * 1024 = 14336.
TEST(MemoryStreamTest, GrowthSteps) {
  struct Case {
    size_t first;   // bytes written to fill the stream first
    size_t second;  // then one write of this many
    uint32_t capacity;
  };
  const Case cases[] = {
      {0, 1, 1024},
      {0, 1024, 2048},       // an end of exactly 1024 gives 2048
      {1024, 10, 2048},      // doubling
      {4096, 10000, 14336},  // the 1024 granule above the needed end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    MemoryStream stream;
    if (c.first) {
      // ReserveSize sets the exact capacity and Skip fills it, so the write that follows is
      // certain to need growth.
      ASSERT_TRUE(stream.ReserveSize(c.first));
      stream.Skip(c.first);
      ASSERT_EQ(stream.capacity(), c.first);
    }
    std::vector<uint8_t> bytes(c.second, 0x5A);
    stream.WriteBytes(bytes.data(), bytes.size());
    EXPECT_EQ(stream.capacity(), c.capacity);
    EXPECT_EQ(stream.size(), c.first + c.second);
  }
}

TEST(MemoryStreamTest, FirstTypedWriteGrowsTo1024) {
  MemoryStream stream;
  stream.WriteInt32(1);
  EXPECT_EQ(stream.capacity(), 1024u);
  EXPECT_EQ(stream.size(), 4u);
}

TEST(MemoryStreamTest, SkipExtendsWithZeroBytes) {
  MemoryStream stream;
  stream.Skip(100);
  EXPECT_EQ(stream.capacity(), 1024u);
  EXPECT_EQ(stream.size(), 100u);
  EXPECT_EQ(Contents(stream), std::vector<uint8_t>(100, 0));

  // A skip inside the data keeps it.
  stream.Seek(0);
  stream.WriteUInt16(0xABCD);
  stream.Seek(0);
  // The two skips move from 0 to 3, inside the 100 bytes, so they must neither clear the number
  // just written nor change the size. Its high byte comes first, hence 0xAB at index 0.
  stream.Skip(2);
  stream.Skip(1);
  EXPECT_EQ(stream.buffer()[0], 0xAB);
  EXPECT_EQ(stream.size(), 100u);
}

TEST(MemoryStreamTest, GrowthKeepsDataAcrossManyReallocations) {
  MemoryStream stream;
  for (uint32_t i = 0; i < 100000; ++i)
    stream << i;
  EXPECT_EQ(stream.size(), 400000u);
  EXPECT_EQ(stream.capacity() % 8, 0u);
  stream.Seek(0);
  for (uint32_t i = 0; i < 100000; ++i)
    ASSERT_EQ(stream.ReadUInt32(), i);
}

TEST(MemoryStreamTest, ReadOnlyCopyRefusesData) {
  MemoryStream stream("abc", true);
  EXPECT_BYTE_STREAM_ERROR(stream.WriteUInt8(1), "WriteBytes",
                           "WriteBufferError");
  // The refused write has not moved the position, so the first byte is still next to be read.
  EXPECT_EQ(stream.ReadUInt8(), 'a');
}

TEST(MemoryStreamTest, ReserveReallocatesExactly) {
  MemoryStream stream;
  stream.WriteString("xyz");
  EXPECT_TRUE(stream.ReserveSize(5000));
  // An explicit reservation is not rounded to 1024 steps, and a smaller request later succeeds
  // without shrinking the buffer.
  EXPECT_EQ(stream.capacity(), 5000u);
  EXPECT_TRUE(stream.ReserveSize(10));
  EXPECT_EQ(stream.capacity(), 5000u);
  stream.Seek(0);
  std::string out;
  stream.ReadString(out);
  EXPECT_EQ(out, "xyz");
}

// A growable stream that refuses to allocate, as a full heap would.
class StarvedStream : public MemoryStreamBase {
 public:
  // Requests within the present capacity still succeed, as they need no allocation; the error
  // pointer may be null.
  StreamResult DoReserve(size_t n, int* error) override {
    if (n <= capacity())
      return SR_SUCCESS;
    if (error)
      *error = kOutOfMemory;
    return SR_ERROR;
  }
};

TEST(MemoryStreamTest, FailedGrowthReportsOutOfMemory) {
  StarvedStream stream;
  int error = 0;
  size_t written = 7;
  EXPECT_EQ(stream.Write("a", 1, &written, &error), SR_ERROR);
  EXPECT_EQ(error, 12);
  // The 7 is a marker: a failed write leaves the caller's count untouched.
  EXPECT_EQ(written, 7u);
  EXPECT_BYTE_STREAM_ERROR(stream.WriteInt32(1), "WriteBytes",
                           "WriteBufferError");
}

TEST(ExternalMemoryStreamTest, NeverGrows) {
  uint8_t block[4] = {};
  ExternalMemoryStream stream(block, sizeof(block), false);
  stream.WriteInt32(0x01020304);
  EXPECT_BYTE_STREAM_ERROR(stream.WriteInt32(5), "WriteBytes",
                           "WriteBufferError");
  // The refused write changes neither position nor size, and the first value stays in the caller's
  // block, high byte first.
  EXPECT_EQ(stream.position(), 4u);
  EXPECT_EQ(stream.size(), 4u);
  EXPECT_EQ(stream.buffer(), block);
  EXPECT_EQ(Bytes({1, 2, 3, 4}), std::vector<uint8_t>(block, block + 4));
  EXPECT_FALSE(stream.ReserveSize(5));
  EXPECT_TRUE(stream.ReserveSize(4));
  // A full block reports SR_EOS, whereas a read-only one, in the next test, reports SR_ERROR.
  EXPECT_EQ(stream.Write("x", 1, nullptr, nullptr), SR_EOS);
}

TEST(ExternalMemoryStreamTest, ReadOnlyBlockParses) {
  uint8_t block[] = {0, 0, 1, 2};
  ExternalMemoryStream stream(block, sizeof(block), true);
  EXPECT_EQ(stream.ReadInt32(), 258);
  EXPECT_EQ(stream.Write("x", 1, nullptr, nullptr), SR_ERROR);
}

}  // namespace
}  // namespace base
