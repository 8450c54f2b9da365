/*
 * Draws pictures, raw pixels, fills and text into small 32-bit buffers and checks the resulting
 * pixels. Fixture tests start from a white 200 x 100 target, so a call that must draw nothing is
 * checked by counting pixels that are not white. Some tests use the Qt engine alone, others place
 * it inside DefaultRenderEngine to see both work together. The pictures are built in memory,
 * including PNGs whose header promises more than they hold. The memory test has two halves: a
 * fixture test starts a child process, which limits its own address space before drawing.
 */
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"

#include <sys/resource.h>
#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageWriter>
#include <QtEndian>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "meeting/whiteboard/renderer/default_render_engine.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"

namespace wb {
namespace {

using qttest::kRed;
using qttest::kWhite;

std::vector<uint8_t> Png(const QImage& image) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  QImageWriter writer(&device, "png");
  // EXPECT and not ASSERT, because ASSERT can be used only in functions that return void.
  EXPECT_TRUE(writer.write(image));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> Jpeg(uint32_t colour, int width, int height) {
  // The width is widened before the multiplication, so the count is worked out as size_t. Rows are
  // packed without gaps, which is why the encoder gets width * 4 as the row length.
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, colour);
  std::vector<uint8_t> out;
  EXPECT_TRUE(
      base::JpegCodec::Encode(reinterpret_cast<const uint8_t*>(pixels.data()),
                              width, height, width * 4, 95, &out));
  return out;
}

QImage Solid(uint32_t colour, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  // For this format fill() takes the number as the pixel itself, so colours are written as
  // 0xAARRGGBB.
  image.fill(colour);
  return image;
}

// A PNG that declares `width` x `height` black grey-scale pixels and holds
// `rows` of them.
std::vector<uint8_t> DeclaringPng(uint32_t width, uint32_t height, int rows) {
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // Appends one PNG chunk: length, type, data, checksum, with the numbers in big-endian order. The
  // length counts the data alone, but the checksum covers type and data, so body joins those two
  // first.
  auto chunk = [&out](const char* type, const std::vector<uint8_t>& data) {
    uint8_t length[4];
    qToBigEndian(static_cast<uint32_t>(data.size()), length);
    out.insert(out.end(), length, length + 4);
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    uint8_t crc[4];
    qToBigEndian(static_cast<uint32_t>(crc32(0, body.data(), body.size())),
                 crc);
    out.insert(out.end(), crc, crc + 4);
  };
  // Width goes to bytes 0 to 3 and height to bytes 4 to 7. The bytes left at zero also select the
  // standard compression and filter methods and no interlacing.
  std::vector<uint8_t> header(13, 0);
  qToBigEndian(width, header.data());
  qToBigEndian(height, header.data() + 4);
  header[8] = 8;  // Bit depth; colour type 0, grey.
  chunk("IHDR", header);
  // A row is one filter byte, 0 for none, and one byte per pixel. Four rows of a picture 20000
  // wide thus take 4 * 20001 = 80004 bytes, whatever height the header declares.
  const QByteArray held(static_cast<int>(rows * (width + 1)), '\0');
  // qCompress() puts the uncompressed length in four bytes before the stream; they are no part of
  // a PNG and are cut off.
  const QByteArray packed = qCompress(held).mid(4);  // The zlib stream.
  chunk("IDAT", std::vector<uint8_t>(packed.begin(), packed.end()));
  chunk("IEND", {});
  return out;
}

// Walks the buffer as one run of width * height pixels, so it relies on rows without padding.
int CountNot(const base::ImageBuffer& buffer, uint32_t colour) {
  int count = 0;
  for (int i = 0; i < buffer.width() * buffer.height(); ++i)
    count += buffer.pixels()[i] != colour;
  return count;
}

class WbViewsRenderEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qttest::EnsureApplication();
    target_.reset(new base::ImageBuffer(200, 100));
    Clear();
  }
  void Clear() {
    std::fill(target_->pixels(),
              target_->pixels() + target_->width() * target_->height(), kWhite);
  }
  // Makes no range check: on the 200 wide target, x = 200 would read the first pixel of the next
  // row.
  uint32_t At(int x, int y) const {
    return target_->pixels()[y * target_->width() + x];
  }
  // Every pixel inside `rect` is `inside`, every other one white.
  void ExpectRect(const gfx::Rect& rect, uint32_t inside) {
    // Mismatches are counted and reported once, so a wrong picture gives one failure and not
    // thousands.
    int wrong = 0;
    for (int y = 0; y < target_->height(); ++y) {
      for (int x = 0; x < target_->width(); ++x)
        wrong += At(x, y) != (rect.Contains(x, y) ? inside : kWhite);
    }
    EXPECT_EQ(wrong, 0);
  }

  std::unique_ptr<base::ImageBuffer> target_;
};

TEST_F(WbViewsRenderEngineTest, ClaimsRawPixelsAndPngOnly) {
  WbViewsRenderEngine engine;
  // The index is the kind. Claiming kind 0 does not mean that DrawEncodedImage() draws it: a later
  // test passes kind 0 there and expects an untouched target.
  const bool expected[] = {true, false, true, false, false, false};
  for (int kind = 0; kind < 6; ++kind)
    EXPECT_EQ(engine.SupportsKind(kind), expected[kind]) << kind;
}

TEST_F(WbViewsRenderEngineTest, PicturesThroughTheDefaultEngine) {
  DefaultRenderEngine engine(std::make_unique<WbViewsRenderEngine>());
  const gfx::Rect rect(10, 20, 100, 50);
  // PNG is drawn by Qt, JPEG decoded by the default engine.
  engine.DrawEncodedImage(target_.get(), &rect, Png(Solid(kRed, 4, 4)).data(),
                          static_cast<int>(Png(Solid(kRed, 4, 4)).size()),
                          kWBImagePng);
  ExpectRect(rect, kRed);
  Clear();
  const std::vector<uint8_t> jpeg = Jpeg(0xFF0000FFu, 8, 8);
  engine.DrawEncodedImage(target_.get(), &rect, jpeg.data(),
                          static_cast<int>(jpeg.size()), kWBImageJpeg);
  // JPEG is lossy, so blue is tested by range: at least 0xF0 of blue and at most 0x10 of red.
  const uint32_t blue = At(50, 40);
  EXPECT_LE(blue & 0xFF, 0xFFu);
  EXPECT_GE(blue & 0xFF, 0xF0u);
  EXPECT_LE((blue >> 16) & 0xFF, 0x10u);
  // The rectangle covers x from 10 to 109 and y from 20 to 69, so 9, 110 and row 70 lie just
  // outside it.
  EXPECT_EQ(At(9, 40), kWhite);
  EXPECT_EQ(At(110, 40), kWhite);
  EXPECT_NE(At(109, 69), kWhite);
  EXPECT_EQ(At(109, 70), kWhite);
}

TEST_F(WbViewsRenderEngineTest, WhatDoesNotDecodeLeavesTheTarget) {
  WbViewsRenderEngine engine;
  const gfx::Rect rect(0, 0, 50, 50);
  const std::vector<uint8_t> png = Png(Solid(kRed, 4, 4));
  // The first 16 bytes, the signature and the start of the header chunk, stay intact. The data
  // still looks like a PNG and fails only when its header is read.
  std::vector<uint8_t> broken = png;
  for (size_t i = 16; i < broken.size(); ++i)
    broken[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> jpeg = Jpeg(kRed, 8, 8);
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    int kind;
  } cases[] = {
      {"kind 0", &png, 0},           {"kind 3", &png, 3},
      {"broken PNG", &broken, 2},    {"JPEG read as PNG", &jpeg, 2},
      {"PNG read as JPEG", &png, 1},
  };
  // The target is not cleared between cases, as none may change it. The kind decides how bytes are
  // read; content of another format is not detected and drawn instead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.DrawEncodedImage(target_.get(), &rect, c.bytes->data(),
                            static_cast<int>(c.bytes->size()), c.kind);
    EXPECT_EQ(CountNot(*target_, kWhite), 0);
  }
  // An empty input, a missing rectangle and a missing target each have to return without drawing
  // or crashing.
  engine.DrawEncodedImage(target_.get(), &rect, png.data(), 0, 2);
  engine.DrawEncodedImage(target_.get(), nullptr, png.data(),
                          static_cast<int>(png.size()), 2);
  engine.DrawEncodedImage(nullptr, &rect, png.data(),
                          static_cast<int>(png.size()), 2);
  EXPECT_EQ(CountNot(*target_, kWhite), 0);
}

TEST_F(WbViewsRenderEngineTest, PixelsAndBuffersScaledIntoTheRectangle) {
  WbViewsRenderEngine engine;
  // Left half red, right half blue.
  std::vector<uint32_t> pixels(4 * 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x)
      pixels[y * 4 + x] = x < 2 ? kRed : 0xFF0000FFu;
  }
  const gfx::Rect rect(10, 20, 100, 50);
  const gfx::Rect left(0, 0, 2, 2);
  // A row is 4 pixels of 4 bytes, hence 16. The red half is stretched from 2 x 2 to 100 x 50, and
  // since every pixel must be pure red, no blue may bleed in from the next column.
  engine.DrawPixels(target_.get(), &rect,
                    reinterpret_cast<const uint8_t*>(pixels.data()), 4, 2, 16,
                    &left);
  ExpectRect(rect, kRed);
  Clear();
  // A source rectangle reaching past the pixels is cut to them.
  const gfx::Rect past(2, 0, 10, 10);
  base::ImageBuffer source(pixels.data(), 4, 2, 16);
  engine.DrawImage(target_.get(), &rect, &source, &past);
  ExpectRect(rect, 0xFF0000FFu);
  // Rows shorter than the width draw nothing.
  Clear();
  // 8 bytes per row cannot hold 4 pixels, which need 16.
  engine.DrawPixels(target_.get(), &rect,
                    reinterpret_cast<const uint8_t*>(pixels.data()), 4, 2, 8,
                    &left);
  EXPECT_EQ(CountNot(*target_, kWhite), 0);
}

TEST_F(WbViewsRenderEngineTest, FillBlendsOverThePixels) {
  DefaultRenderEngine engine(std::make_unique<WbViewsRenderEngine>());
  const gfx::Rect rect(10, 20, 100, 50);
  // Alpha 0x80 is 128 of 255. Over white, red stays 255 while green and blue drop to 255 - 128 =
  // 127; the tolerance of 1 allows for rounding.
  engine.FillRect(target_.get(), &rect, 0x80FF0000u);
  const uint32_t pink = At(10, 20);
  EXPECT_EQ(pink >> 24, 0xFFu);
  EXPECT_EQ((pink >> 16) & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>((pink >> 8) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>(pink & 0xFF), 127, 1);
  ExpectRect(rect, pink);
}

TEST_F(WbViewsRenderEngineTest, TextStaysInsideItsRectangle) {
  WbViewsRenderEngine engine;
  WBFontDesc font;
  font.family = "Liberation Sans";
  font.pixelSize = 18;
  const gfx::Rect rect(20, 30, 120, 30);
  engine.DrawText(target_.get(), &rect, u"Page 3", Qt::AlignCenter, kRed, font);
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < target_->height(); ++y) {
    for (int x = 0; x < target_->width(); ++x) {
      if (At(x, y) == kWhite)
        continue;
      (rect.Contains(x, y) ? inside : outside) += 1;
    }
  }
  // Asks only that something visible was drawn, so the test does not depend on exact glyph shapes.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
}

TEST_F(WbViewsRenderEngineTest, TwoThreadsDrawAtOnce) {
  const std::vector<uint8_t> png = Png(Solid(kRed, 16, 16));
  WbViewsRenderEngine engine;
  WBFontDesc font;
  font.family = "Liberation Sans";
  font.pixelSize = 12;
  // Both threads share the engine, the picture and the font; the target alone is their own. The
  // opaque picture covers the full 64 x 64 buffer first, so its earlier content does not matter.
  auto draw = [&engine, &png, &font](base::ImageBuffer* target) {
    const gfx::Rect rect(0, 0, 64, 64);
    for (int i = 0; i < 20; ++i) {
      engine.DrawEncodedImage(target, &rect, png.data(),
                              static_cast<int>(png.size()), kWBImagePng);
      engine.FillRect(target, &rect, 0x400000FFu);
      engine.DrawText(target, &rect, u"cache", 0, 0xFF000000u, font);
    }
  };
  base::ImageBuffer a(64, 64);
  base::ImageBuffer b(64, 64);
  std::thread other(draw, &b);
  draw(&a);
  other.join();
  // Both ran the same 20 rounds, so the buffers must agree byte for byte.
  EXPECT_EQ(std::memcmp(a.pixels(), b.pixels(), 64 * 64 * 4), 0);
}

// Run in a child whose address space cannot hold the declared picture.
TEST(WbViewsRenderEngineChild, AHugeDeclaredPictureAllocatesNothing) {
  if (!qttest::IsChild("BRV_WB_HUGE_PNG_CHILD"))
    GTEST_SKIP() << "runs in a child of HugeDeclaredPicturesDrawNothing";
  std::ifstream status("/proc/self/status");
  std::string line;
  uint64_t vm_kb = 0;
  // The value is in kB. substr(7) drops the label, and stoull() skips the blanks and stops at the
  // unit.
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0)
      vm_kb = std::stoull(line.substr(7));
  }
  ASSERT_GT(vm_kb, 0u);
  // Room for what drawing a page needs, far from 20000 x 20000 x 4 bytes.
  const rlim_t limit = (vm_kb << 10) + (rlim_t{256} << 20);
  const rlimit rl = {limit, limit};
  // The hard limit is lowered too and an ordinary process cannot raise it again, which is why this
  // runs in a process of its own.
  ASSERT_EQ(setrlimit(RLIMIT_AS, &rl), 0);
  const std::vector<uint8_t> png = DeclaringPng(20000, 20000, 4);
  base::ImageBuffer target(64, 64);
  std::fill(target.pixels(), target.pixels() + 64 * 64, kWhite);
  const gfx::Rect rect(0, 0, 64, 64);
  WbViewsRenderEngine engine;
  engine.DrawEncodedImage(&target, &rect, png.data(),
                          static_cast<int>(png.size()), kWBImagePng);
  EXPECT_EQ(CountNot(target, kWhite), 0);
}

TEST_F(WbViewsRenderEngineTest, HugeDeclaredPicturesDrawNothing) {
  // A picture within the bound still draws; the PNG itself is a few rows.
  const std::vector<uint8_t> small = DeclaringPng(40, 40, 40);
  const gfx::Rect rect(0, 0, 50, 50);
  WbViewsRenderEngine engine;
  // Also shows that DeclaringPng() builds a readable file, so the huge one is not turned away
  // merely for being malformed.
  engine.DrawEncodedImage(target_.get(), &rect, small.data(),
                          static_cast<int>(small.size()), kWBImagePng);
  EXPECT_GT(CountNot(*target_, kWhite), 0);
  // The string names the TEST above, and the variable is the one it passes to IsChild(); they have
  // to change together.
  EXPECT_EQ(qttest::RunChildTest(
                "WbViewsRenderEngineChild.AHugeDeclaredPictureAllocatesNothing",
                "BRV_WB_HUGE_PNG_CHILD"),
            0);
}

}  // namespace
}  // namespace wb
