/*
 * Checks a byte stream that keeps its content in a std::string, either one it may extend or a
 * constant one it can only read. Writes land at the end of the string, while reads start from the
 * position set by Seek, so the tests rewind before reading back.
 */
#include "core/jbase/string_stream.h"

#include <string>

#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(StringStreamTest, AppendsToModifiableString) {
  std::string text;
  // The room inside an empty string differs between standard libraries, so it is measured here
  // instead of assumed.
  const size_t initial_capacity = text.capacity();
  StringStream stream(&text);
  EXPECT_EQ(stream.capacity(), initial_capacity);
  stream.WriteInt16(0x0102);
  EXPECT_EQ(text, std::string("\x01\x02", 2));
  stream.Skip(3);
  EXPECT_EQ(text, std::string("\x01\x02\0\0\0", 5));
  EXPECT_EQ(stream.size(), 5u);
  // Once the string's own room is used up it grows by the 1024 granule.
  const std::string more(initial_capacity, 'm');
  // Five bytes are in place already, so a block as long as the whole initial capacity cannot fit
  // without growth.
  stream.WriteBytes(more.data(), more.size());
  EXPECT_EQ(stream.capacity(), 1024u);
  EXPECT_EQ(text.size(), 5 + initial_capacity);
}

TEST(StringStreamTest, ReadsWhatWasAppendedAcrossGrowth) {
  std::string text;
  StringStream stream(&text);
  for (uint32_t i = 0; i < 5000; ++i)
    stream << i;
  ASSERT_EQ(text.size(), 20000u);
  stream.Seek(0);
  for (uint32_t i = 0; i < 5000; ++i)
    ASSERT_EQ(stream.ReadUInt32(), i);
}

TEST(StringStreamTest, WritesAfterMovingBackStillAppend) {
  std::string text;
  StringStream stream(&text);
  stream.WriteString("abcd");
  stream.Seek(0);
  // Each append may move the string's storage; reads must follow it.
  for (int i = 0; i < 2000; ++i)
    stream.WriteUInt8('z');
  // The string is stored as a length byte of 4 and its letters. The 2000 writes made after Seek(0)
  // left those five bytes alone, which gives 2005 in all.
  EXPECT_EQ(text.substr(0, 5),
            "\x04"
            "abcd");
  EXPECT_EQ(text.size(), 2005u);
  stream.Seek(0);
  EXPECT_EQ(stream.ReadUInt8(), 4);
  EXPECT_EQ(stream.ReadUInt32(), 0x61626364u);
}

TEST(StringStreamTest, ReadOnlyOverConstantString) {
  const std::string text = "abc";
  StringStream stream(text);
  EXPECT_EQ(stream.ReadUInt8(), 0x61);
  EXPECT_EQ(stream.ReadUInt16(), 0x6263);
  // The reads above used up all three bytes, so even a single byte is too many.
  EXPECT_BYTE_STREAM_ERROR(stream.ReadUInt8(), "ReadBytes", "ReadBufferError");
  EXPECT_BYTE_STREAM_ERROR(stream.WriteUInt8(1), "WriteBytes",
                           "WriteBufferError");
  stream.Seek(0);
  stream.Skip(2);
  EXPECT_EQ(stream.Tell(), 2u);
  EXPECT_EQ(text, "abc");
}

}  // namespace
}  // namespace base
