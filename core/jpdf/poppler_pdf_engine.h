// The PDF engine over Poppler's C++ interface: the document is opened from
// the loader's bytes in place (or from one copy the engine owns when the
// loader cannot give them contiguously), and pages are rendered with
// Poppler's page renderer. Threads as PDFEngine says.
#ifndef CORE_JPDF_POPPLER_PDF_ENGINE_H_
#define CORE_JPDF_POPPLER_PDF_ENGINE_H_

#include <memory>
#include <vector>

#include "core/jpdf/pdf_engine.h"

namespace poppler {
class document;
class page;
}  // namespace poppler

namespace jpdf {

class PopplerPDFEngine : public PDFEngine {
 public:
  PopplerPDFEngine();
  ~PopplerPDFEngine() override;

  int Load(Loader* loader, const std::string& password) override;
  int GetPageCount() override;
  int GetPageWidth(int page) override;
  int GetPageHeight(int page) override;
  void RenderPage(int page,
                  const gfx::Rect& page_rect,
                  const gfx::Rect& clip,
                  int stride,
                  int flags,
                  void* pixels) override;

 private:
  // The page's crop box size in points as it is shown; false for an index
  // outside the document.
  bool PageSize(int page, double* width, double* height);
  // The page, opened at its first use and kept with the document; null for
  // an index outside the document.
  poppler::page* OpenPage(int page);

  // Dropped before |owned_bytes_| (declared after it), since Poppler reads
  // the bytes for as long as the document lives.
  std::vector<char> owned_bytes_;
  std::unique_ptr<poppler::document> document_;
  // Dropped before |document_|, whose objects they use.
  std::vector<std::unique_ptr<poppler::page>> pages_;
  int page_count_ = 0;
};

}  // namespace jpdf

#endif  // CORE_JPDF_POPPLER_PDF_ENGINE_H_
