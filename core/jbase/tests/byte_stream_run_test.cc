// Runs of typed values (WriteRun, ReadRun, WriteArray, ReadArray) against the
// stream's own value-by-value forms: the same bytes, the same positions, the
// same errors, on fixed, growing and read-only streams.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/string_stream.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::Bytes;
using test::Contents;

// One value of each width, written the stream's own way and the run's way.
void WriteMixedOneByOne(ByteStream& s) {
  s.WriteBool(true);
  s.WriteInt8(-2);
  s.WriteUInt16(0xBEEF);
  s.WriteInt32(-5);
  s.WriteUInt64(0x0102030405060708ull);
  s.WriteFloat(1.5f);
  s.WriteDouble(-0.75);
}

void WriteMixedInRun(ByteStream& s) {
  ByteStream::WriteRun run(s);
  run.WriteBool(true);
  run.WriteInt8(-2);
  run.WriteUInt16(0xBEEF);
  run.WriteInt32(-5);
  run.WriteUInt64(0x0102030405060708ull);
  run.WriteFloat(1.5f);
  run.WriteDouble(-0.75);
}

constexpr size_t kMixedBytes = 1 + 1 + 2 + 4 + 8 + 4 + 8;

TEST(ByteStreamRunTest, WriteRunMatchesTheTypedForms) {
  struct Case {
    const char* name;
    size_t capacity;  // of the MemoryStream; small ones grow
    size_t start;     // bytes skipped before the run
  } kCases[] = {
      {"fits", 64, 0},
      {"grows from empty", 0, 0},
      {"grows in the middle of the run", 8, 3},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryStream expected(c.capacity);
    MemoryStream actual(c.capacity);
    expected.Skip(c.start);
    actual.Skip(c.start);
    WriteMixedOneByOne(expected);
    WriteMixedInRun(actual);
    EXPECT_EQ(actual.Tell(), c.start + kMixedBytes);
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(Contents(actual), Contents(expected));
    // The stream goes on where the run ended.
    actual.WriteUInt8(0x77);
    EXPECT_EQ(actual.buffer()[c.start + kMixedBytes], 0x77);
  }
}

TEST(ByteStreamRunTest, ReadRunReadsWhatTheTypedFormsWrote) {
  MemoryStream stream(0);
  WriteMixedOneByOne(stream);
  stream.WriteInt32(42);
  stream.Seek(0);
  {
    ByteStream::ReadRun run(stream);
    EXPECT_TRUE(run.ReadBool());
    EXPECT_EQ(run.ReadInt8(), -2);
    EXPECT_EQ(run.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(run.ReadInt32(), -5);
    EXPECT_EQ(run.ReadUInt64(), 0x0102030405060708ull);
    EXPECT_EQ(run.ReadFloat(), 1.5f);
    EXPECT_EQ(run.ReadDouble(), -0.75);
  }
  EXPECT_EQ(stream.Tell(), kMixedBytes);
  EXPECT_EQ(stream.ReadInt32(), 42);
}

TEST(ByteStreamRunTest, FailuresLeaveThePositionAsTheTypedFormsDo) {
  // A fixed block of 6 bytes: the second Int32 fits only in part.
  uint8_t block[6] = {};
  ByteStream writer(block, sizeof(block), false);
  EXPECT_BYTE_STREAM_ERROR(
      {
        ByteStream::WriteRun run(writer);
        run.WriteInt32(0x01020304);
        run.WriteInt32(5);
      },
      "WriteBytes", "WriteBufferError");
  EXPECT_EQ(writer.Tell(), 6u);
  EXPECT_EQ(Bytes({1, 2, 3, 4, 0, 0}), std::vector<uint8_t>(block, block + 6));

  // Three bytes of data: a short read consumes them and throws.
  const uint8_t bytes[] = {0xAB, 2, 3};
  ByteStream reader(bytes, sizeof(bytes));
  EXPECT_BYTE_STREAM_ERROR(
      {
        ByteStream::ReadRun run(reader);
        EXPECT_EQ(run.ReadUInt8(), 0xAB);
        run.ReadInt32();
      },
      "ReadBytes", "ReadBufferError");
  EXPECT_EQ(reader.Tell(), 3u);

  // A read-only stream refuses a run's writes as it refuses its own.
  ByteStream read_only(bytes, sizeof(bytes));
  EXPECT_BYTE_STREAM_ERROR(
      {
        ByteStream::WriteRun run(read_only);
        run.WriteUInt16(1);
      },
      "WriteBytes", "WriteBufferError");
  EXPECT_EQ(Bytes({0xAB, 2, 3}),
            std::vector<uint8_t>(bytes, bytes + sizeof(bytes)));
}

// A run that starts with no room left (at the end of the storage or the
// data, or past a bound of 0 on a read-only or string stream) leaves each
// value to the stream's own path and keeps the position it started from.
TEST(ByteStreamRunTest, RunWithoutRoomKeepsThePositionAndTakesTheStreamsPath) {
  uint8_t full[4] = {9, 9, 9, 9};
  const uint8_t data[] = {1, 2, 3, 4, 5, 6};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<ByteStream>(std::string* text)> make;
    size_t skip;  // bytes read or skipped before the run
    bool write;   // a WriteRun of one UInt16, else a ReadRun of one
    bool fails;
    size_t position_after;
    uint16_t read_value;  // what a read answers when it succeeds
  } kCases[] = {
      {"write at the end of a fixed block",
       [&](std::string*) {
         return std::make_unique<ByteStream>(full, sizeof(full), false);
       },
       4, true, true, 4, 0},
      {"write at the end of a growing block",
       [](std::string*) { return std::make_unique<MemoryStream>(4); }, 4, true,
       false, 6, 0},
      {"write inside a read-only block",
       [&](std::string*) {
         return std::make_unique<ByteStream>(data, sizeof(data));
       },
       2, true, true, 2, 0},
      {"write into a string past its start",
       [](std::string* text) { return std::make_unique<StringStream>(text); },
       3, true, false, 5, 0},
      {"read at the end of the data",
       [&](std::string*) {
         return std::make_unique<ByteStream>(data, sizeof(data));
       },
       6, false, true, 6, 0},
      {"read of a value cut by the end of the data",
       [&](std::string*) {
         return std::make_unique<ByteStream>(data, sizeof(data));
       },
       5, false, true, 6, 0},
      {"read just before the end of the data",
       [&](std::string*) {
         return std::make_unique<ByteStream>(data, sizeof(data));
       },
       4, false, false, 6, 0x0506},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text;
    std::unique_ptr<ByteStream> stream = c.make(&text);
    stream->Skip(c.skip);
    auto caught = test::CatchByteStreamError([&] {
      if (c.write) {
        ByteStream::WriteRun run(*stream);
        run.WriteUInt16(0x4142);
      } else {
        ByteStream::ReadRun run(*stream);
        EXPECT_EQ(run.ReadUInt16(), c.read_value);
      }
    });
    EXPECT_EQ(caught != nullptr, c.fails);
    EXPECT_EQ(stream->Tell(), c.position_after);
    if (c.write && !c.fails) {
      EXPECT_EQ(stream->buffer()[c.skip], 0x41);
      EXPECT_EQ(stream->buffer()[c.skip + 1], 0x42);
    }
  }
  // The full fixed block was never written over.
  EXPECT_EQ(Bytes({9, 9, 9, 9}), std::vector<uint8_t>(full, full + 4));
}

TEST(ByteStreamRunTest, PositionIsWrittenBackWhenTheCallerThrows) {
  MemoryStream stream(16);
  try {
    ByteStream::WriteRun run(stream);
    run.WriteUInt32(7);
    throw 1;
  } catch (int) {
  }
  EXPECT_EQ(stream.Tell(), 4u);
  EXPECT_EQ(Bytes({0, 0, 0, 7}), Contents(stream));
}

TEST(ByteStreamRunTest, ArraysMatchTheTypedForms) {
  const std::vector<int32_t> ints = {1, -1, 0x7FFFFFFF, -0x7FFFFFFF - 1, 9};
  const std::vector<double> doubles = {0.5, -2.25, 1e300};
  struct Case {
    const char* name;
    size_t capacity;
    size_t start;
  } kCases[] = {
      {"fits", 128, 0},
      {"grows", 4, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MemoryStream expected(c.capacity);
    MemoryStream actual(c.capacity);
    expected.Skip(c.start);
    actual.Skip(c.start);
    for (int32_t v : ints)
      expected.WriteInt32(v);
    for (double v : doubles)
      expected.WriteDouble(v);
    actual.WriteArray(ints.data(), ints.size());
    actual.WriteArray(doubles.data(), doubles.size());
    actual.WriteArray(ints.data(), 0);
    EXPECT_EQ(Contents(actual), Contents(expected));

    actual.Seek(c.start);
    std::vector<int32_t> ints_back(ints.size());
    std::vector<double> doubles_back(doubles.size());
    actual.ReadArray(ints_back.data(), ints_back.size());
    actual.ReadArray(doubles_back.data(), doubles_back.size());
    EXPECT_EQ(ints_back, ints);
    EXPECT_EQ(doubles_back, doubles);
    EXPECT_EQ(actual.Tell(), expected.Tell());
  }
}

TEST(ByteStreamRunTest, ArrayBeyondTheDataFailsAfterWhatFitted) {
  uint8_t block[10] = {};
  ByteStream writer(block, sizeof(block), false);
  const uint32_t values[] = {0x01020304, 0x05060708, 0x090A0B0C};
  EXPECT_BYTE_STREAM_ERROR(writer.WriteArray(values, 3), "WriteBytes",
                           "WriteBufferError");
  EXPECT_EQ(writer.Tell(), 10u);
  EXPECT_EQ(Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}),
            std::vector<uint8_t>(block, block + 10));

  ByteStream reader(block, 6);
  uint16_t out[4] = {};
  EXPECT_BYTE_STREAM_ERROR(reader.ReadArray(out, 4), "ReadBytes",
                           "ReadBufferError");
  EXPECT_EQ(out[0], 0x0102);
  EXPECT_EQ(out[2], 0x0506);
  EXPECT_EQ(out[3], 0);
  EXPECT_EQ(reader.Tell(), 6u);
}

}  // namespace
}  // namespace base
