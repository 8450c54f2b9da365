// ExportedPdf: a PDF an office conversion wrote, read through the PDF engine:
// its page count, page sizes in points, and pages rendered onto white paper
// and encoded as PNG. Stands for the pictures the office programs would copy
// to the clipboard. Analyser thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_COM_EXPORTED_PDF_H_
#define MEETING_WHITEBOARD_ANALYSER_COM_EXPORTED_PDF_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "gfx/size.h"

namespace jpdf {
class PDFEngine;
}

namespace wb {

class ExportedPdf {
 public:
  // Pictures larger than this on either side, or of more pixels than
  // kMaxPixels, are refused.
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = int64_t{4096} * 4096;

  ExportedPdf();
  ExportedPdf(const ExportedPdf&) = delete;
  ExportedPdf& operator=(const ExportedPdf&) = delete;
  ~ExportedPdf();

  // False when the file cannot be read or is no PDF.
  bool Open(const base::FilePath& pdf);
  int page_count() const;
  // In points; empty for an index outside the document.
  gfx::Size PageSize(int page) const;
  // Draws |page| scaled to |size| on white and encodes it as PNG; false for
  // an index outside the document or a size beyond the limits.
  bool RenderPng(int page,
                 const gfx::Size& size,
                 std::vector<uint8_t>* png) const;

  // A white PNG of |size|, at least 1 x 1; a size beyond the limits above
  // is scaled down to them, keeping its shape.
  static std::vector<uint8_t> BlankPng(const gfx::Size& size);

 private:
  class Loader;
  struct EngineDeleter {
    void operator()(jpdf::PDFEngine* engine) const;
  };
  std::string bytes_;
  std::unique_ptr<Loader> loader_;
  std::unique_ptr<jpdf::PDFEngine, EngineDeleter> engine_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_COM_EXPORTED_PDF_H_
