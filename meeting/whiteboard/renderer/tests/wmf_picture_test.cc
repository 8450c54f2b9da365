#include "meeting/whiteboard/renderer/wmf_picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/gdi_image.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"

namespace jgdi {
// Named: the folder's tests compile in batches.
namespace wmf_picture_test {

using wb::testing::ColorDistance;
using wb::testing::MakeWmf;

void PutU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes->data() + offset, &value, 4);
}

// A Windows metafile, with or without its placeable header and read the
// stream way as any picture, is a metafile picture of its frame that
// draws its red rectangle where the records put it, over white.
TEST(WmfPictureTest, AMetafileDrawsItsRecordsAtItsFrame) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height, dpi;
    // The red rectangle's centre and a white point, in frame pixels.
    int red_x, red_y, white_x, white_y;
  } const kCases[] = {
      {"placeable, 96 units an inch",
       MakeWmf(100, 80, 96, gfx::Rect(20, 20, 40, 30)), 100, 80, 96, 40, 35, 80,
       70},
      {"placeable, 1440 units an inch",
       MakeWmf(1440, 720, 1440, gfx::Rect(720, 0, 720, 720)), 1440, 720, 1440,
       1080, 360, 360, 360},
      // What the records draw, both far edges of the rectangle inside.
      {"no placeable header", MakeWmf(120, 60, 0, gfx::Rect(0, 30, 60, 30)),
       121, 61, 96, 30, 45, 90, 15},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(WmfPicture::LooksLikeWmf(c.bytes.data(), c.bytes.size()));
    GdiImage image(c.bytes.data(), static_cast<int>(c.bytes.size()),
                   GdiImage::kDecoded);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(GdiImage::kMetafile, image.kind());
    EXPECT_EQ(c.width, image.GetWidth());
    EXPECT_EQ(c.height, image.GetHeight());
    EXPECT_EQ(c.dpi, image.dpi_x());
    EXPECT_EQ(c.dpi, image.dpi_y());
    // Drawn at a size of its own: the records scale with the frame.
    const int w = 200;
    const int h = 200 * c.height / c.width;
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0x12345678u);
    ASSERT_EQ(0, image.CopyPixels(0, 0, w, h, w * 4, out.data()));
    auto at = [&](int x, int y) {
      return out[static_cast<size_t>(y * h / c.height) * w +
                 static_cast<size_t>(x * w / c.width)];
    };
    EXPECT_LE(ColorDistance(0xFFFF0000u, at(c.red_x, c.red_y)), 2);
    EXPECT_LE(ColorDistance(0xFFFFFFFFu, at(c.white_x, c.white_y)), 2);
  }
}

// Only whole records reach the converter: a metafile that claims more
// than it holds, holds a record below its own head or above the header's
// largest, or ends without its end-of-file record is refused (and none of
// it is read past its end: the sanitizers watch).
TEST(WmfPictureTest, OnlyWholeRecordsReachTheConverter) {
  const std::vector<uint8_t> good =
      MakeWmf(64, 64, 96, gfx::Rect(0, 0, 32, 32));
  ASSERT_NE(WmfPicture::Open(good.data(), good.size()), nullptr);
  // Offsets after the 22-byte placeable header.
  constexpr size_t kHeader = 22;
  constexpr size_t kFirstRecord = kHeader + 18;
  auto changed = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    PutU32(&bytes, offset, value);
    return bytes;
  };
  std::vector<uint8_t> no_eof = good;
  no_eof.resize(no_eof.size() - 6);
  std::vector<uint8_t> header_only(good.begin(), good.begin() + kFirstRecord);
  const uint32_t words = static_cast<uint32_t>((good.size() - kHeader) / 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } const kCases[] = {
      {"the headers alone", header_only},
      {"no end-of-file record", no_eof},
      {"a size beyond the bytes", changed(kHeader + 6, words + 1)},
      {"a record of no words", changed(kFirstRecord, 0)},
      {"a record below its own head", changed(kFirstRecord, 2)},
      {"a record claiming more than is left", changed(kFirstRecord, 4096)},
      {"a record above the header's largest", changed(kHeader + 12, 4)},
      {"the end cut off", std::vector<uint8_t>(good.begin(), good.end() - 2)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(WmfPicture::LooksLikeWmf(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(WmfPicture::Open(c.bytes.data(), c.bytes.size()), nullptr);
    GdiImage image(c.bytes.data(), static_cast<int>(c.bytes.size()),
                   GdiImage::kDecoded);
    EXPECT_FALSE(image.IsValid());
  }
  // An empty frame in the placeable header is no picture either.
  std::vector<uint8_t> empty_frame = good;
  empty_frame[10] = empty_frame[11] = 0;
  EXPECT_EQ(WmfPicture::Open(empty_frame.data(), empty_frame.size()), nullptr);
}

}  // namespace wmf_picture_test
}  // namespace jgdi
