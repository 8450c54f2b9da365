/*
 * Checks JpegCodec against a second implementation: Qt writes most of the pictures the codec
 * decodes and reads back what it encodes, and the pixel comparisons allow for JPEG's loss. Test
 * pictures come mainly from MakeBlocks, pass through ToJpeg or ToOptimizedJpeg, and may then be
 * altered by WithFrameSize or WithoutSegments, which work on copies of the stream. Several failure
 * tests also look at the output vector or at a later decode, since a refused picture must neither
 * keep memory nor disturb the next one on the same thread. DecodeHere and DecodeOnANewThread
 * compare a used thread with a new one.
 */
#include "core/jbase/jpeg_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>

#include <turbojpeg.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace base {
namespace {

// A picture of flat 16x16 blocks, which JPEG keeps nearly exact.
QImage MakeBlocks(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Bands of 16 pixels share one block index, and the remainders keep each channel within a
      // byte: at (40, 20) bx is 2 and by is 1, giving red 140, green 90 and blue 150; at bx 4 red
      // wraps from 280 to 24.
      const int bx = x / 16, by = y / 16;
      image.setPixel(
          x, y, qRgb((bx * 70) % 256, (by * 90) % 256, ((bx + by) * 50) % 256));
    }
  }
  return image;
}

// Quality defaults to 100 so that little is lost before the codec under test runs. A failed save
// is reported as a test failure, yet the helper still returns whatever bytes were written.
std::vector<uint8_t> ToJpeg(const QImage& image, int quality = 100) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPG", quality));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QImage JpegFromBytes(const std::vector<uint8_t>& bytes) {
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()));
  return image;
}

// Largest per-channel difference between decoded RGBA rows and the image;
// with `interiors_only`, only inside the 16x16 blocks, away from the edges
// that chroma subsampling blurs.
int MaxDifference(const std::vector<uint8_t>& rgba,
                  const QImage& image,
                  bool interiors_only = false) {
  int worst = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Keeps the middle 8x8 of each block, remainders 4 to 11: x = 20 counts, since 20 % 16 is 4,
      // while x = 28 gives 12 and is skipped.
      if (interiors_only &&
          (x % 16 < 4 || x % 16 > 11 || y % 16 < 4 || y % 16 > 11)) {
        continue;
      }
      // The rows are taken as tightly packed, so rgba must hold width * height * 4 bytes. In a
      // picture 64 wide, (2, 1) starts at (64 + 2) * 4 = 264.
      const uint8_t* p =
          &rgba[(static_cast<size_t>(y) * image.width() + x) * 4];
      const QRgb expected = image.pixel(x, y);
      worst = std::max({worst, std::abs(p[0] - qRed(expected)),
                        std::abs(p[1] - qGreen(expected)),
                        std::abs(p[2] - qBlue(expected))});
    }
  }
  return worst;
}

TEST(JpegCodecTest, DecodesWhatQtWrote) {
  const QImage source = MakeBlocks(64, 48);
  const std::vector<uint8_t> jpeg = ToJpeg(source);
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  ASSERT_TRUE(JpegCodec::Decode(jpeg.data(), jpeg.size(),
                                JpegCodec::FORMAT_RGBA, &rgba, &width,
                                &height));
  EXPECT_EQ(64, width);
  EXPECT_EQ(48, height);
  ASSERT_EQ(64u * 48u * 4u, rgba.size());
  EXPECT_LE(MaxDifference(rgba, source, true), 8);
  // Qt's own reading of the same file agrees closely.
  EXPECT_LE(MaxDifference(rgba, JpegFromBytes(jpeg)), 3);
  for (size_t i = 3; i < rgba.size(); i += 4)
    ASSERT_EQ(255, rgba[i]) << "pixel " << i / 4;
}

TEST(JpegCodecTest, ByteOrdersOfTheFormats) {
  const std::vector<uint8_t> jpeg = ToJpeg(MakeBlocks(32, 32));
  std::vector<uint8_t> rgba, bgra, native;
  int w = 0, h = 0;
  ASSERT_TRUE(JpegCodec::Decode(jpeg.data(), jpeg.size(), 0, &rgba, &w, &h));
  ASSERT_TRUE(JpegCodec::Decode(jpeg.data(), jpeg.size(), 1, &bgra, &w, &h));
  ASSERT_TRUE(JpegCodec::Decode(jpeg.data(), jpeg.size(), 2, &native, &w, &h));
  EXPECT_EQ(bgra, native);
  ASSERT_EQ(rgba.size(), bgra.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    ASSERT_EQ(rgba[i], bgra[i + 2]);
    ASSERT_EQ(rgba[i + 1], bgra[i + 1]);
    ASSERT_EQ(rgba[i + 2], bgra[i]);
    ASSERT_EQ(rgba[i + 3], bgra[i + 3]);
  }
}

TEST(JpegCodecTest, UnknownFormatFails) {
  const std::vector<uint8_t> jpeg = ToJpeg(MakeBlocks(16, 16));
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  for (int format : {3, -1, 100})
    EXPECT_FALSE(
        JpegCodec::Decode(jpeg.data(), jpeg.size(), format, &out, &w, &h))
        << format;
}

TEST(JpegCodecTest, GreyScaleDecodesToEqualChannels) {
  QImage grey(40, 24, QImage::Format_Grayscale8);
  // Columns 8 pixels wide take the levels 0, 50, 100, 150 and 200, matching JPEG's 8x8 blocks, so
  // each block is flat and loses little in the coding.
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x)
      grey.scanLine(y)[x] = static_cast<uchar>((x / 8) * 50);
  const std::vector<uint8_t> jpeg = ToJpeg(grey);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  ASSERT_TRUE(JpegCodec::Decode(jpeg.data(), jpeg.size(), 0, &rgba, &w, &h));
  ASSERT_EQ(40u * 24u * 4u, rgba.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    ASSERT_EQ(rgba[i], rgba[i + 1]);
    ASSERT_EQ(rgba[i], rgba[i + 2]);
  }
  EXPECT_LE(MaxDifference(rgba, grey), 4);
}

TEST(JpegCodecTest, YcckPictureFails) {
  // TurboJPEG writes CMYK pixels as a YCCK JPEG.
  std::vector<uint8_t> cmyk(16 * 16 * 4, 0x40);
  tjhandle handle = tjInitCompress();
  // With a null pointer and no flag against it, tjCompress2 allocates the output itself, so the
  // buffer has to go back through tjFree.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  ASSERT_EQ(0, tjCompress2(handle, cmyk.data(), 16, 16 * 4, 16, TJPF_CMYK,
                           &jpeg, &size, TJSAMP_444, 90, 0));
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  EXPECT_FALSE(JpegCodec::Decode(jpeg, size, 0, &out, &w, &h));
  tjFree(jpeg);
  tjDestroy(handle);
}

TEST(JpegCodecTest, BadInputFails) {
  const std::vector<uint8_t> jpeg = ToJpeg(MakeBlocks(64, 64));
  const std::vector<uint8_t> truncated(jpeg.begin(),
                                       jpeg.begin() + jpeg.size() / 2);
  const std::vector<uint8_t> garbage(300, 0x5A);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  EXPECT_FALSE(
      JpegCodec::Decode(truncated.data(), truncated.size(), 0, &out, &w, &h));
  EXPECT_FALSE(
      JpegCodec::Decode(garbage.data(), garbage.size(), 0, &out, &w, &h));
  EXPECT_FALSE(JpegCodec::Decode(jpeg.data(), 0, 0, &out, &w, &h));
  EXPECT_FALSE(JpegCodec::Decode(nullptr, 10, 0, &out, &w, &h));
}

// Rewrites the frame header's size so the picture claims to be huge.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> jpeg, int w, int h) {
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // The marker is FF C0 for a baseline frame or FF C2 for a progressive one. Two length bytes
    // and one precision byte follow, so the height sits at i + 5 and the width at i + 7, both
    // big-endian: 4096 is stored as 10 00. The loop bound keeps the last write, at i + 8, inside
    // the vector.
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(h);
      jpeg[i + 7] = static_cast<uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(w);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

TEST(JpegCodecTest, OversizedPictureIsRefusedBeforeAllocating) {
  // At 4 bytes a pixel this claim comes to about 17 GB, so the refusal has to come from the header
  // alone.
  const std::vector<uint8_t> huge =
      WithFrameSize(ToJpeg(MakeBlocks(16, 16)), 65535, 65535);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  EXPECT_FALSE(JpegCodec::Decode(huge.data(), huge.size(), 0, &out, &w, &h));
  EXPECT_TRUE(out.empty());
  // The size reader still reports what the header claims.
  EXPECT_EQ(gfx::Size(65535, 65535),
            JpegCodec::GetImageSize(huge.data(), huge.size()));
}

TEST(JpegCodecTest, PictureThatLiesAboutItsSizeLeavesNoMemoryBehind) {
  // 16 x 16 pixels of data under a header of 4096 x 4096: the output is
  // sized for the header, the data runs out, and the room goes with the
  // failure.
  const std::vector<uint8_t> lying =
      WithFrameSize(ToJpeg(MakeBlocks(16, 16)), 4096, 4096);
  // The vector starts with content so that a failure which left it alone would show. Capacity is
  // checked as well as emptiness, because clear() would keep the 64 MiB block that 4096 * 4096 * 4
  // asks for.
  std::vector<uint8_t> out(100, 1);
  int w = 0, h = 0;
  EXPECT_FALSE(JpegCodec::Decode(lying.data(), lying.size(), 0, &out, &w, &h));
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(0u, out.capacity());
}

// The decoder's own scaling gives the smallest of its sizes that still
// covers the one asked for, and the whole picture when none smaller does.
TEST(JpegCodecTest, ScaledDecodeTakesTheSmallestSizeThatCovers) {
  const QImage image = MakeBlocks(800, 600);
  const std::vector<uint8_t> jpeg = ToJpeg(image);
  // The sizes are eighths of 800 x 600. A minimum of 200 x 150 is met exactly by 2/8; one more
  // pixel in either direction moves on to 3/8, 300 x 225. For 700 x 10 the width decides and gives
  // 7/8, and 1600 x 1200 gets the full picture, since the decoder is not expected to enlarge.
  const struct {
    int min_width, min_height, width, height;
  } kCases[] = {
      {0, 0, 100, 75},        {200, 150, 200, 150}, {201, 150, 300, 225},
      {200, 151, 300, 225},   {700, 10, 700, 525},  {800, 600, 800, 600},
      {1600, 1200, 800, 600},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.min_width);
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    ASSERT_TRUE(JpegCodec::DecodeScaled(jpeg.data(), jpeg.size(),
                                        JpegCodec::FORMAT_BGRA, c.min_width,
                                        c.min_height, &out, &w, &h));
    EXPECT_EQ(c.width, w);
    EXPECT_EQ(c.height, h);
    ASSERT_EQ(static_cast<size_t>(w) * h * 4, out.size());
    // Opaque: every fourth byte is 255.
    EXPECT_EQ(255, out[out.size() - 1]);
  }
  // A picture that lies about its size fails scaled too, holding little.
  const std::vector<uint8_t> lying =
      WithFrameSize(ToJpeg(MakeBlocks(16, 16)), 8192, 8192);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  EXPECT_FALSE(JpegCodec::DecodeScaled(lying.data(), lying.size(), 0, 1920,
                                       1920, &out, &w, &h));
  EXPECT_EQ(0u, out.capacity());
}

TEST(JpegCodecTest, HonestPictureDecodesAfterFailedOnes) {
  const QImage image = MakeBlocks(32, 32);
  const std::vector<uint8_t> honest = ToJpeg(image);
  const std::vector<uint8_t> failing[] = {
      WithFrameSize(honest, 65535, 65535),  // the header is refused
      WithFrameSize(honest, 1024, 1024),    // the data runs out
      std::vector<uint8_t>(honest.begin(), honest.begin() + 200),
      std::vector<uint8_t>(honest.begin(), honest.begin() + honest.size() / 2),
  };
  // A failing decode is followed at once by a good one into the same output vector, so state left
  // over from the failure would show in the second result.
  for (const std::vector<uint8_t>& bad : failing) {
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    EXPECT_FALSE(JpegCodec::Decode(bad.data(), bad.size(), 0, &out, &w, &h));
    // The same thread decodes the next picture as if nothing had happened.
    ASSERT_TRUE(JpegCodec::Decode(honest.data(), honest.size(),
                                  JpegCodec::FORMAT_RGBA, &out, &w, &h));
    EXPECT_LE(MaxDifference(out, image, true), 8);
  }
}

// A JPEG whose Huffman tables are fitted to the picture, unlike the
// standard ones an encoder writes by default.
std::vector<uint8_t> ToOptimizedJpeg(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "JPG");
  writer.setQuality(quality);
  writer.setOptimizedWrite(true);
  EXPECT_TRUE(writer.write(image));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The stream without its segments of `marker` (DQT 0xDB, DHT 0xC4).
std::vector<uint8_t> WithoutSegments(const std::vector<uint8_t>& jpeg,
                                     uint8_t marker) {
  std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
  size_t pos = 2;
  while (pos + 4 <= jpeg.size() && jpeg[pos] == 0xFF) {
    const uint8_t here = jpeg[pos + 1];
    // The length counts its own two bytes but not the marker, so a segment covers 2 + length
    // bytes: a length field of 00 43 is 67 and the segment 69 bytes.
    const size_t length = (jpeg[pos + 2] << 8) | jpeg[pos + 3];
    // Entropy-coded data follows the start-of-scan header and is not divided into such segments,
    // so the walk ends here and the rest is copied whole.
    if (here == 0xDA)
      break;
    if (here != marker)
      out.insert(out.end(), jpeg.begin() + pos,
                 jpeg.begin() + pos + 2 + length);
    pos += 2 + length;
  }
  out.insert(out.end(), jpeg.begin() + pos, jpeg.end());
  return out;
}

struct Decoded {
  bool ok = false;
  std::vector<uint8_t> pixels;
};

Decoded DecodeHere(const std::vector<uint8_t>& jpeg) {
  Decoded result;
  int w = 0, h = 0;
  result.ok = JpegCodec::Decode(jpeg.data(), jpeg.size(),
                                JpegCodec::FORMAT_RGBA, &result.pixels, &w, &h);
  return result;
}

// On a thread whose decompressor has seen no picture.
Decoded DecodeOnANewThread(const std::vector<uint8_t>& jpeg) {
  Decoded result;
  // The join comes before the return, so the lambda has finished writing to result and the
  // references it captured stay valid throughout.
  std::thread([&] { result = DecodeHere(jpeg); }).join();
  return result;
}

// A stream may leave its tables out and use those of the picture decoded
// before it; its result must not depend on what the thread decoded earlier
// (a picture camera checks a file on one thread and shows it from another).
TEST(JpegCodecTest, AStreamWithoutItsTablesDecodesAsOnANewThread) {
  const QImage image = MakeBlocks(32, 32);
  // Quality 20 and fitted Huffman tables make both kinds of table differ from those in full, so
  // decoding with leftovers would change the outcome.
  const std::vector<uint8_t> before = ToOptimizedJpeg(MakeBlocks(48, 16), 20);
  const std::vector<uint8_t> full = ToJpeg(image);
  struct Case {
    const char* name;
    uint8_t marker;
  } cases[] = {{"no quantization tables", 0xDB}, {"no Huffman tables", 0xC4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> lacking = WithoutSegments(full, c.marker);
    ASSERT_LT(lacking.size(), full.size());
    const Decoded fresh = DecodeOnANewThread(lacking);
    ASSERT_TRUE(DecodeHere(before).ok);
    const Decoded here = DecodeHere(lacking);
    // Whether such a stream decodes at all is left open; the used thread just has to agree with
    // the new one, down to the pixels.
    EXPECT_EQ(fresh.ok, here.ok);
    EXPECT_EQ(fresh.pixels, here.pixels);
    // A whole stream decodes on the used thread as before.
    const Decoded again = DecodeHere(full);
    ASSERT_TRUE(again.ok);
    EXPECT_LE(MaxDifference(again.pixels, image, true), 8);
  }
}

TEST(JpegCodecTest, DecodeIntoTakesOnlyThePictureOfTheGivenSize) {
  const QImage image = MakeBlocks(48, 32);
  const std::vector<uint8_t> jpeg = ToJpeg(image);
  // 32 x 48 needs as many bytes as 48 x 32, so a check of the total alone would let it through.
  // The rows vector below fits the real picture exactly, 6144 bytes, and 48 x 31 asks for one row
  // less than that picture has.
  struct Case {
    int width, height;
    bool decodes;
  } const kCases[] = {{48, 32, true},
                      {32, 48, false},
                      {48, 31, false},
                      {16, 16, false},
                      {0, 0, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<uint8_t> rows(48 * 32 * 4, 0);
    EXPECT_EQ(c.decodes, JpegCodec::DecodeInto(jpeg.data(), jpeg.size(),
                                               JpegCodec::FORMAT_RGBA, c.width,
                                               c.height, rows.data()));
    if (c.decodes) {
      EXPECT_LE(MaxDifference(rows, image, true), 8);
    }
  }
  // A picture whose data ends early fails at its claimed size too.
  const std::vector<uint8_t> lying = WithFrameSize(jpeg, 480, 320);
  std::vector<uint8_t> rows(480 * 320 * 4);
  // The size asked for matches the altered header, so the refusal has to come from the missing
  // data and not from the size check.
  EXPECT_FALSE(JpegCodec::DecodeInto(lying.data(), lying.size(),
                                     JpegCodec::FORMAT_RGBA, 480, 320,
                                     rows.data()));
  EXPECT_FALSE(JpegCodec::DecodeInto(jpeg.data(), jpeg.size(),
                                     JpegCodec::FORMAT_RGBA, 48, 32, nullptr));
}

TEST(JpegCodecTest, EncodeIsReadBackByQt) {
  // Rows are 50 * 4 + 8 = 208 bytes apart, and the 8 bytes of padding keep the fill 0xEE. An
  // encoder that stepped by 200 would take them for pixels and shear the picture.
  const int width = 50, height = 30, row_bytes = width * 4 + 8;
  std::vector<uint8_t> pixels(static_cast<size_t>(row_bytes) * height, 0xEE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[static_cast<size_t>(y) * row_bytes + x * 4];
      p[0] = x < 25 ? 200 : 10;  // B
      p[1] = y < 15 ? 30 : 160;  // G
      p[2] = 90;                 // R
      p[3] = 255;
    }
  }
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(
      JpegCodec::Encode(pixels.data(), width, height, row_bytes, 95, &jpeg));
  const QImage decoded = JpegFromBytes(jpeg);
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(width, decoded.width());
  EXPECT_EQ(height, decoded.height());
  // Away from the block edges the colours survive.
  for (auto [x, y] : {std::pair{5, 5}, {40, 5}, {5, 25}, {40, 25}}) {
    const uint8_t* p = &pixels[static_cast<size_t>(y) * row_bytes + x * 4];
    const QRgb got = decoded.pixel(x, y);
    EXPECT_NEAR(p[2], qRed(got), 12) << x << "," << y;
    EXPECT_NEAR(p[1], qGreen(got), 12) << x << "," << y;
    EXPECT_NEAR(p[0], qBlue(got), 12) << x << "," << y;
  }
  EXPECT_EQ(gfx::Size(width, height),
            JpegCodec::GetImageSize(jpeg.data(), jpeg.size()));
}

TEST(JpegCodecTest, EncodeRejectsBadArguments) {
  std::vector<uint8_t> pixels(16 * 16 * 4, 0);
  std::vector<uint8_t> out;
  EXPECT_FALSE(JpegCodec::Encode(pixels.data(), 0, 16, 64, 80, &out));
  EXPECT_FALSE(JpegCodec::Encode(pixels.data(), 16, -1, 64, 80, &out));
  // A row of 16 pixels needs 64 bytes, so 63 is one too few.
  EXPECT_FALSE(JpegCodec::Encode(pixels.data(), 16, 16, 63, 80, &out));
  EXPECT_FALSE(JpegCodec::Encode(nullptr, 16, 16, 64, 80, &out));
  EXPECT_TRUE(out.empty());
}

TEST(JpegCodecTest, ImageSizeNeedsAWholePicture) {
  // Neither 33 nor 17 is a multiple of a JPEG block's side, so a size rounded up to whole blocks
  // would be noticed.
  const std::vector<uint8_t> jpeg = ToJpeg(MakeBlocks(33, 17));
  EXPECT_EQ(gfx::Size(33, 17),
            JpegCodec::GetImageSize(jpeg.data(), jpeg.size()));

  size_t scan = 0;
  // Finds the start-of-scan marker FF DA, so that the first case can end the stream right before
  // it. The second case drops the final two bytes, the end-of-image marker FF D9.
  for (size_t i = 2; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
      scan = i;
      break;
    }
  }
  ASSERT_GT(scan, 0u);
  struct Case {
    const char* name;
    size_t length;
  } cases[] = {
      {"headers only, no scan", scan},
      {"scan without end of image", jpeg.size() - 2},
      {"start-of-image only", 2},
      {"empty", 0},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(JpegCodec::GetImageSize(jpeg.data(), c.length).IsEmpty())
        << c.name;
  }
  const std::vector<uint8_t> not_jpeg = {0x89, 'P', 'N', 'G', 0, 0, 0, 0};
  EXPECT_TRUE(
      JpegCodec::GetImageSize(not_jpeg.data(), not_jpeg.size()).IsEmpty());
  EXPECT_TRUE(JpegCodec::IsSupported());
}

}  // namespace
}  // namespace base
