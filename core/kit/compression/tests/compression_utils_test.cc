/*
 * Checks the gzip functions against zlib itself in both directions: output of GzipCompress goes
 * through ZlibInflate, and files from ZlibGzipFile go through GzipUncompress, so a mistake shared
 * by the compressor and the decompressor can't cancel out. Inputs come from Compressible and
 * Noise, which give the same bytes on every run. Further tests cover output limits, fixed-size
 * buffers, damaged input and the size trailer. Several start the output as "untouched" to show
 * that a failed call leaves it alone.
 */
#include "compression/compression_utils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace compression {
namespace {

// Text-like data that compresses well, and bytes that don't.
std::string Compressible(size_t size) {
  std::string out;
  // Each piece carries the current length modulo 977, so the text is repetitive without being one
  // repeated string. The last piece may overshoot, and the resize below cuts it to the exact size.
  while (out.size() < size)
    out += "conference message body " + std::to_string(out.size() % 977) + ";";
  out.resize(size);
  return out;
}

std::string Noise(size_t size) {
  std::string out(size, '\0');
  uint32_t x = 0x12345678;
  for (char& c : out) {
    // A linear congruential step that relies on uint32_t wrapping. The top byte is used because
    // the low bits of such a generator repeat after short periods and would compress.
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return out;
}

// zlib's own gzip reader, independent of the code under test.
bool ZlibInflate(const std::string& gz, std::string* out) {
  z_stream s;
  memset(&s, 0, sizeof(s));
  if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
    return false;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  s.avail_in = static_cast<uInt>(gz.size());
  out->clear();
  int ret;
  do {
    char buf[4096];
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof(buf);
    ret = inflate(&s, Z_NO_FLUSH);
    // Appended before `ret` is looked at, since the call that returns Z_STREAM_END can also
    // deliver bytes. Truncated data ends the loop too: with no input left, inflate returns
    // Z_BUF_ERROR, and the function gives false.
    out->append(buf, sizeof(buf) - s.avail_out);
  } while (ret == Z_OK);
  inflateEnd(&s);
  return ret == Z_STREAM_END;
}

// A gzip file written by zlib's gz* interface, read back as bytes.
std::string ZlibGzipFile(const std::string& data, const char* mode) {
  char path[] = "/tmp/brv_gzip_test_XXXXXX";
  // mkstemp creates the file to reserve a unique name. Its descriptor is closed at once because
  // gzopen opens the path by itself.
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  gzFile file = gzopen(path, mode);
  EXPECT_TRUE(file);
  EXPECT_EQ(static_cast<int>(data.size()),
            gzwrite(file, data.data(), static_cast<unsigned>(data.size())));
  // gzclose flushes what is pending and writes the trailer, so the file is complete only after
  // this and must not be read earlier.
  EXPECT_EQ(Z_OK, gzclose(file));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)),
                    std::istreambuf_iterator<char>());
  unlink(path);
  return bytes;
}

TEST(CompressionUtilsTest, OurGzipInflatesWithZlib) {
  // The empty string must still give a full member, and the two large inputs need many rounds of
  // ZlibInflate's 4096-byte buffer.
  for (const std::string& input :
       {std::string(), std::string("a"), Compressible(100000), Noise(70000)}) {
    SCOPED_TRACE(input.size());
    std::string gz;
    ASSERT_TRUE(GzipCompress(input, &gz));
    std::string inflated;
    ASSERT_TRUE(ZlibInflate(gz, &inflated));
    EXPECT_EQ(input, inflated);
    EXPECT_EQ(static_cast<uint32_t>(input.size()), GetUncompressedSize(gz));
  }
}

TEST(CompressionUtilsTest, HeaderIsEmpty) {
  std::string gz;
  ASSERT_TRUE(GzipCompress("hello", &gz));
  // 18 is the 10-byte header plus the 8-byte trailer (CRC and length). Being an ASSERT, it also
  // guards the indexing below.
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ('\x1f', gz[0]);
  EXPECT_EQ('\x8b', gz[1]);
  EXPECT_EQ(8, gz[2]);  // deflate
  EXPECT_EQ(0, gz[3]);  // no name, comment, extra, crc
  EXPECT_EQ(std::string(4, '\0'), gz.substr(4, 4));  // time 0
}

TEST(CompressionUtilsTest, ZlibGzipUncompressesWithOurs) {
  for (const char* mode : {"wb", "wb9", "wb1"}) {
    for (const std::string& input : {Compressible(50000), Noise(3000)}) {
      SCOPED_TRACE(mode);
      const std::string gz = ZlibGzipFile(input, mode);
      std::string out;
      // The limit is the exact size, so this also shows that output which just reaches the limit
      // is accepted.
      ASSERT_TRUE(GzipUncompress(gz, &out, input.size()));
      EXPECT_EQ(input, out);
    }
  }
}

TEST(CompressionUtilsTest, OutputLimit) {
  const std::string input = Compressible(10000);
  std::string gz;
  ASSERT_TRUE(GzipCompress(input, &gz));
  struct Case {
    size_t limit;
    bool ok;
  };
  // With size - 1 = 9999 the buffer may grow to 10000 bytes, all 10000 come out, and the count
  // over the limit fails the call. SIZE_MAX covers the limit to which one can't be added without
  // wrapping to 0.
  const Case cases[] = {
      {input.size(), true}, {input.size() + 1, true}, {input.size() - 1, false},
      {0, false},           {SIZE_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    std::string out = "untouched";
    EXPECT_EQ(c.ok, GzipUncompress(gz, &out, c.limit));
    EXPECT_EQ(c.ok ? input : "untouched", out);
  }
  std::string empty_gz, out;
  ASSERT_TRUE(GzipCompress("", &empty_gz));
  // Limit 0 still accepts an empty member: inflation reaches the end having produced 0 bytes,
  // which is not over the limit.
  EXPECT_TRUE(GzipUncompress(empty_gz, &out, 0));
  EXPECT_EQ("", out);
}

// Into a buffer sized by the caller: the member must end within it, exactly
// at its size or before; the bytes written are told either way.
TEST(CompressionUtilsTest, UncompressIntoTheStatedRoom) {
  const std::string input = Compressible(70000);
  std::string gz;
  ASSERT_TRUE(GzipCompress(input, &gz));
  std::string corrupt = gz;
  // XOR with a non-zero value is sure to change the byte.
  corrupt[gz.size() / 2] ^= 0x55;
  std::string empty_gz;
  ASSERT_TRUE(GzipCompress("", &empty_gz));
  struct Case {
    const char* name;
    const std::string* data;
    size_t room;
    bool ok;
    // One byte short fills all 69999 bytes, then the next byte lands in the spare one and fails
    // the call, so 69999 is reported. With no room the first byte already goes to the spare, which
    // leaves 0.
    size_t produced;
  } const kCases[] = {
      {"exactly the room", &gz, input.size(), true, input.size()},
      {"room to spare", &gz, input.size() + 10, true, input.size()},
      {"one byte short", &gz, input.size() - 1, false, input.size() - 1},
      {"no room", &gz, 0, false, 0},
      {"empty member, no room", &empty_gz, 0, true, 0},
      {"truncated", nullptr, input.size(), false, 0},
      {"corrupt", &corrupt, input.size(), false, 0},
  };
  // Dropping 5 bytes leaves 3 of the 8 trailer bytes. The table above is built before this string
  // exists, so its row holds nullptr and the loop substitutes it.
  const std::string truncated = gz.substr(0, gz.size() - 5);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string& data = c.data ? *c.data : truncated;
    std::string out(c.room, 'u');
    size_t produced = 12345;
    EXPECT_EQ(c.ok,
              GzipUncompressInto(data, reinterpret_cast<uint8_t*>(out.data()),
                                 c.room, &produced));
    // For truncated and corrupt data the count depends on how far inflation got, so those rows are
    // held only to the bound that follows.
    if (c.ok || c.data == &gz) {
      EXPECT_EQ(produced, c.produced);
    }
    EXPECT_LE(produced, c.room);
    if (c.ok) {
      EXPECT_EQ(out.substr(0, produced), input.substr(0, produced));
    }
  }
}

TEST(CompressionUtilsTest, LimitHoldsWhateverTheTrailerClaims) {
  // 64 MiB of zeros squeezed into ~64 KiB, with a trailer that lies small.
  const std::string bomb_input(64 << 20, '\0');
  std::string gz;
  ASSERT_TRUE(GzipCompress(bomb_input, &gz));
  ASSERT_LT(gz.size(), 200000u);
  std::string lying = gz;
  // The length is little-endian: clearing all four bytes and setting the lowest to 16 makes the
  // trailer claim 16 bytes.
  memset(&lying[lying.size() - 4], 0, 4);
  lying[lying.size() - 4] = 16;
  EXPECT_EQ(16u, GetUncompressedSize(lying));
  std::string out = "untouched";
  // Both calls stop once 1 MiB + 1 bytes are out, long before the trailer is reached, so the true
  // and the false claim end alike.
  EXPECT_FALSE(GzipUncompress(gz, &out, 1 << 20));
  EXPECT_FALSE(GzipUncompress(lying, &out, 1 << 20));
  EXPECT_EQ("untouched", out);
}

TEST(CompressionUtilsTest, TruncatedCorruptAndTrailingInputFails) {
  const std::string input = Compressible(5000);
  std::string gz;
  ASSERT_TRUE(GzipCompress(input, &gz));
  const size_t limit = 1 << 20;

  std::string out = "untouched";
  // The cuts fall at chosen borders: no input, inside the header (1 and 9), just after its 10
  // bytes, inside the deflate data, before the whole trailer, and one byte short of the end.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{9}, size_t{10}, gz.size() / 2,
                     gz.size() - 8, gz.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(GzipUncompress(gz.substr(0, cut), &out, limit));
  }
  struct Flip {
    size_t offset;
    const char* what;
  };
  // Offsets from the end follow the trailer layout: the CRC starts 8 bytes before the end and the
  // length 4, so size - 2 hits the length's third byte.
  const Flip flips[] = {
      {0, "magic"},
      {2, "method"},
      {gz.size() / 2, "deflate data"},
      {gz.size() - 8, "crc"},
      {gz.size() - 2, "length"},
  };
  for (const Flip& f : flips) {
    SCOPED_TRACE(f.what);
    std::string bad = gz;
    bad[f.offset] = static_cast<char>(bad[f.offset] ^ 0x55);
    EXPECT_FALSE(GzipUncompress(bad, &out, limit));
  }
  EXPECT_FALSE(GzipUncompress(gz + "x", &out, limit));
  // A second valid member counts as trailing data, although gzip files may hold several in a row.
  EXPECT_FALSE(GzipUncompress(gz + gz, &out, limit));
  EXPECT_FALSE(GzipUncompress(Noise(1000), &out, limit));
  EXPECT_EQ("untouched", out);
  EXPECT_FALSE(GzipUncompress(gz, nullptr, limit));
}

TEST(CompressionUtilsTest, UncompressedSizeReadsTheTrailer) {
  EXPECT_EQ(0u, GetUncompressedSize(""));
  EXPECT_EQ(0u, GetUncompressedSize("abc"));
  EXPECT_EQ(0x04030201u, GetUncompressedSize("\x01\x02\x03\x04"));
  // The leading "zz" shows that only the last four bytes count. Bytes above 0x7f would spoil the
  // result through sign extension if they were read as signed char.
  EXPECT_EQ(0xfffefdfcu, GetUncompressedSize("zz\xfc\xfd\xfe\xff"));
}

}  // namespace
}  // namespace compression
