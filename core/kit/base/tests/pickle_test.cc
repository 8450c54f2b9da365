/*
 * Checks that values written to a Pickle come back unchanged through a PickleIterator, and pins
 * the byte layout behind that. Writers append to one buffer and an iterator walks it from the
 * front, so fields have to be read in the order they were written. Other tests lay a Pickle over
 * existing bytes, feed it lengths that don't fit, and split two messages out of one stream. The
 * expected bytes are little-endian, so the layout test holds on little-endian machines.
 */
#include "base/pickle.h"

#include <string.h>

#include <limits>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// The reads must mirror the writes step by step, because the buffer carries no type tags: a
// changed order would reinterpret bytes rather than report a wrong type.
TEST(PickleTest, RoundTripsEveryKind) {
  Pickle pickle;
  EXPECT_TRUE(pickle.WriteBool(true));
  EXPECT_TRUE(pickle.WriteInt(-7));
  EXPECT_TRUE(pickle.WriteLong(1234567890123L));
  EXPECT_TRUE(pickle.WriteUInt16(0xBEEF));
  EXPECT_TRUE(pickle.WriteUInt32(0xDEADBEEF));
  EXPECT_TRUE(pickle.WriteInt64(std::numeric_limits<int64_t>::min()));
  EXPECT_TRUE(pickle.WriteUInt64(std::numeric_limits<uint64_t>::max()));
  EXPECT_TRUE(pickle.WriteFloat(1.5f));
  EXPECT_TRUE(pickle.WriteDouble(-2.25));
  EXPECT_TRUE(pickle.WriteString("hello"));
  EXPECT_TRUE(pickle.WriteString16(u"w\u00E4"));
  // WriteData() stores its length, so ReadData() can hand it back, while WriteBytes() stores only
  // the bytes and the reader has to pass the same 3.
  EXPECT_TRUE(pickle.WriteData("\0\1\2", 3));
  EXPECT_TRUE(pickle.WriteBytes("raw", 3));
  EXPECT_TRUE(pickle.WriteString(""));

  PickleIterator iter(pickle);
  bool b = false;
  int i = 0;
  long l = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string s;
  string16 s16;
  const char* data = nullptr;
  int length = 0;
  EXPECT_TRUE(iter.ReadBool(&b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(iter.ReadInt(&i));
  EXPECT_EQ(-7, i);
  EXPECT_TRUE(iter.ReadLong(&l));
  EXPECT_EQ(1234567890123L, l);
  EXPECT_TRUE(iter.ReadUInt16(&u16));
  EXPECT_EQ(0xBEEF, u16);
  EXPECT_TRUE(iter.ReadUInt32(&u32));
  EXPECT_EQ(0xDEADBEEFu, u32);
  EXPECT_TRUE(iter.ReadInt64(&i64));
  EXPECT_EQ(std::numeric_limits<int64_t>::min(), i64);
  EXPECT_TRUE(iter.ReadUInt64(&u64));
  EXPECT_EQ(std::numeric_limits<uint64_t>::max(), u64);
  EXPECT_TRUE(iter.ReadFloat(&f));
  EXPECT_EQ(1.5f, f);
  EXPECT_TRUE(iter.ReadDouble(&d));
  EXPECT_EQ(-2.25, d);
  EXPECT_TRUE(iter.ReadString(&s));
  EXPECT_EQ("hello", s);
  EXPECT_TRUE(iter.ReadString16(&s16));
  EXPECT_EQ(u"w\u00E4", s16);
  EXPECT_TRUE(iter.ReadData(&data, &length));
  // Both strings are built with an explicit length, since the data starts with a NUL and would
  // look empty as a C string.
  EXPECT_EQ(std::string("\0\1\2", 3), std::string(data, length));
  EXPECT_TRUE(iter.ReadBytes(&data, 3));
  EXPECT_EQ("raw", std::string(data, 3));
  EXPECT_TRUE(iter.ReadString(&s));
  EXPECT_EQ("", s);
  // The last field is an empty string, so its stored length must be consumed before the end counts
  // as reached.
  EXPECT_TRUE(iter.ReachedEnd());
  EXPECT_FALSE(iter.ReadInt(&i));
}

TEST(PickleTest, FieldsAreFourByteAlignedAndZeroPadded) {
  Pickle pickle;
  EXPECT_TRUE(pickle.WriteUInt16(0x0102));
  // Five bytes take up eight, so the int that follows starts at payload offset 12 and not at 9.
  EXPECT_TRUE(pickle.WriteBytes("abcde", 5));
  EXPECT_TRUE(pickle.WriteInt(0x11223344));
  // 2 -> 4, 5 -> 8, 4: 16 bytes of payload.
  ASSERT_EQ(16u, pickle.payload_size());
  EXPECT_EQ(sizeof(Pickle::Header) + 16, pickle.size());
  const unsigned char expected[] = {
      16,   0,    0,    0,                   // payload size
      0x02, 0x01, 0,    0,                   // uint16 + padding
      'a',  'b',  'c',  'd',  'e', 0, 0, 0,  // bytes + padding
      0x44, 0x33, 0x22, 0x11,                // little-endian int
  };
  ASSERT_EQ(sizeof(expected), pickle.size());
  // Comparing the whole buffer also pins the padding to zero, so stale memory can't leak into a
  // message.
  EXPECT_EQ(0, memcmp(expected, pickle.data(), sizeof(expected)));
}

// Three 4-byte fields follow the 4-byte base header, giving 16 bytes, which keeps the payload
// aligned to 4.
struct CustomHeader : Pickle::Header {
  int32_t routing;
  uint32_t type;
  uint32_t flags;
};

TEST(PickleTest, CustomHeaderAndReadOnlyView) {
  Pickle pickle(sizeof(CustomHeader));
  EXPECT_EQ(16u, pickle.header_size());
  pickle.headerT<CustomHeader>()->routing = -2;
  pickle.headerT<CustomHeader>()->type = 0xFFFF;
  EXPECT_TRUE(pickle.WriteInt(1234));
  EXPECT_TRUE(pickle.WriteUInt32(5));
  // 16 bytes of header plus two 4-byte fields.
  ASSERT_EQ(24u, pickle.size());

  // A view over the same bytes reads it in place.
  std::vector<char> wire(
      static_cast<const char*>(pickle.data()),
      static_cast<const char*>(pickle.data()) + pickle.size());
  // The view is not told the header size; it follows from the total less the stored payload size,
  // 24 - 8 = 16. The view points into `wire`, which therefore has to outlive it.
  Pickle view(wire.data(), wire.size());
  EXPECT_EQ(16u, view.header_size());
  EXPECT_EQ(wire.data() + 16, view.payload());
  EXPECT_EQ(-2, view.headerT<CustomHeader>()->routing);
  PickleIterator iter(view);
  int pid = 0;
  uint32_t secret = 0;
  EXPECT_TRUE(iter.ReadInt(&pid));
  EXPECT_TRUE(iter.ReadUInt32(&secret));
  EXPECT_EQ(1234, pid);
  EXPECT_EQ(5u, secret);
  // A view cannot be written.
  EXPECT_FALSE(view.WriteInt(1));

  // A deep copy of the view is growable.
  Pickle copy(view);
  // The copy owns its buffer: it grows from 24 to 28 bytes while the view stays at 24.
  EXPECT_TRUE(copy.WriteInt(9));
  EXPECT_EQ(28u, copy.size());
  EXPECT_EQ(24u, view.size());
  Pickle assigned;
  assigned = copy;
  EXPECT_EQ(copy.size(), assigned.size());
  EXPECT_EQ(0, memcmp(copy.data(), assigned.data(), copy.size()));
}

TEST(PickleTest, ReadsPastTheEndFailCleanly) {
  Pickle pickle;
  EXPECT_TRUE(pickle.WriteInt(1));
  PickleIterator iter(pickle);
  int64_t big = 77;
  // A failed read leaves the output alone, so the 77 must survive.
  EXPECT_FALSE(iter.ReadInt64(&big));  // Only 4 bytes there.
  EXPECT_EQ(77, big);
  int i = 0;
  EXPECT_FALSE(iter.ReadInt(&i));  // The failed read went to the end.

  // Lengths that lie are refused, never read.
  Pickle liar;
  // ReadString() takes this int as the string's length: it claims 1000 bytes while only 4, padding
  // included, follow.
  EXPECT_TRUE(liar.WriteInt(1000));
  EXPECT_TRUE(liar.WriteBytes("ab", 2));
  PickleIterator liar_iter(liar);
  std::string s = "keep";
  EXPECT_FALSE(liar_iter.ReadString(&s));
  EXPECT_EQ("keep", s);

  Pickle negative;
  EXPECT_TRUE(negative.WriteInt(-1));
  PickleIterator negative_iter(negative);
  const char* data = nullptr;
  int length = 0;
  EXPECT_FALSE(negative_iter.ReadData(&data, &length));
  // A fresh iterator starts at the front again, so ReadLength() meets the -1 itself instead of
  // failing at the end of the data.
  PickleIterator length_iter(negative);
  EXPECT_FALSE(length_iter.ReadLength(&length));

  Pickle huge16;
  // As a count of 16-bit characters this means 4294967294 bytes, which overflows a 32-bit int, so
  // the size check must not be done in int.
  EXPECT_TRUE(huge16.WriteInt(std::numeric_limits<int>::max()));
  PickleIterator huge_iter(huge16);
  string16 s16;
  EXPECT_FALSE(huge_iter.ReadString16(&s16));

  EXPECT_FALSE(pickle.WriteBytes("x", -1));
  EXPECT_FALSE(pickle.WriteData("x", -1));
}

TEST(PickleTest, BadViewsAreEmpty) {
  // A payload size larger than the buffer.
  const char too_long[] = {100, 0, 0, 0, 1, 2, 3, 4};
  // The header claims 100 bytes of payload, but only 4 of the 8 bytes are left after it.
  Pickle view(too_long, sizeof(too_long));
  EXPECT_EQ(0u, view.size());
  EXPECT_EQ(nullptr, view.data());
  PickleIterator iter(view);
  int i;
  EXPECT_FALSE(iter.ReadInt(&i));
  // Shorter than a header.
  Pickle tiny(too_long, 2);
  EXPECT_EQ(0u, tiny.size());
  // A header that is not a multiple of 4.
  const char odd[] = {3, 0, 0, 0, 0, 1, 2, 3, 4, 5};
  // 10 bytes in all less 3 of payload would leave a 7-byte header.
  Pickle odd_view(odd, sizeof(odd));
  EXPECT_EQ(0u, odd_view.size());
}

TEST(PickleTest, FindNextInAStream) {
  Pickle first, second;
  first.WriteInt(1);
  second.WriteString("second");
  std::string stream(static_cast<const char*>(first.data()), first.size());
  stream.append(static_cast<const char*>(second.data()), second.size());
  const char* start = stream.data();
  const char* end = start + stream.size();
  // FindNext() returns the end of the message that begins at `start`, which is also where the next
  // one begins. Here the first message takes 4 + 4 = 8 bytes and the second 4 + 4 + 8 = 16, its
  // six characters being padded to eight.
  const char* next = Pickle::FindNext(sizeof(Pickle::Header), start, end);
  ASSERT_EQ(start + first.size(), next);
  EXPECT_EQ(end, Pickle::FindNext(sizeof(Pickle::Header), next, end));
  // Incomplete: not found yet, but its size is known.
  EXPECT_EQ(nullptr, Pickle::FindNext(sizeof(Pickle::Header), next, end - 1));
  size_t size = 0;
  // PeekNext() needs just the header, so 15 of the 16 bytes are enough to learn the full size;
  // with 3 bytes even the header is cut short.
  EXPECT_TRUE(Pickle::PeekNext(sizeof(Pickle::Header), next, end - 1, &size));
  EXPECT_EQ(second.size(), size);
  EXPECT_FALSE(Pickle::PeekNext(sizeof(Pickle::Header), next, next + 3, &size));
}

TEST(PickleTest, GrowsBeyondInitialCapacity) {
  Pickle pickle;
  std::string blob(10000, 'q');
  // Each string adds 4 + 10000 bytes, so the payload ends at 100040 and earlier contents must
  // survive each reallocation.
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(pickle.WriteString(blob));
  PickleIterator iter(pickle);
  for (int i = 0; i < 10; ++i) {
    std::string out;
    ASSERT_TRUE(iter.ReadString(&out));
    EXPECT_EQ(blob, out);
  }
  EXPECT_TRUE(iter.ReachedEnd());
  EXPECT_GE(pickle.GetTotalAllocatedSize(), pickle.size());
}

}  // namespace
}  // namespace base
