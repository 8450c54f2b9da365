/*
 * Reads a PDF wholly into memory, hands it to the PDF engine through a Loader, and turns pages
 * into PNG pictures. Open must succeed before there are pages to ask for; until then page_count is
 * 0, PageSize is empty and RenderPng fails. The engine works on the Loader and the Loader on
 * bytes_, so they are released in that order. BlankPng needs no open document.
 */
#include "meeting/whiteboard/analyser/com/exported_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/file_util.h"
#include "core/jbase/png_codec.h"
#include "core/jpdf/pdf_engine.h"

namespace wb {

namespace {

// An exported document larger than this is not read.
constexpr size_t kMaxPdfBytes = size_t{1} << 30;

// Both limits apply: 8192 x 2048 is exactly kMaxPixels and passes, while 8192 x 2049 fails
// although each side is allowed.
bool SizeOk(const gfx::Size& size) {
  return size.width() >= 1 && size.height() >= 1 &&
         size.width() <= ExportedPdf::kMaxSide &&
         size.height() <= ExportedPdf::kMaxSide &&
         int64_t{size.width()} * size.height() <= ExportedPdf::kMaxPixels;
}

bool EncodeBgra(const std::vector<uint8_t>& pixels,
                const gfx::Size& size,
                std::vector<uint8_t>* png) {
  return base::PngCodec::Encode(pixels.data(), base::PngCodec::FORMAT_BGRA,
                                size, size.width() * 4, true, {}, png);
}

}  // namespace

// Holds a reference to the caller's string, not a copy, so bytes_ must neither change nor go away
// while a Loader is in use.
class ExportedPdf::Loader : public jpdf::PDFEngine::Loader {
 public:
  explicit Loader(const std::string& bytes) : bytes_(bytes) {}
  int ReadBlock(unsigned position, void* destination, unsigned count) override {
    // The sum is made in 64 bits; in 32 bits, position 4294967295 plus count 1 would wrap to 0 and
    // pass the check.
    if (uint64_t{position} + count > bytes_.size() || !destination)
      return 0;
    std::memcpy(destination, bytes_.data() + position, count);
    return 1;
  }
  // The cast loses nothing, since Open reads at most 2^30 bytes.
  unsigned GetSize() override { return static_cast<unsigned>(bytes_.size()); }
  const void* GetData() override { return bytes_.data(); }

 private:
  const std::string& bytes_;
};

void ExportedPdf::EngineDeleter::operator()(jpdf::PDFEngine* engine) const {
  jpdf::PDFEngine::Delete(engine);
}

constexpr int ExportedPdf::kMaxSide;
constexpr int64_t ExportedPdf::kMaxPixels;

ExportedPdf::ExportedPdf() = default;

ExportedPdf::~ExportedPdf() {
  engine_.reset();
  loader_.reset();
}

bool ExportedPdf::Open(const base::FilePath& pdf) {
  // Drops the old engine and loader before bytes_ changes under them, so an object can be opened
  // again.
  engine_.reset();
  loader_.reset();
  bytes_.clear();
  if (!base::ReadFileToStringWithMaxSize(pdf, &bytes_, kMaxPdfBytes) ||
      bytes_.empty()) {
    return false;
  }
  loader_ = std::make_unique<Loader>(bytes_);
  engine_.reset(jpdf::PDFEngine::Create());
  if (engine_->Load(loader_.get(), std::string()) != jpdf::PDFEngine::kLoadOk) {
    // Without an engine the other methods treat the document as closed.
    engine_.reset();
    return false;
  }
  return true;
}

int ExportedPdf::page_count() const {
  return engine_ ? engine_->GetPageCount() : 0;
}

gfx::Size ExportedPdf::PageSize(int page) const {
  if (!engine_ || page < 0 || page >= page_count())
    return gfx::Size();
  return gfx::Size(engine_->GetPageWidth(page), engine_->GetPageHeight(page));
}

bool ExportedPdf::RenderPng(int page,
                            const gfx::Size& size,
                            std::vector<uint8_t>* png) const {
  if (!engine_ || page < 0 || page >= page_count() || !SizeOk(size))
    return false;
  // Four bytes a pixel, all 0xFF, is opaque white, the paper on which the page is then drawn.
  std::vector<uint8_t> pixels(
      static_cast<size_t>(size.width()) * size.height() * 4, 0xFF);
  const gfx::Rect whole(0, 0, size.width(), size.height());
  engine_->RenderPage(page, whole, whole, size.width() * 4, 0, pixels.data());
  return EncodeBgra(pixels, size, png);
}

// static
std::vector<uint8_t> ExportedPdf::BlankPng(const gfx::Size& size) {
  double width = std::max(size.width(), 1);
  double height = std::max(size.height(), 1);
  // The smallest factor satisfies every limit. For 10000 x 5000 the candidates are 1, 0.8192,
  // 1.6384 and about 0.5793, so the picture becomes 5792 x 2896.
  const double scale =
      std::min({1.0, kMaxSide / width, kMaxSide / height,
                std::sqrt(static_cast<double>(kMaxPixels) / (width * height))});
  // Truncation keeps the result within the limits; the lower bound of 1 saves a very narrow shape
  // from a side of 0.
  const gfx::Size bounded(std::max(1, static_cast<int>(width * scale)),
                          std::max(1, static_cast<int>(height * scale)));
  std::vector<uint8_t> pixels(
      static_cast<size_t>(bounded.width()) * bounded.height() * 4, 0xFF);
  std::vector<uint8_t> png;
  EncodeBgra(pixels, bounded, &png);
  return png;
}

}  // namespace wb
