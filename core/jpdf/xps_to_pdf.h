// XPS packages as PDF: Poppler reads no XPS, so an XPS file given to the
// engine is drawn page by page with libgxps onto a cairo PDF surface and the
// engine opens the PDF bytes instead. Any thread; each call stands alone.
#ifndef CORE_JPDF_XPS_TO_PDF_H_
#define CORE_JPDF_XPS_TO_PDF_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jpdf {

// Whether `bytes` start as a ZIP archive does, the container of every XPS
// package (a PDF never does).
bool LooksLikeZipArchive(const char* bytes, size_t size);

// The bytes one part of a package, and all its parts together, may inflate
// to: a page or picture part is read whole.
constexpr uint64_t kMaxXpsPartBytes = uint64_t{64} << 20;
constexpr uint64_t kMaxXpsPackageBytes = uint64_t{256} << 20;

// Converts the XPS package in `bytes` into one PDF page per fixed page, each
// of the page's size (1/96 inch converted to points). The package is read
// from an anonymous memory file, so no file name of it is ever visible.
// False, `pdf` left empty, for a package libgxps cannot read, one without
// pages and one whose parts inflate beyond the bounds above.
bool ConvertXpsToPdf(const char* bytes, size_t size, std::vector<char>* pdf);

}  // namespace jpdf

#endif  // CORE_JPDF_XPS_TO_PDF_H_
