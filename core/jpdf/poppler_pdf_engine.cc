#include "core/jpdf/poppler_pdf_engine.h"

#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/jpdf/xps_to_pdf.h"

namespace jpdf {

namespace {

constexpr double kPointsPerInch = 72.0;

// A page size in points as an int: rounded, never negative, never past the
// int range whatever the file claims.
int PointsToInt(double points) {
  if (!(points > 0.0))
    return 0;
  if (points >= static_cast<double>(INT_MAX))
    return INT_MAX;
  return static_cast<int>(std::lround(points));
}

}  // namespace

PopplerPDFEngine::PopplerPDFEngine() = default;

PopplerPDFEngine::~PopplerPDFEngine() {
  // The pages and the document first: they read the bytes until they are
  // gone.
  pages_.clear();
  document_.reset();
}

int PopplerPDFEngine::Load(Loader* loader, const std::string& password) {
  // The previous document (its pages first) goes before its bytes can go.
  pages_.clear();
  document_.reset();
  page_count_ = 0;
  owned_bytes_.clear();
  owned_bytes_.shrink_to_fit();
  if (!loader)
    return kLoadFailed;

  const unsigned size = loader->GetSize();
  // Poppler takes the length as an int: a larger document is refused rather
  // than cut short.
  if (size == 0 || size > static_cast<unsigned>(INT_MAX))
    return kLoadFailed;
  const char* bytes = static_cast<const char*>(loader->GetData());
  if (!bytes) {
    owned_bytes_.resize(size);
    if (loader->ReadBlock(0, owned_bytes_.data(), size) != 1) {
      owned_bytes_.clear();
      owned_bytes_.shrink_to_fit();
      return kLoadFailed;
    }
    bytes = owned_bytes_.data();
  }
  int length = static_cast<int>(size);
  // An XPS package is opened as the PDF it converts to, which the engine
  // owns; the caller's bytes are not needed after that.
  if (LooksLikeZipArchive(bytes, size)) {
    std::vector<char> converted;
    if (!ConvertXpsToPdf(bytes, size, &converted) ||
        converted.size() > static_cast<size_t>(INT_MAX)) {
      owned_bytes_.clear();
      owned_bytes_.shrink_to_fit();
      return kLoadFailed;
    }
    owned_bytes_.swap(converted);
    bytes = owned_bytes_.data();
    length = static_cast<int>(owned_bytes_.size());
  }

  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes, length, password, password));
  if (!document)
    return kLoadFailed;
  // A document whose pages need no password opens whatever password was
  // typed; the strongest encryption checks only the one it is given.
  if (document->is_locked() && !password.empty())
    document->unlock(std::string(), std::string());
  if (document->is_locked())
    return password.empty() ? kLoadPasswordRequired : kLoadWrongPassword;
  const int pages = document->pages();
  if (pages < 0)
    return kLoadFailed;
  document_ = std::move(document);
  page_count_ = pages;
  return kLoadOk;
}

int PopplerPDFEngine::GetPageCount() {
  return page_count_;
}

poppler::page* PopplerPDFEngine::OpenPage(int page) {
  if (!document_ || page < 0 || page >= page_count_)
    return nullptr;
  // Each page is opened once per document: opening parses its resources,
  // which every later render would pay again.
  if (pages_.size() != static_cast<size_t>(page_count_))
    pages_.resize(static_cast<size_t>(page_count_));
  std::unique_ptr<poppler::page>& opened = pages_[static_cast<size_t>(page)];
  if (!opened)
    opened.reset(document_->create_page(page));
  return opened.get();
}

bool PopplerPDFEngine::PageSize(int page, double* width, double* height) {
  poppler::page* opened = OpenPage(page);
  if (!opened)
    return false;
  const poppler::rectf box = opened->page_rect(poppler::crop_box);
  *width = box.width();
  *height = box.height();
  const poppler::page::orientation_enum orientation = opened->orientation();
  if (orientation == poppler::page::landscape ||
      orientation == poppler::page::seascape) {
    std::swap(*width, *height);
  }
  return true;
}

int PopplerPDFEngine::GetPageWidth(int page) {
  double width = 0.0;
  double height = 0.0;
  return PageSize(page, &width, &height) ? PointsToInt(width) : 0;
}

int PopplerPDFEngine::GetPageHeight(int page) {
  double width = 0.0;
  double height = 0.0;
  return PageSize(page, &width, &height) ? PointsToInt(height) : 0;
}

void PopplerPDFEngine::RenderPage(int page,
                                  const gfx::Rect& page_rect,
                                  const gfx::Rect& clip,
                                  int stride,
                                  int /*flags*/,
                                  void* pixels) {
  if (!pixels || stride < 4 || page_rect.IsEmpty())
    return;
  poppler::page* opened = OpenPage(page);
  if (!opened)
    return;
  const poppler::rectf box = opened->page_rect(poppler::crop_box);
  double page_width = box.width();
  double page_height = box.height();
  const poppler::page::orientation_enum orientation = opened->orientation();
  if (orientation == poppler::page::landscape ||
      orientation == poppler::page::seascape) {
    std::swap(page_width, page_height);
  }
  if (!(page_width > 0.0) || !(page_height > 0.0))
    return;

  // The target's rows start at column 0 and row 0 and are stride / 4
  // pixels wide.
  gfx::Rect area = clip;
  area.Intersect(page_rect);
  area.Intersect(gfx::Rect(0, 0, stride / 4, INT_MAX));
  if (area.IsEmpty())
    return;

  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_argb32);
  renderer.set_paper_color(0xffffffff);
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  const double x_dpi = kPointsPerInch * page_rect.width() / page_width;
  const double y_dpi = kPointsPerInch * page_rect.height() / page_height;
  poppler::image image = renderer.render_page(
      opened, x_dpi, y_dpi, area.x() - page_rect.x(), area.y() - page_rect.y(),
      area.width(), area.height());
  if (!image.is_valid() || image.format() != poppler::image::format_argb32)
    return;

  // Poppler may give fewer pixels than asked at the page's far edges.
  const int columns = std::min(area.width(), image.width());
  const int rows = std::min(area.height(), image.height());
  if (columns <= 0 || rows <= 0)
    return;
  const char* source = image.const_data();
  const int source_stride = image.bytes_per_row();
  uint8_t* target = static_cast<uint8_t*>(pixels);
  for (int row = 0; row < rows; ++row) {
    std::memcpy(target + static_cast<int64_t>(area.y() + row) * stride +
                    static_cast<int64_t>(area.x()) * 4,
                source + static_cast<int64_t>(row) * source_stride,
                static_cast<size_t>(columns) * 4);
  }
}

}  // namespace jpdf
