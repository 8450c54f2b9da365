// A sharer's JPEG tile of any bytes, painted into a viewer's picture as the
// decoder's worker paints it: the first two bytes give the tile's width and
// height (1 to 64 each), the rest is the tile. The painter holds at most
// twice its picture, and the honest frame after it paints exactly as it
// paints into a fresh picture.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ref_counted_memory.h"
#include "core/jbase/jpeg_codec.h"
#include "meeting/screenshare/core/desktop_frame.h"
#include "meeting/screenshare/core/desktop_frame_buffer.h"
#include "meeting/screenshare/core/desktop_frame_tile.h"
#include "meeting/screenshare/core/desktop_image_painter.h"

namespace {

constexpr int kSide = 64;

void Check(bool condition) {
  if (!condition)
    __builtin_trap();
}

std::unique_ptr<ss::DesktopFrame> TileFrame(const ss::DesktopRect& rect,
                                            const uint8_t* jpeg,
                                            size_t size) {
  auto frame = std::make_unique<ss::DesktopFrame>(
      ss::DesktopSize(kSide, kSide), ss::DesktopSize(kSide, kSide),
      ss::DesktopFrame::kTypeJpeg, ss::DesktopFrame::kPixelOrderBgra);
  frame->AddRect(std::make_unique<ss::DesktopFrameTile>(
      rect,
      base::MakeRefCounted<ss::DesktopFrameBuffer>(
          1, rect, base::MakeRefCounted<base::RefCountedBytes>(jpeg, size))));
  return frame;
}

// A whole-desktop tile of a gradient, as the sharer's encoder makes them.
const std::vector<uint8_t>& HonestTile() {
  static const std::vector<uint8_t>* const tile = [] {
    std::vector<uint8_t> pixels(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        uint8_t* p = &pixels[(y * kSide + x) * 4];
        p[0] = static_cast<uint8_t>(x * 4);
        p[1] = static_cast<uint8_t>(y * 4);
        p[2] = static_cast<uint8_t>((x + y) * 2);
        p[3] = 0xFF;
      }
    }
    auto* jpeg = new std::vector<uint8_t>;
    Check(base::JpegCodec::Encode(pixels.data(), kSide, kSide, kSide * 4, 80,
                                  jpeg));
    return jpeg;
  }();
  return *tile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  const int width = 1 + data[0] % kSide;
  const int height = 1 + data[1] % kSide;
  const ss::DesktopRect rect(0, 0, width, height);
  const size_t picture = size_t{kSide} * kSide * 4;

  ss::DesktopImagePainter painter;
  painter.Paint(*TileFrame(rect, data + 2, size - 2));
  Check(painter.width() == kSide && painter.height() == kSide);
  Check(painter.image().size() == picture);
  Check(painter.peak_bytes() <= 2 * picture);

  const std::vector<uint8_t>& honest = HonestTile();
  const ss::DesktopRect whole(0, 0, kSide, kSide);
  painter.Paint(*TileFrame(whole, honest.data(), honest.size()));
  ss::DesktopImagePainter fresh;
  fresh.Paint(*TileFrame(whole, honest.data(), honest.size()));
  Check(painter.image().size() == picture);
  Check(std::memcmp(painter.image().cdata(), fresh.image().cdata(), picture) ==
        0);
  Check(painter.peak_bytes() <= 2 * picture);
  return 0;
}
