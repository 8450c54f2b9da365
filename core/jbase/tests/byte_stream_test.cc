/*
 * Checks the byte format that ByteStream writes and reads, most significant byte first, with fixed
 * byte tables, with failing input, and with random values compared against an encoder written
 * separately. Expected output is obtained through Encode, which runs a lambda on a fresh
 * MemoryStream and returns its bytes, while reads usually run on a plain ByteStream laid over a
 * byte array. The failure tests pin the state after the exception as well as its text, because
 * callers may go on using the stream. In the random test the encoded bytes carry no type tags, so
 * items must be decoded in the order and form in which they were written.
 */
#include "core/jbase/byte_stream.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "core/jbase/memory_stream.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using test::Bytes;
using test::Contents;

// ---------------------------------------------------------------------------
// An independent encoder built from the encoding tables: each value is cut
// into bytes by shifting, most significant first, without the stream code.
class ReferenceEncoder {
 public:
  // Emits the low |width| bytes of |value|, so 258 with width 4 shifts by 24, 16, 8 and 0 and
  // gives 0, 0, 1, 2. The width must not exceed 8, or the shift would reach the size of the type.
  void Unsigned(uint64_t value, int width) {
    for (int i = width - 1; i >= 0; --i)
      out_.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
  }
  void Bool(bool b) { out_.push_back(b ? 1 : 0); }
  // Takes the bit pattern with memcpy and then shifts it as an integer, so the result does not
  // depend on the byte order of the host. 1.0f has the bits 0x3F800000 and becomes 3F 80 00 00.
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Unsigned(bits, 4);
  }
  void Double(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    Unsigned(bits, 8);
  }
  // The leading one bits of the first byte tell the reader how many bytes follow: 0xxxxxxx none,
  // 10xxxxxx one, 110xxxxx two, 1110xxxx three, and 0xF0 four. For example 300 is 0x012C, so the
  // first byte is 0x80 | 0x01 and the second is 0x2C.
  void Length(uint32_t v) {
    if (v < 0x80) {
      out_.push_back(static_cast<uint8_t>(v));
    } else if (v < 0x4000) {
      // The range check above keeps v >> 8 at or below 0x3F, so the value bits cannot run into the
      // marker bits. The longer forms rely on their own limits in the same way.
      out_.push_back(static_cast<uint8_t>(0x80 | (v >> 8)));
      out_.push_back(static_cast<uint8_t>(v & 0xFF));
    } else if (v < 0x200000) {
      out_.push_back(static_cast<uint8_t>(0xC0 | (v >> 16)));
      out_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
      out_.push_back(static_cast<uint8_t>(v & 0xFF));
    } else if (v < 0x10000000) {
      out_.push_back(static_cast<uint8_t>(0xE0 | (v >> 24)));
      out_.push_back(static_cast<uint8_t>((v >> 16) & 0xFF));
      out_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
      out_.push_back(static_cast<uint8_t>(v & 0xFF));
    } else {
      // This marker holds no bits of the value, so all 32 bits follow it: 0x10000000 becomes F0 10
      // 00 00 00.
      out_.push_back(0xF0);
      Unsigned(v, 4);
    }
  }
  // The length counts only the characters, and no terminating zero is written. "abc" gives 3 'a'
  // 'b' 'c' with a prefix and 0 0 0 3 'a' 'b' 'c' in the fixed form.
  void String(const std::string& s, bool fixed) {
    if (fixed)
      Unsigned(s.size(), 4);
    else
      Length(static_cast<uint32_t>(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Bools(const std::vector<bool>& bits) {
    uint8_t byte = 0;
    for (size_t i = 0; i < bits.size(); ++i)
      byte |= bits[i] ? (1 << i) : 0;
    out_.push_back(byte);
  }
  const std::vector<uint8_t>& bytes() const { return out_; }

 private:
  std::vector<uint8_t> out_;
};

// Each call starts with an empty stream, so the result holds just what |write| produced. The
// callable is invoked once, before this returns, so it may capture locals of the caller by
// reference.
template <typename Write>
std::vector<uint8_t> Encode(Write&& write) {
  MemoryStream stream;
  write(stream);
  return Contents(stream);
}

// ---------------------------------------------------------------------------
// Length prefixes.

struct LengthCase {
  uint32_t value;
  std::vector<uint8_t> bytes;
};

// The rows sit on both sides of each change of width: 0x7F is the last one-byte value and 0x80 the
// first two-byte one, and so on up to the largest 32-bit value. 300 adds a value inside a range.
const LengthCase kLengthCases[] = {
    {0, Bytes({0x00})},
    {0x7F, Bytes({0x7F})},
    {0x80, Bytes({0x80, 0x80})},
    {300, Bytes({0x81, 0x2C})},
    {0x3FFF, Bytes({0xBF, 0xFF})},
    {0x4000, Bytes({0xC0, 0x40, 0x00})},
    {0x1FFFFF, Bytes({0xDF, 0xFF, 0xFF})},
    {0x200000, Bytes({0xE0, 0x20, 0x00, 0x00})},
    {0x0FFFFFFF, Bytes({0xEF, 0xFF, 0xFF, 0xFF})},
    {0x10000000, Bytes({0xF0, 0x10, 0x00, 0x00, 0x00})},
    {0xFFFFFFFF, Bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF})},
};

// Runs each row through the stream form, the size query and the raw-memory form, which must agree
// on both the bytes and the width.
TEST(ByteStreamLengthTest, EncodesShortestFormAndReadsBack) {
  for (const LengthCase& c : kLengthCases) {
    SCOPED_TRACE(c.value);
    size_t width = 0;
    // The lambda sets |width| while Encode runs, so the variable has to be declared outside it and
    // is only meaningful once this statement is done.
    EXPECT_EQ(Encode([&](ByteStream& s) { width = s.WriteLength(c.value); }),
              c.bytes);
    EXPECT_EQ(width, c.bytes.size());
    EXPECT_EQ(ByteStream::LengthPrefixSize(c.value), c.bytes.size());

    ByteStream reader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(reader.ReadLength(), c.value);
    // The position shows that the reader took exactly the prefix and nothing after it.
    EXPECT_EQ(reader.Tell(), c.bytes.size());
    EXPECT_EQ(ByteStream::ReadLengthAt(c.bytes.data(), 0), c.value);

    // The longest prefix is 5 bytes and is written at offset 2, so 7 of these 8 bytes can be
    // touched. The nonzero offset shows that the raw form honours it.
    uint8_t raw[8] = {};
    EXPECT_EQ(ByteStream::WriteLengthAt(raw, 2, c.value), c.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(raw + 2, raw + 2 + c.bytes.size()), c.bytes);
  }
}

// The writer picks the shortest form, but the reader follows the marker bits alone and accepts
// padding zeros. E0 00 00 05 has no value bits in its first byte, then 0, 0 and 5, so it reads as
// 5.
TEST(ByteStreamLengthTest, NonMinimalFormsRead) {
  const std::vector<uint8_t> forms[] = {
      Bytes({0x80, 0x05}),
      Bytes({0xC0, 0x00, 0x05}),
      Bytes({0xE0, 0x00, 0x00, 0x05}),
      Bytes({0xF0, 0x00, 0x00, 0x00, 0x05}),
  };
  for (const auto& form : forms) {
    ByteStream reader(form.data(), form.size());
    EXPECT_EQ(reader.ReadLength(), 5u);
    EXPECT_EQ(reader.GetRemainingCapacity(), 0u);
  }
}

// 0xF0 is the only valid first byte from 0xF0 upwards. Five bytes are supplied so that the failure
// comes from the first byte and not from missing data. The stream form throws, whereas the raw
// form returns 0.
TEST(ByteStreamLengthTest, InvalidFirstBytesFail) {
  for (int first = 0xF1; first <= 0xFF; ++first) {
    SCOPED_TRACE(first);
    const uint8_t bytes[5] = {static_cast<uint8_t>(first), 0, 0, 0, 5};
    ByteStream reader(bytes, sizeof(bytes));
    EXPECT_BYTE_STREAM_ERROR(reader.ReadLength(), "ReadBufferError",
                             "ReadLength");
    EXPECT_EQ(ByteStream::ReadLengthAt(bytes, 0), 0u);
  }
}

// Removes the last byte of each longer prefix. The first byte still announces the full width, so
// the failure comes from fetching the remaining bytes and is reported by ReadBytes, unlike a bad
// first byte.
TEST(ByteStreamLengthTest, TruncatedPrefixFails) {
  for (const LengthCase& c : kLengthCases) {
    if (c.bytes.size() < 2)
      continue;
    SCOPED_TRACE(c.value);
    ByteStream reader(c.bytes.data(), c.bytes.size() - 1);
    EXPECT_BYTE_STREAM_ERROR(reader.ReadLength(), "ReadBytes",
                             "ReadBufferError");
  }
}

// ---------------------------------------------------------------------------
// Fixed-width values.

TEST(ByteStreamValueTest, KnownEncodings) {
  // 258 is 0x0102, so its two low bytes differ and a reversed byte order would show.
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteInt32(258); }),
            Bytes({0, 0, 1, 2}));
  EXPECT_EQ(Encode([](ByteStream& s) { s << int64_t{1}; }),
            Bytes({0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteFloat(1.0f); }),
            Bytes({0x3F, 0x80, 0, 0}));
  EXPECT_EQ(Encode([](ByteStream& s) { s << 1.0; }),
            Bytes({0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  // -2.5 is -1.25 times 2 to the power 1: sign bit 1, biased exponent 128 and fraction 0.25 give
  // the bits 0xC0200000.
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteFloat(-2.5f); }),
            Bytes({0xC0, 0x20, 0, 0}));
  EXPECT_EQ(Encode([](ByteStream& s) { s << uint16_t{0x0102}; }),
            Bytes({1, 2}));
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteUInt64(0x0102030405060708); }),
            Bytes({1, 2, 3, 4, 5, 6, 7, 8}));
  // Negative integers are written in two's complement at their own width, so -2 as 16 bits is
  // 0xFFFE.
  EXPECT_EQ(Encode([](ByteStream& s) { s << int16_t{-2}; }),
            Bytes({0xFF, 0xFE}));
  EXPECT_EQ(Encode([](ByteStream& s) { s << true << false; }), Bytes({1, 0}));
  // A char is written as one raw byte and not as a number in a wider type, the same as int8_t.
  EXPECT_EQ(Encode([](ByteStream& s) { s << 'A' << int8_t{-1}; }),
            Bytes({0x41, 0xFF}));
}

TEST(ByteStreamValueTest, AnyNonZeroByteReadsTrue) {
  const uint8_t bytes[] = {0x02, 0x00, 0x80};
  ByteStream reader(bytes, sizeof(bytes));
  EXPECT_TRUE(reader.ReadBool());
  // Starts as true so that the check for false proves that the operator stored a value.
  bool b = true;
  reader >> b;
  EXPECT_FALSE(b);
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_TRUE(ByteStream::ReadBoolAt(bytes, 0));
}

// The values are packed with no padding at offsets 0, 1, 3 and 7, each offset being the previous
// one plus the returned width. They fill 15 of the 16 bytes, and a stream over the same memory
// must read the same sequence.
TEST(ByteStreamValueTest, RawHelpersMatchStreamForms) {
  uint8_t raw[16] = {};
  EXPECT_EQ(ByteStream::WriteInt8At(raw, 0, -3), 1u);
  EXPECT_EQ(ByteStream::WriteUInt16At(raw, 1, 0xBEEF), 2u);
  EXPECT_EQ(ByteStream::WriteInt32At(raw, 3, -5), 4u);
  EXPECT_EQ(ByteStream::WriteDoubleAt(raw, 7, -0.75), 8u);
  EXPECT_EQ(ByteStream::ReadInt8At(raw, 0), -3);
  EXPECT_EQ(ByteStream::ReadUInt16At(raw, 1), 0xBEEF);
  EXPECT_EQ(ByteStream::ReadInt32At(raw, 3), -5);
  EXPECT_EQ(ByteStream::ReadDoubleAt(raw, 7), -0.75);
  EXPECT_EQ(raw[1], 0xBE);
  // -5 is 0xFFFFFFFB and occupies offsets 3 to 6, so its lowest byte lands here.
  EXPECT_EQ(raw[6], 0xFB);

  ByteStream reader(raw, sizeof(raw));
  EXPECT_EQ(reader.ReadInt8(), -3);
  EXPECT_EQ(reader.ReadUInt16(), 0xBEEF);
  EXPECT_EQ(reader.ReadInt32(), -5);
  EXPECT_EQ(reader.ReadDouble(), -0.75);
}

// An int32 needs four bytes and three are present. The read throws, yet the position has moved
// over those three, so a caller that wants to retry must seek back first.
TEST(ByteStreamValueTest, ShortReadThrowsAndConsumesWhatWasThere) {
  const uint8_t bytes[] = {1, 2, 3};
  ByteStream reader(bytes, sizeof(bytes));
  EXPECT_BYTE_STREAM_ERROR(reader.ReadInt32(), "ReadBytes", "ReadBufferError");
  EXPECT_EQ(reader.Tell(), 3u);
  // The stream stays usable.
  reader.Seek(1);
  EXPECT_EQ(reader.ReadUInt16(), 0x0203);
}

TEST(ByteStreamValueTest, ReadOnlyStreamRefusesWritesButSkips) {
  uint8_t bytes[] = {9, 9, 9, 9};
  // The cast to const void* selects the read-only constructor although the array itself is
  // writable.
  ByteStream reader(static_cast<const void*>(bytes), sizeof(bytes));
  EXPECT_BYTE_STREAM_ERROR(reader.WriteInt16(1), "WriteBytes",
                           "WriteBufferError");
  // The refused write did not move the position: skipping 3 from 0 gives exactly 3 below. Skipping
  // needs no write access.
  reader.Skip(3);
  EXPECT_EQ(reader.Tell(), 3u);
  EXPECT_EQ(reader.ReadUInt8(), 9);
  EXPECT_EQ(Bytes({9, 9, 9, 9}), std::vector<uint8_t>(bytes, bytes + 4));
}

// After the first value two bytes of room are left, so the second one stores only its first two
// bytes before the exception. For 5 these are zeros, the same as the initial content, so it is the
// position of 6 that shows the partial write.
TEST(ByteStreamValueTest, FixedStreamFullThrowsOnWrite) {
  uint8_t block[6] = {};
  ByteStream writer(block, sizeof(block), false);
  writer.WriteInt32(0x01020304);
  EXPECT_BYTE_STREAM_ERROR(writer.WriteInt32(5), "WriteBytes",
                           "WriteBufferError");
  // The part that fitted was written.
  EXPECT_EQ(writer.Tell(), 6u);
  EXPECT_EQ(Bytes({1, 2, 3, 4, 0, 0}), std::vector<uint8_t>(block, block + 6));
}

// ---------------------------------------------------------------------------
// Packed booleans.

TEST(ByteStreamBoolsTest, PacksBitZeroFirst) {
  // The first argument goes to bit 0 and the eighth to bit 7, so this gives 0x01 | 0x80.
  EXPECT_EQ(Encode([](ByteStream& s) {
              s.WriteBools(true, false, false, false, false, false, false,
                           true);
            }),
            Bytes({0x81}));
  // With fewer than eight arguments the value still takes a whole byte and the unused high bits
  // are zero: bits 1 and 2 give 0x06.
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteBools(false, true, true); }),
            Bytes({0x06}));

  // Reading three values ignores the other five bits, which are all set here, and consumes the
  // whole byte.
  const uint8_t ff[] = {0xFF};
  ByteStream reader(ff, 1);
  bool a = false, b = false, c = false;
  reader.ReadBools(a, b, c);
  EXPECT_TRUE(a && b && c);
  EXPECT_EQ(reader.Tell(), 1u);

  // Taken from the lowest bit upwards, 0xA5 yields 1, 0, 1, 0, 0, 1, 0, 1, which is the order of
  // |expected|.
  const uint8_t mixed[] = {0xA5};  // 1010 0101
  ByteStream reader8(mixed, 1);
  bool o[8];
  reader8.ReadBools(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
  const bool expected[8] = {true, false, true, false, false, true, false, true};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(o[i], expected[i]) << i;
}

// ---------------------------------------------------------------------------
// Strings.

TEST(ByteStreamStringTest, KnownEncodings) {
  // An empty string is not omitted: its length is still written, one byte in the prefix form and
  // four in the fixed form.
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteString("", false); }),
            Bytes({0}));
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteString("", true); }),
            Bytes({0, 0, 0, 0}));
  // Without the second argument the string takes the prefix form.
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteString("abc"); }),
            Bytes({3, 'a', 'b', 'c'}));
  EXPECT_EQ(Encode([](ByteStream& s) { s.WriteString("abc", true); }),
            Bytes({0, 0, 0, 3, 'a', 'b', 'c'}));

  const auto bytes = Bytes({3, 'a', 'b', 'c'});
  ByteStream reader(bytes.data(), bytes.size());
  std::string out;
  // The result is the string length plus one, here 3 + 1.
  EXPECT_EQ(reader.ReadString(out, false), 4u);
  EXPECT_EQ(out, "abc");
}

TEST(ByteStreamStringTest, EmbeddedZerosAndLongStringsRoundTrip) {
  // The explicit length of 4 is needed because the constructor from a plain literal would stop at
  // the first zero.
  const std::string zeros("a\0b\0", 4);
  const std::string long_text(300, 'x');
  MemoryStream stream;
  stream.WriteString(zeros);
  stream.WriteString(long_text, true);
  stream.WriteString(long_text);
  // 4 characters with a one-byte prefix take 5, 300 with a fixed length take 304, and 300 with a
  // two-byte prefix take 302, since 300 is above 0x7F.
  EXPECT_EQ(stream.size(), 5u + 304u + 302u);
  EXPECT_EQ(ByteStream::EncodedStringSize(zeros, false), 5u);
  EXPECT_EQ(ByteStream::EncodedStringSize(long_text, true), 304u);
  EXPECT_EQ(ByteStream::EncodedStringSize(long_text, false), 302u);

  stream.Seek(0);
  std::string a, b, c;
  // The bytes do not say which form was used, so each read must pass the same flag as the matching
  // write.
  stream.ReadString(a);
  stream.ReadString(b, true);
  stream.ReadString(c);
  EXPECT_EQ(a, zeros);
  EXPECT_EQ(b, long_text);
  EXPECT_EQ(c, long_text);
}

// A declared length larger than the remaining data must throw before the output string is changed,
// so a caller keeps its old value on failure.
TEST(ByteStreamStringTest, LengthBeyondDataFailsWithoutTouchingOutput) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool fixed;
  };
  // The largest lengths guard the bounds check against wrapping: in 32 bits, position 4 plus
  // 0xFFFFFFFF is 3, which would look as if it were in range. The last row fails earlier, while
  // reading the length itself.
  const Case cases[] = {
      {"prefix one short", Bytes({4, 'a', 'b', 'c'}), false},
      {"prefix huge", Bytes({0xEF, 0xFF, 0xFF, 0xFF, 'a'}), false},
      {"prefix max", Bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF}), false},
      {"fixed huge", Bytes({0x7F, 0xFF, 0xFF, 0xFF, 'a', 'b'}), true},
      {"fixed max", Bytes({0xFF, 0xFF, 0xFF, 0xFF}), true},
      {"fixed truncated word", Bytes({0, 0, 1}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteStream reader(c.bytes.data(), c.bytes.size());
    std::string out = "unchanged";
    EXPECT_BYTE_STREAM_ERROR(reader.ReadString(out, c.fixed), "ReadBytes",
                             "ReadBufferError");
    EXPECT_EQ(out, "unchanged");
  }
}

// ---------------------------------------------------------------------------
// Stream objects.

// Writes |count| bytes of |fill| and reads |read| bytes back.
class BlobObject : public StreamObject {
 public:
  BlobObject(size_t count, uint8_t fill) : count_(count), fill_(fill) {}
  // What this consumes is set by set_read and set_skip and has nothing to do with |count_|, so a
  // test can make the object take less or more than its frame holds. The counter goes up last, so
  // it counts only reads that finished without an exception.
  void Read(ByteStream& stream) override {
    got_.resize(read_);
    stream.ReadBytes(got_.data(), read_);
    if (skip_)
      stream.Skip(skip_);
    ++reads_;
  }
  void Write(ByteStream& stream) const override {
    std::vector<uint8_t> bytes(count_, fill_);
    stream.WriteBytes(bytes.data(), bytes.size());
  }
  void set_read(size_t n) { read_ = n; }
  void set_skip(size_t n) { skip_ = n; }
  const std::vector<uint8_t>& got() const { return got_; }
  int reads() const { return reads_; }

 private:
  size_t count_;
  uint8_t fill_;
  // Both stay 0 unless a test sets them, in which case Read consumes nothing.
  size_t read_ = 0;
  size_t skip_ = 0;
  std::vector<uint8_t> got_;
  int reads_ = 0;
};

// Read and Write must keep the same field order, because the eight bytes carry no names. The first
// four are |a| and the last four |b|.
class TwoInts : public StreamObject {
 public:
  void Read(ByteStream& stream) override { stream >> a >> b; }
  void Write(ByteStream& stream) const override { stream << a << b; }
  int32_t a = 0;
  int32_t b = 0;
};

// The frame starts with a four-byte length that includes those four bytes, so 6 bytes of payload
// give 4 + 6 = 0x0A. The single bytes around it show that the frame neither overwrites its
// neighbours nor leaves a gap.
TEST(ByteStreamObjectTest, FramedObjectCountsItsOwnLength) {
  BlobObject blob(6, 0xAB);
  MemoryStream stream;
  stream.WriteUInt8(0x11);
  stream.WriteFramedObject(blob);
  stream.WriteUInt8(0x22);
  EXPECT_EQ(Contents(stream), Bytes({0x11, 0, 0, 0, 0x0A, 0xAB, 0xAB, 0xAB,
                                     0xAB, 0xAB, 0xAB, 0x22}));
}

// The first frame covers offsets 0 to 9, 0x77 is at 10, a frame of length 4 covers 11 to 14, and
// 0x66 is at 15. The payload is 6 bytes, so the object reads nothing, a part, all of it, or asks
// for two too many, and the position must end at 10 each time.
TEST(ByteStreamObjectTest, FramedReadLandsOnDeclaredEnd) {
  const auto bytes =
      Bytes({0, 0, 0, 0x0A, 1, 2, 3, 4, 5, 6, 0x77, 0, 0, 0, 4, 0x66});
  for (size_t read : {0u, 3u, 6u, 8u}) {
    SCOPED_TRACE(read);
    ByteStream reader(bytes.data(), bytes.size());
    BlobObject blob(0, 0);
    blob.set_read(read);
    reader.ReadFramedObject(blob);
    // Whatever the object consumed, the next value is the one after it.
    EXPECT_EQ(reader.Tell(), 10u);
    EXPECT_EQ(reader.ReadUInt8(), 0x77);
    EXPECT_EQ(blob.got().size(), read);
    // An empty frame (its length alone) is fine too.
    BlobObject empty(0, 0);
    reader.ReadFramedObject(empty);
    EXPECT_EQ(reader.ReadUInt8(), 0x66);
  }
}

// The frame length of 6 leaves two bytes of payload, at offsets 4 and 5. Skipping 3 from 4 gives
// 7, which is inside the array of 10 but beyond the frame end at 6, so the skip must fail.
TEST(ByteStreamObjectTest, SkipInsideFrameCannotPassTheRecord) {
  const auto bytes = Bytes({0, 0, 0, 6, 1, 2, 3, 4, 5, 6});
  ByteStream reader(bytes.data(), bytes.size());
  BlobObject blob(0, 0);
  blob.set_skip(3);
  EXPECT_BYTE_STREAM_ERROR(reader.ReadFramedObject(blob), "Skip",
                           "BufferOverError newpos=7, oldpos=4");
  // The narrowed capacity was given back.
  EXPECT_EQ(reader.capacity(), bytes.size());
  // Reading four bytes from the old frame end to the end of the array proves that the whole array
  // can be reached again after the exception.
  reader.Seek(6);
  EXPECT_EQ(reader.ReadUInt32(), 0x03040506u);
}

// A frame length counts its own four bytes, so anything below 4 is impossible and is reported with
// its value. A length beyond the data is reported as a failed read instead: 7 is one more than the
// 6 bytes present.
TEST(ByteStreamObjectTest, BadFrameLengthsFailBeforeTheObjectReads) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* operation;
    const char* detail;
  };
  const Case cases[] = {
      {"zero", Bytes({0, 0, 0, 0, 1, 2}), "ReadFramedObject",
       "BufferOverError length=0"},
      {"three", Bytes({0, 0, 0, 3, 1, 2}), "ReadFramedObject",
       "BufferOverError length=3"},
      {"one beyond", Bytes({0, 0, 0, 7, 1, 2}), "ReadBytes", "ReadBufferError"},
      {"huge", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 2}), "ReadBytes",
       "ReadBufferError"},
      {"truncated length", Bytes({0, 0, 0}), "ReadBytes", "ReadBufferError"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A writable growable stream must not be extended by a lying frame.
    MemoryStream stream(c.bytes.data(), c.bytes.size(), false);
    const uint32_t capacity = stream.capacity();
    BlobObject blob(0, 0);
    EXPECT_BYTE_STREAM_ERROR(stream.ReadFramedObject(blob), c.operation,
                             c.detail);
    // The object must not have been called at all, so its state cannot be half changed by a bad
    // frame.
    EXPECT_EQ(blob.reads(), 0);
    EXPECT_EQ(stream.capacity(), capacity);
    EXPECT_EQ(stream.size(), c.bytes.size());
  }
}

TEST(ByteStreamObjectTest, ObjectOperatorsAndRawObjectHelpers) {
  TwoInts in;
  in.a = 7;
  in.b = -1;
  uint8_t raw[12] = {};
  // The object fills offsets 2 to 9 of the 12 bytes, and the result is the number of bytes
  // written, not the end offset.
  EXPECT_EQ(ByteStream::WriteObjectAt(raw, 2, in), 8u);
  EXPECT_EQ(std::vector<uint8_t>(raw + 2, raw + 10),
            Bytes({0, 0, 0, 7, 0xFF, 0xFF, 0xFF, 0xFF}));
  TwoInts out;
  ByteStream::ReadObjectAt(raw, 2, out);
  EXPECT_EQ(out.a, 7);
  EXPECT_EQ(out.b, -1);

  MemoryStream stream;
  stream << in;
  stream.Seek(0);
  TwoInts again;
  stream >> again;
  // |b| is the second field, so it is only right if |a| was read first and took exactly four
  // bytes.
  EXPECT_EQ(again.b, -1);
}

// ---------------------------------------------------------------------------
// Positions.

TEST(ByteStreamPositionTest, SkipPastFixedCapacityThrows) {
  uint8_t block[8] = {};
  ByteStream writer(block, sizeof(block), false);
  writer.Seek(2);
  EXPECT_BYTE_STREAM_ERROR(writer.Skip(10), "Skip",
                           "BufferOverError newpos=12, oldpos=2");
  EXPECT_EQ(writer.position(), 8u);
  EXPECT_EQ(writer.size(), 8u);
}

TEST(ByteStreamPositionTest, SetPositionAndSeek) {
  uint8_t block[8] = {};
  ByteStream stream(block, sizeof(block), false);
  // The position just behind the last byte is valid. One further throws, and a failed SetPosition
  // leaves the position where it was.
  EXPECT_TRUE(stream.SetPosition(8));
  EXPECT_BYTE_STREAM_ERROR(stream.SetPosition(9), "SetPosition",
                           "BufferOverError pos=9, length=8");
  EXPECT_EQ(stream.Tell(), 8u);
  // Seek returns the position before the move, so seeking to 3 also gives 8.
  EXPECT_EQ(stream.Seek(8), 8u);
  EXPECT_EQ(stream.Seek(3), 8u);
  EXPECT_EQ(stream.Tell(), 3u);
  // Unlike SetPosition, a failed Seek moves to the end: the position was 3, and the remaining
  // capacity checked below is 0.
  EXPECT_BYTE_STREAM_ERROR(stream.Seek(20), "Seek",
                           "BufferOverError newpos=20, oldpos=3");
  stream.Skip(0);
  EXPECT_EQ(stream.GetRemainingCapacity(), 0u);
  // The odd start value shows that GetAvailable really stored the 0.
  size_t available = 99;
  EXPECT_TRUE(stream.GetAvailable(&available));
  EXPECT_EQ(available, 0u);
}

// A stream without memory counts as open. The plain Read and Write report the end through their
// result code, while the typed calls turn the same condition into an exception.
TEST(ByteStreamPositionTest, EmptyStreamHasNothing) {
  ByteStream empty;
  EXPECT_EQ(empty.GetState(), SS_OPEN);
  EXPECT_EQ(empty.Tell(), 0u);
  EXPECT_EQ(empty.Read(nullptr, 4, nullptr, nullptr), SR_EOS);
  EXPECT_EQ(empty.Write("x", 1, nullptr, nullptr), SR_EOS);
  EXPECT_BYTE_STREAM_ERROR(empty.ReadUInt8(), "ReadBytes", "ReadBufferError");
  // A request for no space is met trivially, but there is nothing that could grow by even one
  // byte.
  EXPECT_TRUE(empty.ReserveSize(0));
  EXPECT_FALSE(empty.ReserveSize(1));
  // Zero-length transfers do nothing, even without memory.
  empty.ReadBytes(nullptr, 0);
  empty.WriteBytes(nullptr, 0);
}

// ---------------------------------------------------------------------------
// Exceptions.

TEST(ByteStreamExceptionTest, ToStringJoinsTheNonEmptyParts) {
  struct Case {
    ByteStream::Exception e;
    const char* text;
  };
  const Case cases[] = {
      {ByteStream::Exception(), "ByteStreamExcept: "},
      {ByteStream::Exception(5, nullptr), "ByteStreamExcept: 5"},
      {ByteStream::Exception(0, "Op"), "ByteStreamExcept: Op"},
      {ByteStream::Exception(-3, "Op"), "ByteStreamExcept: Op: -3"},
      {ByteStream::Exception("ReadBytes", "ReadBufferError"),
       "ByteStreamExcept: ReadBytes: ReadBufferError"},
      {ByteStream::Exception(7, "", "n=%d", 4), "ByteStreamExcept: n=4: 7"},
      {ByteStream::Exception(7, "Op", "%s", "detail"),
       "ByteStreamExcept: Op: detail: 7"},
      {ByteStream::Exception("", "%s", "only"), "ByteStreamExcept: only"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.e.ToString(), c.text);

  // The detail must come back whole, so formatting into a small fixed buffer that cuts long text
  // would fail here.
  const std::string long_detail(1000, 'd');
  ByteStream::Exception big("Op", "%s", long_detail.c_str());
  EXPECT_EQ(big.detail(), long_detail);
}

// With an invalid first byte the operation part is "ReadBufferError" and the detail is
// "ReadLength", so the text shows them in that order.
TEST(ByteStreamExceptionTest, LengthPrefixErrorText) {
  const uint8_t bad[] = {0xF1};
  ByteStream reader(bad, 1);
  auto caught = test::CatchByteStreamError([&] { reader.ReadLength(); });
  // The check has to stop the test, because the next statement dereferences the result.
  ASSERT_TRUE(caught);
  EXPECT_EQ(caught->ToString(),
            "ByteStreamExcept: ReadBufferError: ReadLength");
}

// ---------------------------------------------------------------------------
// Random typed values against the reference encoder.

using StreamValue = std::variant<bool,
                                 char,
                                 int8_t,
                                 uint8_t,
                                 int16_t,
                                 uint16_t,
                                 int32_t,
                                 uint32_t,
                                 int64_t,
                                 uint64_t,
                                 float,
                                 double,
                                 std::string>;

// |form| is looked at only for strings and uint32_t. It must travel with the value, since the
// encoded bytes do not record which form was chosen.
struct Item {
  StreamValue value;
  int form;  // for strings: 0 prefix, 1 fixed; for uint32: 2 = length prefix
};

// bool, float and double need branches of their own because std::make_unsigned_t does not accept
// them. The remaining types all go through the last branch.
void EncodeReference(ReferenceEncoder& ref, const Item& item) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          ref.String(v, item.form == 1);
        } else if constexpr (std::is_same_v<T, bool>) {
          ref.Bool(v);
        } else if constexpr (std::is_same_v<T, float>) {
          ref.Float(v);
        } else if constexpr (std::is_same_v<T, double>) {
          ref.Double(v);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
          if (item.form == 2)
            ref.Length(v);
          else
            ref.Unsigned(v, 4);
        } else {
          using U = std::make_unsigned_t<T>;
          // The cast to the unsigned type of the same width comes first, so widening to 64 bits
          // adds zeros: an int16_t of -2 becomes 0xFFFE and then FF FE.
          ref.Unsigned(static_cast<U>(v), sizeof(T));
        }
      },
      item.value);
}

// Feeds the same item to the code under test. The casts to void give both arms of the conditional
// one type, as WriteLength returns a size and the operator does not.
void EncodeStream(ByteStream& s, const Item& item) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
          s.WriteString(v, item.form == 1);
        else if constexpr (std::is_same_v<T, uint32_t>)
          item.form == 2 ? void(s.WriteLength(v)) : void(s << v);
        else
          s << v;
      },
      item.value);
}

// Reads one value of the type held by |item| and leaves the stream at the next one, so a single
// wrong width makes the later items fail too.
void CheckDecoded(ByteStream& s, const Item& item) {
  std::visit(
      [&](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          std::string out;
          // The result is the character count plus one in both forms and is not the number of
          // bytes consumed: a 200-character string with a two-byte prefix takes 202 bytes but
          // returns 201.
          EXPECT_EQ(s.ReadString(out, item.form == 1), v.size() + 1);
          EXPECT_EQ(out, v);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
          EXPECT_EQ(item.form == 2 ? s.ReadLength() : s.ReadUInt32(), v);
        } else if constexpr (std::is_floating_point_v<T>) {
          // Random bit patterns include NaN, which compares unequal to itself, so it needs its own
          // check.
          T out;
          s >> out;
          if (std::isnan(v))
            EXPECT_TRUE(std::isnan(out));
          else
            EXPECT_EQ(out, v);
        } else {
          T out;
          s >> out;
          EXPECT_EQ(out, v);
        }
      },
      item.value);
}

// Draws one value of a random type. The explicit casts choose the variant alternative, which
// matters for char, int8_t and uint8_t: they are three distinct types of the same size.
Item RandomItem(std::mt19937_64& rng) {
  const uint64_t bits = rng();
  // Lengths spread over every prefix width.
  const uint32_t length = static_cast<uint32_t>(bits >> (rng() % 32));
  switch (rng() % 14) {
    case 0:
      return {bool(bits & 1), 0};
    case 1:
      return {static_cast<char>(bits), 0};
    case 2:
      return {static_cast<int8_t>(bits), 0};
    case 3:
      return {static_cast<uint8_t>(bits), 0};
    case 4:
      return {static_cast<int16_t>(bits), 0};
    case 5:
      return {static_cast<uint16_t>(bits), 0};
    case 6:
      return {static_cast<int32_t>(bits), 0};
    case 7:
      return {static_cast<uint32_t>(bits), 0};
    case 8:
      return {static_cast<int64_t>(bits), 0};
    case 9:
      return {static_cast<uint64_t>(bits), 0};
    case 10:
      // Reinterprets the bits and does not convert the number, so infinities, NaNs, subnormals and
      // negative zero can all turn up.
      return {std::bit_cast<float>(static_cast<uint32_t>(bits)), 0};
    case 11:
      return {std::bit_cast<double>(bits), 0};
    case 12:
      // Holds the same alternative as case 7, uint32_t. Only form 2 sends it through the length
      // prefix instead of four plain bytes.
      return {length, 2};
    default: {
      // Reached only for 13. Lengths run from 0 to 299 and so cross from one-byte to two-byte
      // prefixes at 128, and the characters may be any byte, zero included.
      std::string s(rng() % 300, '\0');
      for (char& c : s)
        c = static_cast<char>(rng());
      return {s, static_cast<int>(rng() % 2)};
    }
  }
}

TEST(ByteStreamRoundTripTest, RandomValuesMatchReferenceEncoding) {
  // The fixed seed produces the same 10,000 items, 50 rounds of 200, on each run with a given
  // library, so a failing round can be repeated.
  std::mt19937_64 rng(20180501);
  for (int round = 0; round < 50; ++round) {
    std::vector<Item> items;
    for (int i = 0; i < 200; ++i)
      items.push_back(RandomItem(rng));

    ReferenceEncoder ref;
    MemoryStream stream;
    for (const Item& item : items) {
      EncodeReference(ref, item);
      EncodeStream(stream, item);
    }
    // Stops the test on a mismatch, since decoding the items would then only add follow-up
    // failures.
    ASSERT_EQ(Contents(stream), ref.bytes()) << "round " << round;

    // The reader runs on the reference bytes and not on the stream's own output, so decoding is
    // also tested against the separate encoder.
    ByteStream reader(ref.bytes().data(), ref.bytes().size());
    for (const Item& item : items)
      CheckDecoded(reader, item);
    EXPECT_EQ(reader.GetRemainingCapacity(), 0u);
  }
}

}  // namespace
}  // namespace base
