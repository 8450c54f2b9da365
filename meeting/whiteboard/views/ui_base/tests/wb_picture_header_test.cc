// The pixel size a picture's header names, read from real PNG and JPEG
// files and from bytes that are cut short, lie or are no picture.
#include "meeting/whiteboard/views/ui_base/wb_picture_header.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"

namespace wb {
namespace uibase {
namespace {

std::vector<uint8_t> Pixels(int width, int height) {
  // Widening to size_t before multiplying keeps the byte count out of int arithmetic.
  return std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 0x80);
}

std::vector<uint8_t> Png(int width, int height) {
  std::vector<uint8_t> pixels = Pixels(width, height);
  std::vector<uint8_t> png;
  // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
  EXPECT_TRUE(base::PngCodec::Encode(pixels.data(), base::PngCodec::FORMAT_BGRA,
                                     gfx::Size(width, height), width * 4, false,
                                     {}, &png));
  return png;
}

std::vector<uint8_t> Jpeg(int width, int height) {
  std::vector<uint8_t> pixels = Pixels(width, height);
  std::vector<uint8_t> jpeg;
  EXPECT_TRUE(base::JpegCodec::Encode(pixels.data(), width, height, width * 4,
                                      80, &jpeg));
  return jpeg;
}

std::optional<gfx::Size> Read(const std::vector<uint8_t>& bytes) {
  return ReadPictureHeaderSize(bytes.data(), bytes.size());
}

// Width and height differ in both pictures, so a swap would show. The two formats store them in
// opposite order: PNG width first, JPEG height first.
TEST(WbPictureHeaderTest, RealPicturesNameTheirSize) {
  EXPECT_EQ(Read(Png(37, 5)), gfx::Size(37, 5));
  EXPECT_EQ(Read(Jpeg(40, 23)), gfx::Size(40, 23));
}

TEST(WbPictureHeaderTest, BytesThatNameNoSizeGiveNone) {
  const std::vector<uint8_t> png = Png(8, 8);
  const std::vector<uint8_t> jpeg = Jpeg(8, 8);
  // The width sits at bytes 16 to 19, after 8 signature bytes, 4 of chunk length and 4 of chunk
  // type. The PNG cut at 20 bytes below therefore still has its width but no height.
  std::vector<uint8_t> zero_png = png;
  // The width's bytes.
  for (size_t i = 16; i < 20; ++i)
    zero_png[i] = 0;
  // A JPEG segment length counts its own two bytes, so 0 is impossible, and a reader that stepped
  // on by it would make no progress.
  std::vector<uint8_t> looping_jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x00};
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } kCases[] = {
      {"nothing", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"a PNG cut in its header", {png.begin(), png.begin() + 20}},
      {"a PNG naming no width", zero_png},
      {"a JPEG cut before its frame", {jpeg.begin(), jpeg.begin() + 4}},
      {"a JPEG segment of length 0", looping_jpeg},
      {"a JPEG whose scan comes first", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08}},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(Read(c.bytes), std::nullopt) << c.what;
  // The pointer has to be checked as well as the size: 100 bytes are promised here, but there are
  // none.
  EXPECT_EQ(ReadPictureHeaderSize(nullptr, 100), std::nullopt);
}

}  // namespace
}  // namespace uibase
}  // namespace wb
