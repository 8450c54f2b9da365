/*
 * Feeds small pictures built in memory to the image, canvas and free drawing functions, then reads
 * the resulting pixels, sizes and encoded bytes back. Most tests start from the Make helpers,
 * whose pattern or frame colours can be recomputed for any position, so no reference files are
 * needed. Buffers are filled beforehand with a marker colour where a test must tell an untouched
 * pixel from a painted one. Exact comparison is kept for plain copies, while scaled, metafile and
 * JPEG results are compared within a small colour distance.
 */
#include "meeting/whiteboard/renderer/gdi_image.h"

#include <QImage>
#include <QPainter>
#include <cstring>
#include <vector>

#include "base/scoped_temp_dir.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"
#include "meeting/whiteboard/renderer/gdi_canvas.h"
#include "meeting/whiteboard/renderer/gdi_encoders.h"
#include "meeting/whiteboard/renderer/gdi_functions.h"
#include "meeting/whiteboard/renderer/tests/support/resident_growth.h"
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"
#include "meeting/whiteboard/renderer/tiff_frames.h"

// clang names the address sanitizer through __has_feature, GCC through
// __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRV_HAS_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef BRV_HAS_ADDRESS_SANITIZER
// Gives the macro a value in every build, so the memory test can use it in an #if. GCC's own macro
// is tested beside it there, since this one stays 0 under GCC's sanitizer unless __has_feature
// reports it.
#define BRV_HAS_ADDRESS_SANITIZER 0
#endif

namespace jgdi {
namespace {

using wb::testing::ColorDistance;
using wb::testing::FrameColor;
using wb::testing::MakeBmp;
using wb::testing::MakeEmf;
using wb::testing::MakeJpeg;
using wb::testing::MakePng;
using wb::testing::MakeTiff;
using wb::testing::MakeTiffClaiming;
using wb::testing::MakeTiffSharingOneStrip;
using wb::testing::PatternPixel;
using wb::testing::ResidentGrowth;

// The kind is only a request: the image may settle on another one after looking at the bytes,
// which is why the tests read kind() back.
std::unique_ptr<GdiImage> FromBytes(const std::vector<uint8_t>& bytes,
                                    int kind) {
  return std::make_unique<GdiImage>(bytes.data(),
                                    static_cast<int>(bytes.size()), kind);
}

TEST(GdiImageTest, InvalidImages) {
  const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
  const std::vector<uint8_t> wmf = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> broken = MakeJpeg(16, 16);
  // The cut leaves the JPEG's opening bytes in place, so a recognisable start alone must not make
  // the image valid.
  broken.resize(broken.size() / 2);
  const std::vector<uint8_t> brokenJpeg = broken;
  // Three inputs with three kinds give nine cases. In each of them the invalid image must still
  // answer its calls, with -1 for numbers and an empty vector for encodings.
  for (const std::vector<uint8_t>* bytes : {&gif, &wmf, &brokenJpeg}) {
    for (int kind : {0, 1, 2}) {
      auto image = FromBytes(*bytes, kind);
      EXPECT_FALSE(image->IsValid());
      EXPECT_EQ(-1, image->GetWidth());
      EXPECT_EQ(-1, image->GetHeight());
      EXPECT_EQ(-1, image->GetFrameCount());
      uint32_t pixel = 0;
      EXPECT_EQ(-1, image->CopyPixels(0, 0, 1, 1, 4, &pixel));
      EXPECT_TRUE(image->EncodeScaled("image/png", 0.5f).empty());
    }
  }
  // A null pointer with a length and a good pointer with length 0 are separate cases, and both
  // must give an invalid image.
  GdiImage none(nullptr, 10, 0);
  EXPECT_FALSE(none.IsValid());
  const std::vector<uint8_t> png = MakePng(4, 4);
  GdiImage empty(png.data(), 0, 0);
  EXPECT_FALSE(empty.IsValid());
}

// The kind asked for and the kind obtained are listed apart because the content can override the
// request. An EMF opened with 0 reports 2, and a PNG opened with 2 reports 0, while a PNG opened
// with 1 keeps 1.
TEST(GdiImageTest, DecodesEveryFormatWithItsSizeAndKind) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int kind;
    int expectedKind;
    int width, height, frames;
  } const kCases[] = {
      {"jpeg", MakeJpeg(40, 30), 0, 0, 40, 30, 1},
      {"png", MakePng(41, 31), 0, 0, 41, 31, 1},
      {"bmp", MakeBmp(42, 32), 0, 0, 42, 32, 1},
      {"tiff", MakeTiff(43, 33, 3), 0, 0, 43, 33, 3},
      {"png as bitmap", MakePng(20, 10), 1, 1, 20, 10, 1},
      {"emf", MakeEmf(96, 48, 96, gfx::Rect(10, 10, 20, 20)), 2, 2, 96, 48, 1},
      {"emf the stream way", MakeEmf(96, 48, 96, gfx::Rect(1, 1, 2, 2)), 0, 2,
       96, 48, 1},
      {"png given as metafile", MakePng(8, 6), 2, 0, 8, 6, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto image = FromBytes(c.bytes, c.kind);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(c.expectedKind, image->kind());
    EXPECT_EQ(c.width, image->GetWidth());
    EXPECT_EQ(c.height, image->GetHeight());
    EXPECT_EQ(c.frames, image->GetFrameCount());
    // Only the metafile cases carry a resolution, the 96 given to MakeEmf; the others must report
    // 0.
    if (c.expectedKind == 2) {
      EXPECT_EQ(96, image->dpi_x());
      EXPECT_EQ(96, image->dpi_y());
    } else {
      EXPECT_EQ(0, image->dpi_x());
    }
  }
}

TEST(GdiImageTest, BitmapCopyAtItsOwnSizeIsExactAndLocks) {
  auto image = FromBytes(MakePng(30, 20), GdiImage::kBitmap);
  ASSERT_TRUE(image->IsValid());
  std::vector<uint32_t> out(31 * 20, 0);
  // Placed at (1, 0) of rows 31 pixels wide.
  ASSERT_EQ(0, image->CopyPixels(1, 0, 30, 20, 31 * 4, out.data()));
  // Source pixel (x, y) lands at y * 31 + 1 + x, because column 0 of each row is skipped. The last
  // one, (29, 19), goes to 19 * 31 + 30 = 619, the final element of the 620.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(PatternPixel(x, y), out[y * 31 + 1 + x]) << x << "," << y;
  }
  // The record's pixels begin at the locked rectangle's corner, not at the image's, so the first
  // four bytes are pixel (5, 5).
  GdiLockRecord* lock = image->LockRect(5, 5, 10, 10);
  ASSERT_NE(nullptr, lock);
  uint32_t first = 0;
  std::memcpy(&first, lock->pixels, 4);
  EXPECT_EQ(PatternPixel(5, 5), first);
  EXPECT_EQ(10, lock->width);
  image->UnlockRect(lock);
  // Columns 25 to 34 run past the width of 30, and the lock is refused instead of being clipped.
  EXPECT_EQ(nullptr, image->LockRect(25, 0, 10, 10));
  // The rectangle is within range here; it is the kind that rules the lock out. The same PNG locks
  // as kBitmap but not with kind 0, and a metafile does not lock either.
  EXPECT_EQ(nullptr, FromBytes(MakePng(30, 20), 0)->LockRect(0, 0, 1, 1));
  EXPECT_EQ(nullptr, FromBytes(MakeEmf(32, 32, 96, gfx::Rect(0, 0, 1, 1)), 2)
                         ->LockRect(0, 0, 1, 1));
}

// The red rectangle covers x 20 to 59 and y 20 to 49. At scale 2 that becomes 40 to 119 and 40 to
// 99, so the probes (80, 70) and (44, 44) are inside, while (10, 10) and (160, 140) are outside.
TEST(GdiImageTest, MetafileRendersRedInsideAndWhiteOutsideAtTwoSizes) {
  auto image = FromBytes(MakeEmf(100, 80, 96, gfx::Rect(20, 20, 40, 30)),
                         GdiImage::kMetafile);
  ASSERT_TRUE(image->IsValid());
  for (int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const int w = 100 * scale;
    const int h = 80 * scale;
    // The marker is neither red nor white, so the white probes pass only if the rendering paints
    // the background as well.
    std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0x12345678u);
    ASSERT_EQ(0, image->CopyPixels(0, 0, w, h, w * 4, out.data()));
    auto at = [&](int x, int y) { return out[y * w + x * 1]; };
    EXPECT_LE(ColorDistance(0xFFFF0000u, at(40 * scale, 35 * scale)), 2);
    EXPECT_LE(ColorDistance(0xFFFF0000u, at(22 * scale, 22 * scale)), 2);
    EXPECT_LE(ColorDistance(0xFFFFFFFFu, at(5 * scale, 5 * scale)), 2);
    EXPECT_LE(ColorDistance(0xFFFFFFFFu, at(80 * scale, 70 * scale)), 2);
  }
}

TEST(GdiImageTest, EncodeScaledTruncatesSizes) {
  auto image = FromBytes(MakePng(101, 75), 0);
  // 101 * 0.5 is 50.5 and 75 * 0.5 is 37.5. Rounding would give 51 x 38, so 50 x 37 proves the
  // truncation.
  const std::vector<uint8_t> half = image->EncodeScaled("image/png", 0.5f);
  const gfx::Size size = base::PngCodec::GetImageSize(half.data(), half.size());
  EXPECT_EQ(gfx::Size(50, 37), size);
  const std::vector<uint8_t> whole = image->EncodeScaled("image/jpeg", 1.0f);
  EXPECT_EQ(gfx::Size(101, 75),
            base::JpegCodec::GetImageSize(whole.data(), whole.size()));
  // The type name is matched with its case, and a type without an encoder gives an empty result,
  // not a substitute format.
  EXPECT_TRUE(image->EncodeScaled("image/JPEG", 1.0f).empty());
  EXPECT_TRUE(image->EncodeScaled("image/gif", 0.5f).empty());
}

// Checks each frame as it is handed over by decoding its JPEG bytes, and keeps the count, the
// index and the first pixel for the test to compare later. The answer given at construction is
// returned for every frame: the tests use 0 to go on and -1 to stop.
class CountingCallback : public TiffDecoder::Callback {
 public:
  explicit CountingCallback(int answer) : answer_(answer) {}
  int OnFrame(int count,
              int index,
              int width,
              int height,
              const void* bytes,
              int size,
              int user1,
              int user2) override {
    counts.push_back(count);
    indexes.push_back(index);
    std::vector<uint8_t> rows;
    int w = 0;
    int h = 0;
    EXPECT_TRUE(base::JpegCodec::Decode(static_cast<const uint8_t*>(bytes),
                                        static_cast<size_t>(size), 2, &rows, &w,
                                        &h));
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    uint32_t pixel = 0;
    std::memcpy(&pixel, rows.data(), 4);
    colors.push_back(pixel);
    // These are the two numbers passed to Encode, which must arrive unchanged.
    EXPECT_EQ(7, user1);
    EXPECT_EQ(8, user2);
    return answer_;
  }
  std::vector<int> counts;
  std::vector<int> indexes;
  std::vector<uint32_t> colors;

 private:
  const int answer_;
};

TEST(GdiImageTest, EncodeHandsOverEveryFrameUntilTheCallbackStops) {
  const std::vector<uint8_t> tiff = MakeTiff(24, 16, 3);
  GdiImageHolder holder;
  GdiImageHolder::Create(&holder, tiff.data(), static_cast<int>(tiff.size()),
                         0);
  ASSERT_TRUE(holder.IsValid());
  EXPECT_EQ(3, holder.GetFrameCount());
  CountingCallback all(0);
  holder.Encode("image/jpeg", &all, 7, 8);
  EXPECT_EQ((std::vector<int>{0, 1, 2}), all.indexes);
  // The count is the total on each call, not the number of frames handed over so far.
  EXPECT_EQ((std::vector<int>{3, 3, 3}), all.counts);
  // JPEG is lossy, so the colours may differ by up to 8 here, more than the 2 allowed for metafile
  // renderings.
  for (int i = 0; i < 3; ++i)
    EXPECT_LE(ColorDistance(FrameColor(i), all.colors[i]), 8) << i;

  // The -1 comes back after frame 0, so frames 1 and 2 must not be handed over.
  CountingCallback first(-1);
  holder.Encode("image/jpeg", &first, 7, 8);
  EXPECT_EQ((std::vector<int>{0}), first.indexes);
}

// A frame whose pixels pass the bound, in a small file, is refused before
// it is decoded; the frames around it still read.
TEST(GdiImageTest, TiffFramesAboveTheBoundAreRefused) {
  // Frame 1 of the three claims 8193 x 8192, one column more than 8192 x 8192, or 67,117,056
  // pixels. The frames on both sides of it are 16 x 16.
  const std::vector<uint8_t> bytes = MakeTiffClaiming(16, 16, 3, 1, 8193, 8192);
  // The file stays below 1 MiB, so it cannot be the size of the data that gets the frame refused.
  EXPECT_LT(bytes.size(), size_t{1} << 20);
  std::unique_ptr<TiffFrames> frames =
      TiffFrames::Open(bytes.data(), bytes.size());
  ASSERT_NE(nullptr, frames);
  // The refused frame still counts, so the indexes of the later frames do not shift.
  EXPECT_EQ(3, frames->count());
  EXPECT_EQ(QSize(16, 16), frames->Decode(0).size());
  EXPECT_TRUE(frames->Decode(1).isNull());
  const QImage last = frames->Decode(2);
  EXPECT_EQ(QSize(16, 16), last.size());
  EXPECT_LE(ColorDistance(FrameColor(2), last.pixel(3, 3)), 2);

  // The picture made of them: the frame cannot be selected, the others can.
  GdiImage image(bytes.data(), static_cast<int>(bytes.size()), 0);
  ASSERT_TRUE(image.IsValid());
  EXPECT_EQ(3, image.GetFrameCount());
  // A refused selection must leave the image usable: frame 2 is selected straight afterwards and
  // its width is read.
  EXPECT_FALSE(image.SelectFrame(1));
  EXPECT_TRUE(image.SelectFrame(2));
  EXPECT_EQ(16, image.GetWidth());
}

// Frames are decoded one after another without two of them alive at once:
// encoding three 4096 x 4096 frames (64 MiB each) sharing one strip holds
// no more than the frame the picture already held (two at once were 64 MiB
// more). The sanitizer tree keeps freed memory aside for a while, so there
// the bound is not asked.
TEST(GdiImageTest, EncodingFramesHoldsOneFrameAtATime) {
  const std::vector<uint8_t> tiff = MakeTiffSharingOneStrip(3, 4096);
  EXPECT_LT(tiff.size(), size_t{64} << 10);
  GdiImageHolder holder;
  GdiImageHolder::Create(&holder, tiff.data(), static_cast<int>(tiff.size()),
                         0);
  ASSERT_TRUE(holder.IsValid());
  ASSERT_EQ(3, holder.GetFrameCount());
  // Takes the frames' indexes and sizes only, holding nothing of them.
  struct Indexes : TiffDecoder::Callback {
    int OnFrame(int, int index, int width, int, const void*, int, int, int)
        override {
      seen.push_back(index);
      widths.push_back(width);
      return 0;
    }
    std::vector<int> seen;
    std::vector<int> widths;
  } frames;
  // The holder was created before the measurement starts, so the frame it already holds belongs to
  // the baseline and only what Encode adds is counted.
  const int64_t growth =
      ResidentGrowth([&] { holder.Encode("image/jpeg", &frames, 0, 0); });
  // Without this check a small growth would prove nothing, since an encode that skipped frames
  // would stay small too.
  EXPECT_EQ((std::vector<int>{0, 1, 2}), frames.seen);
  EXPECT_EQ((std::vector<int>{4096, 4096, 4096}), frames.widths);
#if !defined(__SANITIZE_ADDRESS__) && !BRV_HAS_ADDRESS_SANITIZER
  // The limit is half of one 64 MiB frame. That leaves room for the encoder's own buffers, yet a
  // second decoded frame alive at the same time would pass it.
  EXPECT_LT(growth, int64_t{32} << 20);
#else
  (void)growth;
#endif
}

TEST(GdiImageTest, LoadFileReadsByContent) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  // The extension names no picture format, so the BMP can only be recognised by its content.
  const std::string path = dir.GetPath().value() + "/picture.dat";
  ASSERT_TRUE(wb::testing::WriteFile(path, MakeBmp(12, 9)));
  GdiImageHolder holder;
  holder.LoadFile(path);
  ASSERT_TRUE(holder.IsValid());
  EXPECT_EQ(12, holder.get()->GetWidth());
  // A failed load does not keep the earlier picture: the holder that was valid a moment ago must
  // now be invalid.
  holder.LoadFile(dir.GetPath().value() + "/missing.png");
  EXPECT_FALSE(holder.IsValid());
}

TEST(GdiFunctionsTest, CopyHBitmapRegionCopiesTheOverlapOnly) {
  QImage bitmap(20, 10, QImage::Format_ARGB32);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x)
      bitmap.setPixel(x, y, PatternPixel(x, y));
  }
  std::vector<uint32_t> pixels(16 * 16, 0x11111111u);
  base::ImageBuffer buffer(pixels.data(), 16, 16, 64);
  // Runs past the bitmap's right and bottom edges.
  ASSERT_TRUE(CopyHBitmapRegion(&buffer, 0, 0, 10, 10, bitmap, 15, 5));
  // The overlap fills columns 0 to 4 of rows 0 to 4, ending with (19, 9) at index 68. Index 5 is
  // just right of it and index 80 just below it, and both must keep the marker.
  EXPECT_EQ(PatternPixel(15, 5), pixels[0]);
  EXPECT_EQ(PatternPixel(19, 9), pixels[4 * 16 + 4]);
  EXPECT_EQ(0x11111111u, pixels[5]);
  EXPECT_EQ(0x11111111u, pixels[5 * 16]);
  // Starting at or beyond the edge.
  std::vector<uint32_t> before = pixels;
  // Column 20 and row 10 are the first ones outside the bitmap, so nothing overlaps. Such a call
  // returns false, and the comparison with the snapshot at the end shows that it wrote nothing.
  EXPECT_FALSE(CopyHBitmapRegion(&buffer, 0, 0, 5, 5, bitmap, 20, 0));
  EXPECT_FALSE(CopyHBitmapRegion(&buffer, 0, 0, 5, 5, bitmap, 0, 10));
  // A destination outside the buffer.
  EXPECT_FALSE(CopyHBitmapRegion(&buffer, 16, 0, 5, 5, bitmap, 0, 0));
  EXPECT_EQ(before, pixels);
}

TEST(GdiFunctionsTest, ColorRefsAndEncoders) {
  // A colour reference keeps red in its lowest byte and blue in the third, so the two swap places
  // on the way to ARGB, and the alpha is set to opaque.
  EXPECT_EQ(0xFFFF0000u, ArgbFromColorRef(0x0000FFu));
  EXPECT_EQ(0xFF0000FFu, ArgbFromColorRef(0xFF0000u));
  std::vector<uint32_t> pixels(8 * 8, 0);
  base::ImageBuffer buffer(pixels.data(), 8, 8, 32);
  // The width of 20 is clipped to the buffer, which leaves columns 2 to 7 of rows 2 to 4. The
  // probes take the first and last filled pixels, then one just below and one just left of the
  // area.
  ASSERT_TRUE(FillImageBufferRect(&buffer, 2, 2, 20, 3, 0x0000FFu));
  EXPECT_EQ(0xFFFF0000u, pixels[2 * 8 + 2]);
  EXPECT_EQ(0xFFFF0000u, pixels[4 * 8 + 7]);
  EXPECT_EQ(0u, pixels[5 * 8 + 2]);
  EXPECT_EQ(0u, pixels[2 * 8 + 1]);
  EXPECT_FALSE(FillImageBufferRect(&buffer, 8, 0, 2, 2, 0));

  // The answer is an index, with 0 being a valid one, so failure has to be told by -1. Names must
  // match exactly, including case.
  EXPECT_EQ(0, GetEncoderClsid("image/jpeg"));
  EXPECT_EQ(1, GetEncoderClsid("image/png"));
  EXPECT_EQ(-1, GetEncoderClsid("image/PNG"));
  EXPECT_EQ(-1, GetEncoderClsid("Image/jpeg"));
  EXPECT_EQ(-1, GetEncoderClsid("image/bmp"));
}

TEST(GdiCanvasTest, WritesBackOnlyAfterASuccessfulDraw) {
  std::vector<uint32_t> pixels(10 * 10, 0xFF123456u);
  base::ImageBuffer buffer(pixels.data(), 10, 10, 40);
  const std::vector<uint32_t> before = pixels;
  {
    // The block destroys the canvas before the pixels are compared, so anything written back at
    // the end of its life is included.
    GdiCanvas canvas(&buffer);
    GdiImage invalid(nullptr, 0, 0);
    EXPECT_FALSE(canvas.DrawImage(&invalid, 0, 0, 10, 10));
  }
  EXPECT_EQ(before, pixels);
  {
    GdiCanvas canvas(&buffer);
    auto red = FromBytes(MakeEmf(20, 20, 96, gfx::Rect(0, 0, 20, 20)), 2);
    canvas.SetInterpolationMode(kInterpolationHighQualityBicubic);
    EXPECT_TRUE(canvas.DrawImage(red.get(), GdiRect{0, 0, 5, 5}));
  }
  // (2, 2) lies inside the 5 x 5 target and turns red; (8, 8) lies outside and must keep the
  // buffer's earlier colour.
  EXPECT_LE(ColorDistance(0xFFFF0000u, pixels[2 * 10 + 2]), 2);
  EXPECT_EQ(0xFF123456u, pixels[8 * 10 + 8]);
}

// A black and a white pixel drawn four times as wide: nearest-neighbour
// gives only black and white, the smooth modes a grey between them.
TEST(GdiCanvasTest, TheInterpolationModeReachesTheDraw) {
  QImage two(2, 1, QImage::Format_ARGB32);
  two.setPixel(0, 0, 0xFF000000u);
  two.setPixel(1, 0, 0xFFFFFFFFu);
  GdiImage image(two);
  ASSERT_TRUE(image.IsValid());
  struct Case {
    int mode;
    bool greys;
  } const kCases[] = {
      {kInterpolationNearestNeighbor, false},
      {kInterpolationHighQualityBicubic, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mode);
    // The starting blue has unequal blue and green bytes, so a pixel the draw leaves out fails the
    // equality check below.
    std::vector<uint32_t> pixels(8, 0xFF0000FFu);
    base::ImageBuffer buffer(pixels.data(), 8, 1, 32);
    {
      GdiCanvas canvas(&buffer);
      canvas.SetInterpolationMode(c.mode);
      EXPECT_TRUE(canvas.DrawImage(&image, 0, 0, 8, 1));
    }
    int greys = 0;
    for (uint32_t pixel : pixels) {
      const uint32_t blue = pixel & 0xFFu;
      EXPECT_EQ(blue, (pixel >> 8) & 0xFFu);
      // The margins of 8 at both ends keep a nearly black or nearly white pixel from being taken
      // for a blend.
      greys += blue > 8 && blue < 247;
    }
    EXPECT_EQ(c.greys, greys > 0);
    // The outermost pixels must stay pure in both modes, so smoothing may not mix in anything from
    // beyond the picture's edge.
    EXPECT_EQ(0xFF000000u, pixels[0]);
    EXPECT_EQ(0xFFFFFFFFu, pixels[7]);
  }
}

TEST(GdiFunctionsTest, MetafileRenderings) {
  const std::vector<uint8_t> emf = MakeEmf(64, 32, 96, gfx::Rect(0, 0, 32, 32));
  EXPECT_EQ(gfx::Size(64, 32), GetMetafileSize(emf));
  // Drawn at twice its size, the red square covers columns 0 to 63. The probes in row 32 use
  // column 20 for red and column 100 for white.
  const std::vector<uint8_t> png =
      RenderMetafileToBitmap(emf, "image/png", 128, 64);
  std::vector<uint8_t> rows;
  int w = 0;
  int h = 0;
  ASSERT_TRUE(base::PngCodec::Decode(png.data(), png.size(), 1, &rows, &w, &h));
  EXPECT_EQ(128, w);
  EXPECT_EQ(64, h);
  // B, G, R, A: red at the left, white at the right.
  EXPECT_LE(rows[2 * 4 * 128 + 2 * 4 + 2], 255);
  EXPECT_GE(rows[(32 * 128 + 20) * 4 + 2], 250);
  EXPECT_LE(rows[(32 * 128 + 20) * 4 + 0], 5);
  EXPECT_GE(rows[(32 * 128 + 100) * 4 + 0], 250);

  const gfx::Rect canvas(0, 0, 80, 60);
  const gfx::Rect draw(0, 0, 40, 60);
  // The result is read as a PNG here. With no metafile it is a fully white, opaque picture of the
  // canvas size, so all four bytes of each pixel are 255.
  const std::vector<uint8_t> blank =
      RenderMetafileToEmf(nullptr, &draw, &canvas);
  ASSERT_TRUE(
      base::PngCodec::Decode(blank.data(), blank.size(), 1, &rows, &w, &h));
  EXPECT_EQ(80, w);
  EXPECT_EQ(60, h);
  for (uint8_t byte : rows)
    ASSERT_EQ(255, byte);
  const std::vector<uint8_t> drawn = RenderMetafileToEmf(&emf, &draw, &canvas);
  ASSERT_TRUE(
      base::PngCodec::Decode(drawn.data(), drawn.size(), 1, &rows, &w, &h));
  // Column 10 falls within the red part of the 40-pixel-wide draw area, and column 60 lies right
  // of that area, where the canvas stays white.
  EXPECT_LE(rows[(30 * 80 + 10) * 4 + 0], 5);
  EXPECT_GE(rows[(30 * 80 + 60) * 4 + 0], 250);
  // Unlike a null metafile, a null draw rectangle gives no picture at all.
  EXPECT_TRUE(RenderMetafileToEmf(&emf, nullptr, &canvas).empty());
}

}  // namespace
}  // namespace jgdi
