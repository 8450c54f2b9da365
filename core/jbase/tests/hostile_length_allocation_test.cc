// Parsing hostile input must never allocate what a length or size field
// claims before the bytes that could fill it are there. This program replaces
// the global allocation functions to record the largest request made while a
// parse runs.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "core/jbase/png_codec.h"
#include "core/jbase/tests/byte_stream_expect.h"
#include "core/jbase/tests/support/png_test_bytes.h"
#include "gtest/gtest.h"

namespace {

std::atomic<size_t> g_largest{0};

void Record(size_t n) {
  size_t seen = g_largest.load();
  while (n > seen && !g_largest.compare_exchange_weak(seen, n)) {
  }
}

}  // namespace

void* operator new(size_t n) {
  Record(n);
  if (void* p = std::malloc(n ? n : 1))
    return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  return ::operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  Record(n);
  return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& tag) noexcept {
  return ::operator new(n, tag);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}

namespace base {
namespace {

using test::Bytes;

// A byte stream that cannot tell how much remains, as a stream over a pipe.
class UnsizedStream : public ByteStream {
 public:
  UnsizedStream(const void* data, size_t n) : ByteStream(data, n) {}
  bool GetAvailable(size_t*) const override { return false; }
};

constexpr size_t kLimit = 128 * 1024;

TEST(ByteStreamAllocationTest, LyingStringLengthAllocatesNothingLarge) {
  const std::vector<uint8_t> inputs[] = {
      Bytes({0xEF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}),
      Bytes({0xF0, 0x7F, 0xFF, 0xFF, 0xFF, 'a'}),
      Bytes({0xDF, 0xFF, 0xFF}),
  };
  for (const auto& input : inputs) {
    for (bool sized : {true, false}) {
      SCOPED_TRACE(sized);
      ByteStream plain(input.data(), input.size());
      UnsizedStream unsized(input.data(), input.size());
      ByteStream& reader = sized ? plain : static_cast<ByteStream&>(unsized);
      std::string out;
      g_largest = 0;
      EXPECT_BYTE_STREAM_ERROR(reader.ReadString(out), "ReadBytes",
                               "ReadBufferError");
      EXPECT_LT(g_largest.load(), kLimit);
    }
  }
}

TEST(ByteStreamAllocationTest, LyingFixedLengthAllocatesNothingLarge) {
  const auto input = Bytes({0x40, 0x00, 0x00, 0x00, 'x'});
  ByteStream reader(input.data(), input.size());
  std::string out;
  g_largest = 0;
  EXPECT_BYTE_STREAM_ERROR(reader.ReadString(out, true), "ReadBytes",
                           "ReadBufferError");
  EXPECT_LT(g_largest.load(), kLimit);
}

TEST(ByteStreamAllocationTest, UnsizedStreamStillReadsLongStrings) {
  MemoryStream writer;
  const std::string text(300000, 'q');
  writer.WriteString(text);
  UnsizedStream reader(writer.buffer(), writer.size());
  std::string out;
  g_largest = 0;
  EXPECT_EQ(reader.ReadString(out), text.size() + 1);
  EXPECT_EQ(out, text);
  // The recorder sees real allocations: the string itself had to be made.
  EXPECT_GE(g_largest.load(), text.size());
}

TEST(ByteStreamAllocationTest, LyingFrameDoesNotGrowAWritableStream) {
  const auto input = Bytes({0x7F, 0xFF, 0xFF, 0xFF, 1, 2, 3});
  MemoryStream stream(input.data(), input.size(), false);
  class Nothing : public StreamObject {
   public:
    void Read(ByteStream&) override {}
    void Write(ByteStream&) const override {}
  } object;
  g_largest = 0;
  EXPECT_BYTE_STREAM_ERROR(stream.ReadFramedObject(object), "ReadBytes",
                           "ReadBufferError");
  EXPECT_LT(g_largest.load(), kLimit);
}

// A PNG header may claim up to 8192 x 8192 pixels, 256 MiB of rows; a file
// of a few bytes of image data cannot fill them and must be refused before
// the rows exist. A file that can hold its picture still decodes.
TEST(PngAllocationTest, ClaimedPixelsNeedTheBytesToFillThem) {
  struct Case {
    uint32_t width;
    uint32_t height;
  } cases[] = {{8192, 8192}, {8192, 1}, {1, 8192}, {4096, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint8_t> png = test::PngHeaderClaiming(c.width, c.height);
    // A stored deflate block of 16 zero bytes: valid, and far too short.
    constexpr uint8_t kStoredBlock[] = {0x78, 0x01, 0x01, 0x10,
                                        0x00, 0xEF, 0xFF};
    std::vector<uint8_t> idat(sizeof(kStoredBlock) + 16, 0);
    std::copy(std::begin(kStoredBlock), std::end(kStoredBlock), idat.begin());
    test::AppendPngChunk(&png, "IDAT", idat);
    test::AppendPngChunk(&png, "IEND", {});
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    g_largest = 0;
    EXPECT_FALSE(PngCodec::Decode(png.data(), png.size(), PngCodec::FORMAT_RGBA,
                                  &out, &w, &h));
    EXPECT_LT(g_largest.load(), kLimit);
  }
}

TEST(PngAllocationTest, AHighlyCompressedPictureStillDecodes) {
  // 1024 x 1024 opaque black: 4 MiB of rows from a file of about 4 KiB,
  // near deflate's greatest ratio.
  const std::vector<uint8_t> png =
      test::PngOfOneColour(1024, 1024, {0, 0, 0, 255});
  ASSERT_LT(png.size(), 16u * 1024);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  g_largest = 0;
  ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), PngCodec::FORMAT_RGBA,
                               &out, &w, &h));
  EXPECT_EQ(1024, w);
  EXPECT_EQ(1024, h);
  EXPECT_GE(g_largest.load(), out.size());
  EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 255}),
            std::vector<uint8_t>(out.end() - 4, out.end()));
}

}  // namespace
}  // namespace base
