// The typed forms' one-compare fast path against the stream's bounds: it
// must follow every change of the data size, the storage, the read-only
// state and the stream's kind, so that a value never lands (or is read)
// where the slow path would have refused it or sent it elsewhere.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/external_memory_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/stream_object.h"
#include "core/jbase/string_stream.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::Bytes;

// Each kind of stream over its own storage, and what it holds afterwards.
struct BoundsStreamUnderTest {
  std::unique_ptr<ByteStream> stream;
  std::vector<uint8_t> block;  // an external block, when there is one
  std::string text;            // a string's storage, when there is one
};

TEST(ByteStreamBoundsTest, TypedWritesFollowTheStreamKind) {
  struct Case {
    const char* name;
    void (*make)(BoundsStreamUnderTest& t);
    bool write_succeeds;
    size_t position_after;
    // Bytes the storage holds after the write of 0x01020304.
    std::vector<uint8_t> after;
  } kCases[] = {
      {"growing memory stream from empty",
       [](BoundsStreamUnderTest& t) {
         t.stream = std::make_unique<MemoryStream>(size_t{0});
       },
       true, 4, Bytes({1, 2, 3, 4})},
      {"writable external block",
       [](BoundsStreamUnderTest& t) {
         t.block.assign(6, 0xAA);
         t.stream = std::make_unique<ExternalMemoryStream>(
             t.block.data(), t.block.size(), false);
       },
       true, 4, Bytes({1, 2, 3, 4, 0xAA, 0xAA})},
      {"read-only external block with room",
       [](BoundsStreamUnderTest& t) {
         t.block.assign(6, 0xAA);
         t.stream = std::make_unique<ExternalMemoryStream>(
             t.block.data(), t.block.size(), true);
       },
       false, 0, Bytes({0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA})},
      {"writable external block too short",
       [](BoundsStreamUnderTest& t) {
         t.block.assign(3, 0xAA);
         t.stream = std::make_unique<ExternalMemoryStream>(
             t.block.data(), t.block.size(), false);
       },
       // What fitted stays written, as for any short write.
       false, 3, Bytes({1, 2, 3})},
      // The string has room before it grows, but only an append makes the
      // bytes part of it: a direct store into its storage would be lost.
      {"string with spare room",
       [](BoundsStreamUnderTest& t) {
         t.text.reserve(64);
         t.stream = std::make_unique<StringStream>(&t.text);
       },
       true, 4, Bytes({1, 2, 3, 4})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    BoundsStreamUnderTest t;
    c.make(t);
    ByteStream& s = *t.stream;
    if (c.write_succeeds) {
      s.WriteInt32(0x01020304);
    } else {
      EXPECT_BYTE_STREAM_ERROR(s.WriteInt32(0x01020304), "WriteBytes",
                               "WriteBufferError");
    }
    EXPECT_EQ(s.Tell(), c.position_after);
    std::vector<uint8_t> held;
    if (!t.block.empty())
      held = t.block;
    else if (dynamic_cast<StringStream*>(&s))
      held.assign(t.text.begin(), t.text.end());
    else
      held.assign(s.buffer(), s.buffer() + s.size());
    EXPECT_EQ(held, c.after);
  }
}

TEST(ByteStreamBoundsTest, TypedReadsStopAtTheDataNotTheStorage) {
  MemoryStream s(64);
  s.WriteUInt16(0x0102);
  // Directly after a write the position is the end of the data.
  EXPECT_BYTE_STREAM_ERROR(s.ReadUInt8(), "ReadBytes", "ReadBufferError");
  s.Seek(0);
  EXPECT_EQ(s.ReadUInt16(), 0x0102);
  // 62 bytes of storage remain, but no data.
  EXPECT_BYTE_STREAM_ERROR(s.ReadUInt32(), "ReadBytes", "ReadBufferError");
  EXPECT_EQ(s.Tell(), 2u);
  // Data written after moving back is readable once the position is set.
  s.WriteUInt32(0x0A0B0C0D);
  s.Seek(2);
  EXPECT_EQ(s.ReadUInt32(), 0x0A0B0C0Du);
  // Growth moves the storage: values read after it come from the new block.
  s.Seek(s.size());
  std::vector<uint32_t> values(100);
  for (uint32_t i = 0; i < values.size(); ++i)
    s.WriteUInt32(0x11111111u * (i % 15));
  s.Seek(6);
  for (uint32_t i = 0; i < values.size(); ++i)
    ASSERT_EQ(s.ReadUInt32(), 0x11111111u * (i % 15)) << i;
}

// Inside a framed object the stream's storage ends at the frame: a value
// written or skipped over the frame's end is refused, and afterwards the
// whole storage is usable again.
class FrameProbe : public StreamObject {
 public:
  void Read(ByteStream& s) override {
    first = s.ReadUInt16();
    // Overwrites the frame's last two bytes: inside the frame.
    s.WriteUInt16(0x7777);
    over_the_end = test::CatchByteStreamError([&] { s.WriteUInt8(1); });
  }
  void Write(ByteStream& s) const override {
    s.WriteUInt16(0x0102);
    s.WriteUInt16(0x0304);
  }

  uint16_t first = 0;
  std::unique_ptr<ByteStream::Exception> over_the_end;
};

TEST(ByteStreamBoundsTest, FramedObjectNarrowsTypedWritesOnlyWhileItReads) {
  MemoryStream s(64);
  FrameProbe probe;
  s.WriteFramedObject(probe);
  s.WriteUInt8(0x55);
  s.Seek(0);
  s.ReadFramedObject(probe);
  EXPECT_EQ(probe.first, 0x0102);
  ASSERT_TRUE(probe.over_the_end);
  EXPECT_EQ(probe.over_the_end->operation(), "WriteBytes");
  EXPECT_EQ(s.Tell(), 8u);
  EXPECT_EQ(s.ReadUInt8(), 0x55);
  // The storage beyond the frame takes values again.
  for (int i = 0; i < 40; ++i)
    s.WriteUInt8(static_cast<uint8_t>(i));
  EXPECT_EQ(s.size(), 49u);
  const std::vector<uint8_t> head(s.buffer(), s.buffer() + 9);
  EXPECT_EQ(head, Bytes({0, 0, 0, 8, 1, 2, 0x77, 0x77, 0x55}));
}

// An object that moves |skip| bytes on from where its frame's data starts.
class FrameSkipper : public StreamObject {
 public:
  explicit FrameSkipper(size_t skip) : skip_(skip) {}
  void Read(ByteStream& s) override { s.Skip(skip_); }
  void Write(ByteStream& s) const override { s.WriteUInt32(0x01020304); }

 private:
  const size_t skip_;
};

// A growable stream whose data reaches far beyond a small frame: moving over
// the frame's end must fail without growing the storage from the frame's end
// (which would copy the whole data into a block sized for the frame) and
// must leave the storage and the data as they were.
TEST(ByteStreamBoundsTest, GrowableStreamDoesNotGrowInsideAFrame) {
  MemoryStream s(size_t{0});
  FrameSkipper skipper(0);
  s.WriteFramedObject(skipper);
  for (int i = 0; i < 4000; ++i)
    s.WriteUInt8(static_cast<uint8_t>(i));
  const uint32_t capacity = s.capacity();
  const std::vector<uint8_t> before(s.buffer(), s.buffer() + s.size());
  struct Case {
    size_t skip;
    bool fails;
  } kCases[] = {{0, false}, {4, false}, {5, true}, {3000, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.skip);
    s.Seek(0);
    FrameSkipper reader(c.skip);
    if (c.fails) {
      auto caught =
          test::CatchByteStreamError([&] { s.ReadFramedObject(reader); });
      ASSERT_TRUE(caught);
      EXPECT_EQ(caught->operation(), "Skip");
    } else {
      s.ReadFramedObject(reader);
      EXPECT_EQ(s.Tell(), 8u);
    }
    EXPECT_EQ(s.capacity(), capacity);
    EXPECT_EQ(std::vector<uint8_t>(s.buffer(), s.buffer() + s.size()), before);
  }
  // The stream still grows outside a frame.
  s.Seek(s.size());
  for (uint32_t i = 0; i < capacity; ++i)
    s.WriteUInt8(1);
  EXPECT_GT(s.capacity(), capacity);
  s.Seek(8);
  EXPECT_EQ(s.ReadUInt8(), 0);
}

TEST(ByteStreamBoundsTest, StringStreamDoesNotGrowInsideAFrame) {
  const std::string record("\0\0\0\x08\x01\x02\x03\x04\x55", 9);
  std::string text;
  StringStream s(&text);
  s.WriteBytes(record.data(), record.size());
  const uint32_t capacity = s.capacity();
  s.Seek(0);
  FrameSkipper reader(4000);
  auto caught = test::CatchByteStreamError([&] { s.ReadFramedObject(reader); });
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->operation(), "Skip");
  EXPECT_EQ(s.capacity(), capacity);
  // A string stream appends what it moves over: the four bytes up to the
  // frame's end, nothing beyond them.
  EXPECT_EQ(text, record + std::string(4, '\0'));
}

// Sizes that reach the end of the address space (a length less a header
// that underflowed, say) must not pass the bound by wrapping around it.
TEST(ByteStreamBoundsTest, HugeSizesFailWithoutMovingAnything) {
  uint8_t block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  struct Case {
    const char* name;
    size_t start;  // the position the transfer starts from
    size_t n;
  } kCases[] = {
      {"at the end of the data", 8, SIZE_MAX},
      {"inside the data", 3, SIZE_MAX - 2},
      {"at the start", 0, SIZE_MAX - 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    uint8_t out[8] = {};
    ByteStream reader(block, sizeof(block));
    reader.Seek(c.start);
    auto read = test::CatchByteStreamError([&] { reader.ReadBytes(out, c.n); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->operation(), "ReadBytes");

    uint8_t storage[8] = {};
    ByteStream writer(storage, sizeof(storage), false);
    writer.Seek(8);
    auto written =
        test::CatchByteStreamError([&] { writer.WriteBytes(block, c.n); });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->operation(), "WriteBytes");
    EXPECT_EQ(writer.Tell(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(storage, storage + 8),
              std::vector<uint8_t>(8, 0));
  }
  // An array whose byte count wraps to a small one (here to 8) takes the
  // value-by-value path and stops at the end of the storage.
  const size_t wrapping_count = SIZE_MAX / 8 + 2;
  ByteStream reader(block, sizeof(block));
  // Two values: the writer reads the second before it finds no room.
  uint64_t values[2] = {};
  EXPECT_BYTE_STREAM_ERROR(reader.ReadArray(values, wrapping_count),
                           "ReadBytes", "ReadBufferError");
  EXPECT_EQ(values[0], 0x0102030405060708u);
  EXPECT_EQ(values[1], 0u);
  EXPECT_EQ(reader.Tell(), 8u);
  uint8_t storage[8] = {};
  ByteStream writer(storage, sizeof(storage), false);
  EXPECT_BYTE_STREAM_ERROR(writer.WriteArray(values, wrapping_count),
                           "WriteBytes", "WriteBufferError");
  EXPECT_EQ(writer.Tell(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(storage, storage + 8),
            std::vector<uint8_t>(block, block + 8));
}

// A stream given no block but a length holds nothing: its reads and writes
// fail instead of touching memory at address zero.
TEST(ByteStreamBoundsTest, StreamWithoutABlockHoldsNothing) {
  ByteStream writable(nullptr, 16, false);
  ByteStream read_only(static_cast<const void*>(nullptr), 16);
  ExternalMemoryStream external(nullptr, 16, false);
  for (ByteStream* s :
       {&writable, &read_only, static_cast<ByteStream*>(&external)}) {
    EXPECT_EQ(s->size(), 0u);
    EXPECT_EQ(s->capacity(), 0u);
    EXPECT_BYTE_STREAM_ERROR(s->ReadUInt32(), "ReadBytes", "ReadBufferError");
    EXPECT_BYTE_STREAM_ERROR(s->WriteUInt8(1), "WriteBytes",
                             "WriteBufferError");
    EXPECT_EQ(s->Tell(), 0u);
  }
}

}  // namespace
}  // namespace base
