// Opens arbitrary bytes as a PDF document, with and without a password and
// through both kinds of loader, reads the page count and sizes and renders
// pages 0 to 2 into a 64 x 64 target with a clip. Sizes are never negative
// and no pixel outside the clip (nor the row padding) changes. Leaks are
// checked, fontconfig's own configuration aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/jpdf/pdf_engine.h"

namespace {

constexpr int kSide = 64;
// Row padding beyond the target's width, which must stay untouched.
constexpr int kStridePixels = kSide + 8;
constexpr uint32_t kGuard = 0xA5C3E1F0u;

class BytesLoader : public jpdf::PDFEngine::Loader {
 public:
  BytesLoader(const uint8_t* data, size_t size, bool contiguous)
      : data_(data), size_(size), contiguous_(contiguous) {}
  ~BytesLoader() override = default;

  int ReadBlock(unsigned position, void* destination, unsigned count) override {
    if (uint64_t{position} + count > size_)
      return 0;
    if (count > 0)
      std::memcpy(destination, data_ + position, count);
    return 1;
  }
  unsigned GetSize() override { return static_cast<unsigned>(size_); }
  const void* GetData() override { return contiguous_ ? data_ : nullptr; }

 private:
  const uint8_t* data_;
  size_t size_;
  bool contiguous_;
};

void Check(bool condition) {
  if (!condition)
    std::abort();
}

void RenderWithGuards(jpdf::PDFEngine* engine, int page) {
  const gfx::Rect clip(9, 5, 40, 47);
  std::vector<uint32_t> pixels(static_cast<size_t>(kStridePixels) * kSide,
                               kGuard);
  engine->RenderPage(page, gfx::Rect(0, 0, kSide, kSide), clip,
                     kStridePixels * 4, 0, pixels.data());
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kStridePixels; ++x) {
      if (!clip.Contains(x, y))
        Check(pixels[static_cast<size_t>(y) * kStridePixels + x] == kGuard);
    }
  }
}

}  // namespace

// Fontconfig, which Poppler asks for a stand-in of a font a document does not
// embed, keeps its configuration for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (bool contiguous : {true, false}) {
    for (const char* password : {"", "secret"}) {
      BytesLoader loader(data, size, contiguous);
      jpdf::PDFEngine* engine = jpdf::PDFEngine::Create();
      const int result = engine->Load(&loader, password);
      Check(result == 0 || result == -1 || result == -2 || result == -3);
      const int pages = engine->GetPageCount();
      Check(pages >= 0);
      Check(result == 0 || pages == 0);
      for (int page = 0; page < 3; ++page) {
        Check(engine->GetPageWidth(page) >= 0);
        Check(engine->GetPageHeight(page) >= 0);
        if (page >= pages)
          Check(engine->GetPageWidth(page) == 0);
        RenderWithGuards(engine, page);
      }
      jpdf::PDFEngine::Delete(engine);
    }
  }
  return 0;
}
