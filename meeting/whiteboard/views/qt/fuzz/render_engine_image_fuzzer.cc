// Bytes as a page picture of kinds 0 to 3 (the first byte) drawn by the Qt
// render engine into a 32 x 32 rectangle of a 64 x 64 target: no crash,
// memory bounded (no picture above the page limit is decoded), and no pixel
// outside the rectangle ever changes.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/tests/support/qt_views_test_support.h"
#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"

namespace {

constexpr int kSide = 64;
constexpr uint32_t kPaper = 0xFF123456u;

// Broken pictures are the point here: the decoders' complaints are noise.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  static const bool quiet = (qInstallMessageHandler(Quiet), true);
  (void)quiet;
  wb::qttest::EnsureApplication();
  std::vector<uint32_t> pixels(kSide * kSide, kPaper);
  base::ImageBuffer target(pixels.data(), kSide, kSide, kSide * 4);
  const gfx::Rect rect(16, 8, 32, 32);
  wb::WbViewsRenderEngine engine;
  engine.DrawEncodedImage(&target, &rect, data + 1, static_cast<int>(size - 1),
                          data[0] % 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (!rect.Contains(x, y) && pixels[y * kSide + x] != kPaper)
        abort();
    }
  }
  return 0;
}
