// Arbitrary bytes made into an image page for each picture kind (the TIFF
// path through a file) and drawn by the image renderer into 64 x 64, plus
// arbitrary raw pixel descriptions: no crash, bounded memory, nothing read
// or written outside a buffer. A page that is made has sizes from 1 to
// 1920, and a picture made anew (scaled, converted, rendered) decodes to
// those sizes; JPEG and PNG bytes within 1920 pixels are handed on as they
// came, with their header's sizes, undecoded. A first byte of 7 puts a
// sound enhanced-metafile header before the rest, so that its records
// reach the metafile's record checks and the converter behind them; a
// first byte of 8 does the same with a Windows metafile's placeable and
// standard headers.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QGuiApplication>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "base/scoped_temp_dir.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "meeting/whiteboard/analyser/image_pages.h"
#include "meeting/whiteboard/common/image_kind.h"
#include "meeting/whiteboard/renderer/wb_image_renderer.h"
#include "meeting/whiteboard/renderer/wb_render_engine.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

// Qt's offscreen platform and fontconfig keep objects for the life of the
// process; that is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\nleak:libfontconfig.so\nleak:QScreen::QScreen\n"
         "leak:QPlatformScreen::QPlatformScreen\n";
}

namespace {

// Raw blocks beyond this are cut: the description may claim anything.
constexpr uint32_t kMaxRawBlock = 1 << 20;

struct Env {
  Env() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "image_page_fuzzer";
    static char* argv[] = {name, nullptr};
    app = new QGuiApplication(argc, argv);
    if (!dir.CreateUniqueTempDir())
      abort();
    wb::InitWhiteboardRenderer(nullptr);
  }
  QGuiApplication* app;
  base::MessageLoop loop;
  base::ScopedTempDir dir;
};

// A 108-byte metafile header for a 96 x 48 picture at 96 dpi, counting
// `records` bytes of records after it.
std::vector<uint8_t> EmfHeader(size_t records) {
  std::vector<uint8_t> header(108, 0);
  const auto put = [&header](size_t at, uint32_t value) {
    std::memcpy(header.data() + at, &value, 4);
  };
  put(0, 1);  // EMR_HEADER
  put(4, 108);
  put(16, 95);  // bounds
  put(20, 47);
  put(32, 2540);  // frame, hundredths of a millimetre
  put(36, 1270);
  put(40, 0x464D4520);  // " EMF"
  put(44, 0x10000);
  put(48, static_cast<uint32_t>(std::min<size_t>(108 + records, UINT32_MAX)));
  put(56, 8);    // handles
  put(72, 960);  // the device in pixels
  put(76, 960);
  put(80, 254);  // and in millimetres
  put(84, 254);
  put(100, 254000);
  put(104, 254000);
  return header;
}

// The 22-byte placeable header of a 96 x 48 picture at 96 units an inch
// and the 18-byte metafile header, counting `records` bytes (whole words)
// of records after them, any of them as large as all.
std::vector<uint8_t> WmfHeaders(size_t records) {
  std::vector<uint8_t> header(40, 0);
  const auto put16 = [&header](size_t at, uint16_t value) {
    std::memcpy(header.data() + at, &value, 2);
  };
  const auto put32 = [&header](size_t at, uint32_t value) {
    std::memcpy(header.data() + at, &value, 4);
  };
  put32(0, 0x9AC6CDD7);
  put16(10, 96);  // right
  put16(12, 48);  // bottom
  put16(14, 96);  // units an inch
  uint16_t checksum = 0;
  for (size_t at = 0; at < 20; at += 2)
    checksum ^= static_cast<uint16_t>(header[at] | header[at + 1] << 8);
  put16(20, checksum);
  const uint32_t words =
      static_cast<uint32_t>(std::min<size_t>(records / 2, UINT32_MAX - 9));
  put16(22, 1);
  put16(24, 9);
  put16(26, 0x0300);
  put32(28, 9 + words);
  put16(32, 16);  // objects
  put32(34, words);
  return header;
}

Env& GetEnv() {
  static Env* env = new Env;
  return *env;
}

scoped_refptr<base::WrappedMemory> Block(const uint8_t* data, size_t size) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(data, size));
}

void CheckDecodes(const scoped_refptr<base::WrappedMemory>& block,
                  int format,
                  int width,
                  int height) {
  base::ReleasableMemory data = block->data();
  std::vector<uint8_t> rows;
  int w = 0;
  int h = 0;
  bool ok = false;
  if (format == 1) {
    ok = base::JpegCodec::Decode(data.data(), block->size(), 2, &rows, &w, &h);
  } else if (format == 2) {
    ok = base::PngCodec::Decode(data.data(), block->size(), 2, &rows, &w, &h);
  } else {
    return;
  }
  if (!ok || w != width || h != height)
    abort();
}

void Draw(wb::WBImageRenderer* renderer, int page) {
  std::vector<uint32_t> pixels(64 * 64);
  base::ImageBuffer target(pixels.data(), 64, 64, 256);
  const gfx::Rect rect(0, 0, 64, 64);
  renderer->SynchronousRender(page, &rect, &target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Env& env = GetEnv();
  if (size < 1)
    return 0;
  if (data[0] == 7 || data[0] == 8) {
    const bool enhanced = data[0] == 7;
    std::vector<uint8_t> metafile =
        enhanced ? EmfHeader(size - 1) : WmfHeaders(size - 1);
    metafile.insert(metafile.end(), data + 1, data + size);
    const int kind = enhanced ? static_cast<int>(wb::kWBImageEmf)
                              : static_cast<int>(wb::kImageKindWmf);
    wb::WBImageRenderer renderer;
    renderer.Initialize(1, 64, 64, nullptr);
    std::unique_ptr<wb::AnalysedPage> page =
        wb::MakeImagePage(Block(metafile.data(), metafile.size()), kind);
    if (page && (page->width < 1 || page->height < 1))
      abort();
    renderer.SetPageInfo(0, 0, 0, 0, kind, 0, 0, 0);
    renderer.SetPageData(0, Block(metafile.data(), metafile.size()));
    Draw(&renderer, 0);
    return 0;
  }
  const uint8_t mode = data[0] % 7;
  const uint8_t* rest = data + 1;
  const size_t restSize = size - 1;
  wb::WBImageRenderer renderer;
  renderer.Initialize(1, 64, 64, nullptr);

  if (mode == 6) {
    // A raw description: width, height, stride, block size.
    if (restSize < 16)
      return 0;
    int32_t fields[4];
    std::memcpy(fields, rest, sizeof(fields));
    const uint32_t blockSize =
        std::min(static_cast<uint32_t>(fields[3]), kMaxRawBlock);
    std::vector<uint8_t> block(blockSize == 0 ? 1 : blockSize, 0x5A);
    renderer.SetPageInfo(0, 0, 0, 0, 0, fields[0], fields[1], fields[2]);
    renderer.SetPageData(0, Block(block.data(), block.size()));
    Draw(&renderer, 0);
    return 0;
  }

  static const int kKinds[] = {1, 2, 3, 5, 6, 8};
  const int kind = kKinds[mode];
  std::unique_ptr<wb::AnalysedPage> page;
  if (kind == 8) {
    const base::FilePath file = env.dir.GetPath().Append("input.tif");
    if (!base::WriteFile(
            file, std::string(reinterpret_cast<const char*>(rest), restSize))) {
      return 0;
    }
    page = wb::LoadImageFile(file);
  } else {
    page = wb::MakeImagePage(Block(rest, restSize), kind);
  }
  if (page) {
    if (page->width < 1 || page->height < 1 ||
        page->width > wb::kLargestPictureSide ||
        page->height > wb::kLargestPictureSide || !page->primaryData) {
      abort();
    }
    const bool handedOn =
        (kind == 1 || kind == 2) &&
        page->primaryData->size() == static_cast<int32_t>(restSize);
    if (!handedOn) {
      CheckDecodes(page->primaryData, page->primaryFormat, page->pixelWidth,
                   page->pixelHeight);
    }
    if (page->secondaryData) {
      CheckDecodes(page->secondaryData, page->secondaryFormat, page->pixelWidth,
                   page->pixelHeight);
    }
  }
  // The bytes themselves, as a page of that kind, drawn.
  renderer.SetPageInfo(0, 0, 0, 0, kind, 0, 0, 0);
  renderer.SetPageData(0, Block(rest, restSize));
  Draw(&renderer, 0);
  return 0;
}
