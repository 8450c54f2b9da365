/*
 * Builds small pictures in memory whose pixels the caller can compute for itself, so a decoder or
 * renderer can be checked against known values. The raster writers take their pixels from one
 * formula or one colour table, and the metafile writers draw a red rectangle on white. Formats
 * whose library wants a file go through a temporary one that is removed before the bytes are
 * returned. Encoder failures are reported as non-fatal gtest expectations. Linking this code also
 * registers a global environment that creates the Qt application before the first test.
 */
#include "meeting/whiteboard/renderer/tests/support/test_pictures.h"

#include <tiffio.h>
#include <uemf.h>
#include <unistd.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "gtest/gtest.h"

// Qt's offscreen platform and fontconfig keep objects for the life of the
// process; that is not this code's memory. Linked into every test program of
// the folder, once.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:QScreen::QScreen\n"
         "leak:QPlatformScreen::QPlatformScreen\n";
}

namespace wb {
namespace testing {

namespace {

// Qt draws text and SVG only with an application object.
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. The 1 overrides a value already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all
    // three are static.
    static int argc = 1;
    static char name[] = "wb_renderer_tests";
    static char* argv[] = {name, nullptr};
    app_ = new QGuiApplication(argc, argv);
  }

 private:
  // Kept to the end of the process: the offscreen platform's screens are
  // not all freed with the application.
  QGuiApplication* app_ = nullptr;
};

// Registered during static initialisation, before main runs the tests. Only the call matters, not
// the pointer; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

// Packs 0xAARRGGBB with full alpha; each colour channel wraps at 256. Pixel (10, 20) has red 70,
// green 100 and blue 90, which gives 0xFF46645A.
uint32_t PatternPixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
         static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
         static_cast<uint32_t>(((x + y) * 3) & 0xFF);
}

std::vector<uint8_t> PatternPixels(int width, int height) {
  // size_t{4} comes first so that the whole product is computed in size_t and not in int.
  std::vector<uint8_t> rows(size_t{4} * width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = PatternPixel(x, y);
      // Copies the value in host byte order; on a little-endian machine the low byte, blue, lands
      // first, giving B, G, R, A.
      std::memcpy(&rows[(size_t{4} * width * y) + 4 * x], &p, 4);
    }
  }
  return rows;
}

// JPEG is lossy, so decoded pixels only come near PatternPixel; compare them with a tolerance, for
// example through ColorDistance.
std::vector<uint8_t> MakeJpeg(int width, int height, int quality) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rows = PatternPixels(width, height);
  EXPECT_TRUE(base::JpegCodec::Encode(rows.data(), width, height, 4 * width,
                                      quality, &out));
  return out;
}

// PNG is lossless, so these pixels can be compared exactly.
std::vector<uint8_t> MakePng(int width, int height) {
  std::vector<uint8_t> out;
  const std::vector<uint8_t> rows = PatternPixels(width, height);
  EXPECT_TRUE(base::PngCodec::Encode(rows.data(), base::PngCodec::FORMAT_BGRA,
                                     gfx::Size(width, height), 4 * width, true,
                                     {}, &out));
  return out;
}

std::vector<uint8_t> MakeBmp(int width, int height) {
  // This format has no alpha of its own, which loses nothing because the pattern is opaque.
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, PatternPixel(x, y));
  }
  QByteArray bytes;
  // The buffer writes straight into bytes and has to be open before QImage can save to it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "BMP"));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

uint32_t FrameColor(int frame) {
  static const uint32_t kColors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                     0xFFFFFF00u, 0xFF00FFFFu};
  // The colours repeat after five frames: frame 5 is red like frame 0, so a mix-up of those two
  // would not show. Frame numbers start at 0.
  return kColors[frame % 5];
}

std::vector<uint8_t> MakeTiff(int width, int height, int frames) {
  // No frame has index -1, so every frame takes the ordinary RGB path.
  return MakeTiffClaiming(width, height, frames, -1, 0, 0);
}

// Lays out an 8-byte header, the strip, then one 114-byte directory per frame. With side 1024 a
// row is one run of 2 bytes, so the strip takes 2048 bytes and the first directory starts at 2056;
// three frames make 2398 bytes.
std::vector<uint8_t> MakeTiffSharingOneStrip(int frames, uint32_t side) {
  // Little-endian mark and the number 42; the last four bytes are the offset of the first
  // directory, filled in once the strip's length is known.
  std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 0, 0, 0, 0};
  auto put16 = [&](uint16_t v) {
    tiff.push_back(static_cast<uint8_t>(v));
    tiff.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(static_cast<uint16_t>(v));
    put16(static_cast<uint16_t>(v >> 16));
  };
  // Each row of side / 8 zero bytes is runs of 128 (0x81, 0x00).
  const uint32_t strip = static_cast<uint32_t>(tiff.size());
  for (uint32_t row = 0; row < side; ++row) {
    for (uint32_t run = 0; run < side / 8 / 128; ++run)
      tiff.insert(tiff.end(), {0x81, 0x00});
  }
  const uint32_t strip_bytes = static_cast<uint32_t>(tiff.size()) - strip;
  const uint32_t first = static_cast<uint32_t>(tiff.size());
  std::memcpy(tiff.data() + 4, &first, 4);
  for (int f = 0; f < frames; ++f) {
    // Taken before this directory is appended, so size() is its own start. Its length is 2 + 9 *
    // 12 + 4 = 114 bytes, and the next one follows directly; 0 ends the chain.
    const uint32_t next =
        f + 1 < frames ? static_cast<uint32_t>(tiff.size()) + 114 : 0;
    // Tag, type (3 is a 16-bit value, 4 a 32-bit one) and value, in the ascending tag order TIFF
    // requires. Photometric 0 makes zero bits white, and rows per strip equal to side keeps the
    // image in a single strip.
    const uint32_t entries[][3] = {
        {256, 4, side},  {257, 4, side}, {258, 3, 1},
        {259, 3, 32773}, {262, 3, 0},    {273, 4, strip},
        {277, 3, 1},     {278, 4, side}, {279, 4, strip_bytes},
    };
    put16(9);
    for (const auto& e : entries) {
      put16(static_cast<uint16_t>(e[0]));
      put16(static_cast<uint16_t>(e[1]));
      put32(1);
      // With a count of 1 the value fits in the entry itself. Little-endian order puts a 16-bit
      // value in the first two bytes, where readers look for it.
      put32(e[2]);
    }
    put32(next);
  }
  return tiff;
}

std::vector<uint8_t> MakeTiffClaiming(int width,
                                      int height,
                                      int frames,
                                      int large,
                                      int large_width,
                                      int large_height) {
  char path[] = "/tmp/wb_renderer_tiff_XXXXXX";
  // Reserves a unique name; the descriptor is not needed because TIFFOpen opens the path again.
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  TIFF* tiff = TIFFOpen(path, "w");
  EXPECT_NE(nullptr, tiff);
  std::vector<uint8_t> row(size_t{3} * width);
  for (int f = 0; f < frames; ++f) {
    // An index outside 0 to frames - 1 never matches, and then no frame is large.
    if (f == large) {
      TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, large_width);
      TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, large_height);
      TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
      TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 1);
      TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
      TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
      TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 256);
      TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
      TIFFSetField(tiff, TIFFTAG_PAGENUMBER, f, frames);
      // One bit a pixel, rounded up to whole bytes: 1001 pixels need 126 bytes. Zero bits are
      // white under MINISWHITE.
      const std::vector<uint8_t> white((large_width + 7) / 8, 0);
      for (int y = 0; y < large_height; ++y) {
        TIFFWriteScanline(tiff, const_cast<uint8_t*>(white.data()),
                          static_cast<uint32_t>(y), 0);
      }
      // Finishes this frame and starts an empty directory, so each pass has to set all its tags
      // again.
      TIFFWriteDirectory(tiff);
      continue;
    }
    // Compression is left unset: a new directory starts uncompressed, even right after the
    // PackBits frame.
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tiff, TIFFTAG_PAGENUMBER, f, frames);
    const uint32_t c = FrameColor(f);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = (c >> 16) & 0xFF;
      row[3 * x + 1] = (c >> 8) & 0xFF;
      row[3 * x + 2] = c & 0xFF;
    }
    for (int y = 0; y < height; ++y)
      TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    TIFFWriteDirectory(tiff);
  }
  // Closing flushes what libtiff still holds, so it must come before the file is read back.
  TIFFClose(tiff);
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
  unlink(path);
  return bytes;
}

std::vector<uint8_t> MakeEmf(int width,
                             int height,
                             int dpi,
                             const gfx::Rect& red) {
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  // libuemf opens a file for its output; the bytes are taken from memory.
  char path[] = "/tmp/wb_renderer_emf_XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  const int started = emf_start(path, 1 << 16, 1 << 14, &et);
  // The name can go at once, since the open stream keeps working without it.
  unlink(path);
  EXPECT_EQ(0, started);
  if (started != 0)
    return {};
  EXPECT_EQ(0, emf_htable_create(128, 128, &eht));
  // The reference device: its pixels and millimetres give the resolution.
  const U_SIZEL device = sizel_set(dpi * 10, dpi * 10);
  const U_SIZEL millimetres = sizel_set(254, 254);
  // Bounds include their last pixel, hence the - 1.
  const U_RECTL bounds =
      rectl_set(pointl_set(0, 0), pointl_set(width - 1, height - 1));
  // The frame is in hundredths of a millimetre, 2540 to the inch: 192 pixels at 96 dpi give 5080.
  // The division rounds down.
  const U_RECTL frame = rectl_set(
      pointl_set(0, 0), pointl_set(width * 2540 / dpi, height * 2540 / dpi));
  // The header has to be the first record. The final 1 lets emf_append free the record after
  // copying it.
  emf_append(reinterpret_cast<U_ENHMETARECORD*>(U_EMRHEADER_set(
                 bounds, frame, nullptr, 0, nullptr, device, millimetres, 0)),
             et, 1);
  uint32_t brush = 0;
  auto append = [&](char* rec) {
    emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, 1);
  };
  // Creating the brush fills in its handle, which the select record below needs, so the two stay
  // in this order.
  append(createbrushindirect_set(
      &brush, eht, logbrush_set(U_BS_SOLID, colorref_set(255, 255, 255), 0)));
  append(selectobject_set(brush, eht));
  // Without a pen the rectangles get no outline, only their fill.
  append(U_EMRSELECTOBJECT_set(U_NULL_PEN));
  append(U_EMRRECTANGLE_set(
      rectl_set(pointl_set(0, 0), pointl_set(width, height))));
  uint32_t redBrush = 0;
  append(createbrushindirect_set(
      &redBrush, eht, logbrush_set(U_BS_SOLID, colorref_set(255, 0, 0), 0)));
  append(selectobject_set(redBrush, eht));
  append(U_EMRRECTANGLE_set(rectl_set(pointl_set(red.x(), red.y()),
                                      pointl_set(red.right(), red.bottom()))));
  append(U_EMREOF_set(0, nullptr, et));
  // Copied out before emf_free releases the buffer.
  std::vector<uint8_t> bytes(et->buf, et->buf + et->used);
  // The header's byte and record counts are written when a file is
  // finished, which this one never is.
  const uint32_t counts[] = {static_cast<uint32_t>(et->used), et->records};
  // Offset 48 holds the byte count and offset 52 the record count, so the array order matters. The
  // 16-bit handle count follows at 56.
  std::memcpy(bytes.data() + 48, counts, sizeof(counts));
  const uint16_t handles = 8;
  std::memcpy(bytes.data() + 56, &handles, sizeof(handles));
  emf_free(&et);
  emf_htable_free(&eht);
  return bytes;
}

std::vector<uint8_t> MakeWmf(int width,
                             int height,
                             int units_per_inch,
                             const gfx::Rect& red) {
  std::vector<uint16_t> records;
  // Sizes are in 16-bit words and include the three words of size and function: two parameters
  // make a 5-word record.
  auto record = [&](uint16_t function, std::vector<uint16_t> params) {
    const uint32_t words = static_cast<uint32_t>(3 + params.size());
    records.push_back(static_cast<uint16_t>(words & 0xFFFF));
    records.push_back(static_cast<uint16_t>(words >> 16));
    records.push_back(function);
    records.insert(records.end(), params.begin(), params.end());
  };
  auto u16 = [](int value) { return static_cast<uint16_t>(value); };
  // Window origin and extent (y before x), then a white and a red
  // rectangle with a null pen: brush 0 and pen 1, brush 2.
  record(0x020B, {0, 0});
  record(0x020C, {u16(height), u16(width)});
  // A solid brush; the colour is 0x00BBGGRR with its low word first, so white is 0xFFFF, 0x00FF
  // and the red below is 0x00FF, 0x0000. Objects are numbered in order of creation, which the
  // select records rely on.
  record(0x02FC, {0, 0xFFFF, 0x00FF, 0});
  record(0x012D, {0});
  record(0x02FA, {5, 0, 0, 0, 0});
  record(0x012D, {1});
  record(0x041B, {u16(height), u16(width), 0, 0});
  record(0x02FC, {0, 0x00FF, 0x0000, 0});
  record(0x012D, {2});
  // Rectangle parameters run backwards: bottom, right, top, left.
  record(0x041B,
         {u16(red.bottom()), u16(red.right()), u16(red.y()), u16(red.x())});
  record(0x0000, {});
  uint32_t largest = 0;
  // Steps from record to record by each one's own size. The pen record is the longest here, at 8
  // words.
  for (size_t i = 0; i < records.size();) {
    const uint32_t words = records[i] | uint32_t{records[i + 1]} << 16;
    largest = std::max(largest, words);
    i += words;
  }
  // Counts the 9-word header and the records, 9 + 61 = 70 words; the placeable header is left out
  // of this total.
  const uint32_t total = static_cast<uint32_t>(9 + records.size());
  std::vector<uint16_t> words;
  if (units_per_inch > 0) {
    std::vector<uint16_t> placeable = {
        0xCDD7, 0x9AC6, 0, 0, 0, u16(width), u16(height), u16(units_per_inch),
        0,      0};
    uint16_t checksum = 0;
    // The checksum is the XOR of the ten words before it. For 100 x 50 at 96 units an inch it is
    // 0x5727.
    for (uint16_t word : placeable)
      checksum ^= word;
    placeable.push_back(checksum);
    words = placeable;
  }
  // The 3 is the number of objects, two brushes and a pen; change it if a record creates another.
  const std::vector<uint16_t> header = {1,
                                        9,
                                        0x0300,
                                        static_cast<uint16_t>(total & 0xFFFF),
                                        static_cast<uint16_t>(total >> 16),
                                        3,
                                        static_cast<uint16_t>(largest & 0xFFFF),
                                        static_cast<uint16_t>(largest >> 16),
                                        0};
  words.insert(words.end(), header.begin(), header.end());
  words.insert(words.end(), records.begin(), records.end());
  std::vector<uint8_t> bytes;
  // Splits each word low byte first, whatever the host's byte order.
  for (uint16_t word : words) {
    bytes.push_back(static_cast<uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return bytes;
}

// Replaces an existing file. If the path cannot be opened, the write does nothing and the result
// is false.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// Returns the largest difference of the four channels, alpha included, not their sum: 0xFF102030
// and 0xFF142A2F differ by 4, 10 and 1, so the result is 10.
int ColorDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                           static_cast<int>((b >> shift) & 0xFF));
    most = std::max(most, d);
  }
  return most;
}

}  // namespace testing
}  // namespace wb
