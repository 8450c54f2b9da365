// A peer's page data of any bytes for a shared PDF document: the first
// byte's lowest bit says whether the document stores the password "secret",
// the rest is page 0's data, given to the PDF renderer as it arrives and
// drawn (pages 0 to 2, each by its drawing process) into a target with a
// clip. No pixel outside the clip changes, and an honest file sent after it
// loads into the same renderer and draws its pages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/ref_counted_memory.h"
#include "core/jbase/image_buffer.h"
#include "core/jbase/wrapped_ref_counted_memory.h"
#include "core/jpdf/tests/support/test_pdfs.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"
#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"
#include "meeting/whiteboard/renderer/wb_renderer_startup.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr uint32_t kNotDrawn = 0xFF123456u;
constexpr uint32_t kGreen = 0xFF00FF00u;

void Check(bool condition) {
  if (!condition)
    std::abort();
}

scoped_refptr<base::WrappedMemory> Block(const uint8_t* data, size_t size) {
  return base::WrapRefCountedMemory(
      base::MakeRefCounted<base::RefCountedBytes>(data, size));
}

// Draws `page` with a clip; false when a pixel outside it changed. The
// pixel at the clip's centre goes to `centre`.
bool DrawsInsideTheClip(wb::WBPdfRenderer* renderer,
                        int page,
                        uint32_t* centre) {
  std::vector<uint32_t> pixels(kWidth * kHeight, kNotDrawn);
  base::ImageBuffer target(pixels.data(), kWidth, kHeight, kWidth * 4);
  const gfx::Rect clip(7, 5, 40, 33);
  renderer->SynchronousRender(page, &clip, &target);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (!clip.Contains(x, y) && pixels[y * kWidth + x] != kNotDrawn)
        return false;
    }
  }
  *centre = pixels[(clip.y() + clip.height() / 2) * kWidth + clip.x() +
                   clip.width() / 2];
  return true;
}

struct Setup {
  Setup() : honest(jpdf::testing::MakeThreePagePdf()) {
    wb::InitWhiteboardRenderer(nullptr);
  }
  base::MessageLoop loop;
  const std::vector<char> honest;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup* setup = new Setup;
  if (size < 1)
    return 0;
  const std::string password = (data[0] & 1) ? "secret" : "";
  wb::WBDocAttributes attributes;
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kVersionOffset, "2.0", 3);
  std::memcpy(attributes.bytes + wb::WBDocAttributes::kPasswordOffset,
              password.data(), password.size());
  wb::WBPdfRenderer renderer;
  renderer.Initialize(3, 842, 595, &attributes);
  const bool loaded = renderer.SetPageData(0, Block(data + 1, size - 1));
  for (int page = 0; page < 3; ++page) {
    uint32_t centre = 0;
    Check(DrawsInsideTheClip(&renderer, page, &centre));
    if (!loaded)
      Check(centre == kNotDrawn);
  }
  // The sharer's next file replaces it in the same engine. (Its password,
  // if the document stores one, does not lock it: an unlocked file opens
  // with any password.)
  const auto* honest = reinterpret_cast<const uint8_t*>(setup->honest.data());
  Check(renderer.SetPageData(0, Block(honest, setup->honest.size())));
  uint32_t centre = 0;
  Check(DrawsInsideTheClip(&renderer, 1, &centre));
  Check(centre == kGreen);
  return 0;
}
