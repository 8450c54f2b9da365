#include "core/jbase/png_codec.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/tests/support/png_test_bytes.h"

namespace base {
namespace {

std::vector<uint8_t> ToPng(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "PNG"));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

QImage PngFromBytes(const std::vector<uint8_t>& bytes) {
  QImage image;
  image.loadFromData(bytes.data(), static_cast<int>(bytes.size()), "PNG");
  return image;
}

// Every pixel has its own colour and alpha.
QImage MakeTranslucent(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y,
                     qRgba(x * 13 % 256, y * 29 % 256, (x + y) * 7 % 256,
                           (x * 31 + y * 17) % 256));
  return image;
}

const uint8_t* PixelAt(const std::vector<uint8_t>& rows,
                       int width,
                       int x,
                       int y) {
  return &rows[(static_cast<size_t>(y) * width + x) * 4];
}

TEST(PngCodecTest, DecodesQtPixelsExactly) {
  const QImage source = MakeTranslucent(37, 21);
  const std::vector<uint8_t> png = ToPng(source);
  std::vector<uint8_t> rgba, bgra, native;
  int w = 0, h = 0;
  ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), PngCodec::FORMAT_RGBA,
                               &rgba, &w, &h));
  EXPECT_EQ(37, w);
  EXPECT_EQ(21, h);
  ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), PngCodec::FORMAT_BGRA,
                               &bgra, &w, &h));
  ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), PngCodec::FORMAT_NATIVE,
                               &native, &w, &h));
  const QImage premultiplied =
      source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const QRgb c = source.pixel(x, y);
      const uint8_t* p = PixelAt(rgba, w, x, y);
      ASSERT_EQ(qRed(c), p[0]);
      ASSERT_EQ(qGreen(c), p[1]);
      ASSERT_EQ(qBlue(c), p[2]);
      ASSERT_EQ(qAlpha(c), p[3]);
      const uint8_t* q = PixelAt(bgra, w, x, y);
      ASSERT_EQ(qBlue(c), q[0]);
      ASSERT_EQ(qRed(c), q[2]);
      ASSERT_EQ(qAlpha(c), q[3]);
      // Premultiplied B, G, R, A as Qt computes it, within rounding.
      const QRgb pm =
          reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y))[x];
      const uint8_t* n = PixelAt(native, w, x, y);
      ASSERT_NEAR(qBlue(pm), n[0], 1);
      ASSERT_NEAR(qGreen(pm), n[1], 1);
      ASSERT_NEAR(qRed(pm), n[2], 1);
      ASSERT_EQ(qAlpha(pm), n[3]);
    }
  }
}

TEST(PngCodecTest, ExpandsOtherPixelKinds) {
  QImage grey(9, 5, QImage::Format_Grayscale8);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x)
      grey.scanLine(y)[x] = static_cast<uchar>(x * 28 + y);
  QImage palette(6, 4, QImage::Format_Indexed8);
  palette.setColorTable(
      {qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 128), qRgba(10, 200, 30, 0)});
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x)
      palette.setPixel(x, y, (x + y) % 3);
  QImage deep(7, 3, QImage::Format_RGBA64);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      deep.setPixelColor(
          x, y, QColor::fromRgba64(x * 9000, 60000 - y * 7000, 1234, 65535));
  QImage opaque(8, 8, QImage::Format_RGB888);
  opaque.fill(QColor(12, 34, 56));

  for (const QImage& image : {grey, palette, deep, opaque}) {
    const std::vector<uint8_t> png = ToPng(image);
    // What an independent reader gets from the same file.
    const QImage expected =
        PngFromBytes(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(PngCodec::Decode(png.data(), png.size(), 0, &rgba, &w, &h))
        << image.format();
    ASSERT_EQ(expected.width(), w);
    ASSERT_EQ(expected.height(), h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const QRgb c = expected.pixel(x, y);
        const uint8_t* p = PixelAt(rgba, w, x, y);
        ASSERT_NEAR(qRed(c), p[0], 1) << image.format() << " " << x << "," << y;
        ASSERT_NEAR(qGreen(c), p[1], 1) << image.format();
        ASSERT_NEAR(qBlue(c), p[2], 1) << image.format();
        ASSERT_EQ(qAlpha(c), p[3]) << image.format();
      }
    }
  }
}

TEST(PngCodecTest, BadInputFails) {
  const std::vector<uint8_t> png = ToPng(MakeTranslucent(40, 40));
  std::vector<uint8_t> broken_crc = png;
  broken_crc[40] ^= 0xFF;  // Inside the first data chunk.
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int format;
  } cases[] = {
      {"truncated",
       std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), 0},
      {"signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8), 0},
      {"not a png", std::vector<uint8_t>(100, 7), 0},
      {"corrupt chunk", broken_crc, 0},
      {"unknown format", png, 3},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    int w = 0, h = 0;
    EXPECT_FALSE(PngCodec::Decode(c.bytes.data(), c.bytes.size(), c.format,
                                  &out, &w, &h))
        << c.name;
  }
}

TEST(PngCodecTest, OversizedPictureIsRefused) {
  const std::vector<uint8_t> png = test::PngHeaderClaiming(100000, 100000);
  std::vector<uint8_t> out;
  int w = 0, h = 0;
  EXPECT_FALSE(PngCodec::Decode(png.data(), png.size(), 0, &out, &w, &h));
  EXPECT_TRUE(out.empty());
}

TEST(PngCodecTest, ImageSizeReadsTheHeaderBytes) {
  const std::vector<uint8_t> png = ToPng(MakeTranslucent(300, 7));
  EXPECT_EQ(gfx::Size(300, 7), PngCodec::GetImageSize(png.data(), 24));
  EXPECT_TRUE(PngCodec::GetImageSize(png.data(), 23).IsEmpty());
  std::vector<uint8_t> arbitrary(24, 0);
  arbitrary[19] = 5;
  arbitrary[23] = 9;
  EXPECT_EQ(gfx::Size(5, 9), PngCodec::GetImageSize(arbitrary.data(), 24));
  const std::vector<uint8_t> wide = test::PngHeaderClaiming(0x80000000u, 12);
  EXPECT_EQ(gfx::Size(0, 12), PngCodec::GetImageSize(wide.data(), wide.size()));
}

std::vector<uint8_t> TranslucentPixels(int width, int height, int format) {
  const QImage source = MakeTranslucent(width, height);
  const QImage pm = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb c = format == PngCodec::FORMAT_NATIVE
                         ? reinterpret_cast<const QRgb*>(pm.constScanLine(y))[x]
                         : source.pixel(x, y);
      if (format == PngCodec::FORMAT_RGBA)
        pixels.insert(pixels.end(), {uint8_t(qRed(c)), uint8_t(qGreen(c)),
                                     uint8_t(qBlue(c)), uint8_t(qAlpha(c))});
      else
        pixels.insert(pixels.end(), {uint8_t(qBlue(c)), uint8_t(qGreen(c)),
                                     uint8_t(qRed(c)), uint8_t(qAlpha(c))});
    }
  }
  return pixels;
}

TEST(PngCodecTest, EncodeIsReadBackByQt) {
  const int width = 23, height = 11;
  const QImage source = MakeTranslucent(width, height);
  for (int format : {0, 1, 2}) {
    const std::vector<uint8_t> pixels =
        TranslucentPixels(width, height, format);
    std::vector<uint8_t> png;
    ASSERT_TRUE(PngCodec::Encode(pixels.data(), format,
                                 gfx::Size(width, height), width * 4, false, {},
                                 &png));
    const QImage decoded =
        PngFromBytes(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(width, decoded.width());
    ASSERT_TRUE(decoded.hasAlphaChannel());
    // Premultiplying loses precision where alpha is small.
    const int tolerance = format == 2 ? 255 : 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const QRgb want = source.pixel(x, y);
        const QRgb got = decoded.pixel(x, y);
        ASSERT_EQ(qAlpha(want), qAlpha(got)) << format;
        const int slack = tolerance ? 255 / std::max(1, qAlpha(want)) + 1 : 0;
        ASSERT_NEAR(qRed(want), qRed(got), slack)
            << format << " " << x << "," << y;
        ASSERT_NEAR(qGreen(want), qGreen(got), slack) << format;
        ASSERT_NEAR(qBlue(want), qBlue(got), slack) << format;
      }
    }
  }
}

bool Contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) !=
         bytes.end();
}

TEST(PngCodecTest, CommentsAndDiscardedTransparency) {
  const int width = 6, height = 4;
  const std::vector<uint8_t> pixels = TranslucentPixels(width, height, 0);
  std::vector<uint8_t> plain;
  ASSERT_TRUE(PngCodec::Encode(pixels.data(), 0, gfx::Size(width, height),
                               width * 4, false, {}, &plain));
  EXPECT_FALSE(Contains(plain, "tEXt"));

  std::vector<uint8_t> opaque;
  ASSERT_TRUE(PngCodec::Encode(
      pixels.data(), 0, gfx::Size(width, height), width * 4, true,
      {{"Title", "page 1"}, {"Author", "brivantel"}}, &opaque));
  const QImage decoded = PngFromBytes(opaque);
  ASSERT_FALSE(decoded.isNull());
  EXPECT_FALSE(decoded.hasAlphaChannel());
  EXPECT_EQ("page 1", decoded.text("Title").toStdString());
  EXPECT_EQ("brivantel", decoded.text("Author").toStdString());
  const QRgb first = decoded.pixel(0, 0);
  EXPECT_EQ(pixels[0], qRed(first));
  EXPECT_EQ(pixels[1], qGreen(first));
  EXPECT_EQ(pixels[2], qBlue(first));
}

TEST(PngCodecTest, EncodeRejectsBadArguments) {
  std::vector<uint8_t> pixels(8 * 8 * 4, 0);
  std::vector<uint8_t> out;
  EXPECT_FALSE(
      PngCodec::Encode(pixels.data(), 3, gfx::Size(8, 8), 32, false, {}, &out));
  EXPECT_FALSE(
      PngCodec::Encode(pixels.data(), 0, gfx::Size(0, 8), 32, false, {}, &out));
  EXPECT_FALSE(
      PngCodec::Encode(pixels.data(), 0, gfx::Size(8, 8), 31, false, {}, &out));
  EXPECT_FALSE(PngCodec::Encode(pixels.data(), 0, gfx::Size(8, 8), 32, false,
                                {{"", "no key"}}, &out));
  EXPECT_FALSE(PngCodec::Encode(pixels.data(), 0, gfx::Size(8, 8), 32, false,
                                {{std::string(80, 'k'), "key too long"}},
                                &out));
}

}  // namespace
}  // namespace base
