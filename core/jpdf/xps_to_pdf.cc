#include "core/jpdf/xps_to_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <gio/gio.h>
#include <libgxps/gxps.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "base/logging.h"
#include "core/jpdf/zip_inflated_size.h"

namespace jpdf {

namespace {

// XPS measures in 1/96 inch, PDF in points (1/72 inch).
constexpr double kPointsPerXpsUnit = 72.0 / 96.0;
// A page side cairo and Poppler both still take (PDF's own limit is
// 14400 points); larger claims are clamped rather than refused.
constexpr double kLargestSidePoints = 14400.0;

bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written <= 0)
      return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

cairo_status_t AppendToVector(void* closure,
                              const unsigned char* data,
                              unsigned int length) {
  auto* out = static_cast<std::vector<char>*>(closure);
  out->insert(out->end(), reinterpret_cast<const char*>(data),
              reinterpret_cast<const char*>(data) + length);
  return CAIRO_STATUS_SUCCESS;
}

double SideInPoints(double xps_units) {
  const double points = xps_units * kPointsPerXpsUnit;
  if (!(points >= 1.0))
    return 1.0;
  return points > kLargestSidePoints ? kLargestSidePoints : points;
}

// Draws every page of every document of `file` onto `surface`; false when a
// document or page cannot be read or nothing was drawn.
bool DrawPages(GXPSFile* file, cairo_surface_t* surface) {
  int drawn = 0;
  const guint documents = gxps_file_get_n_documents(file);
  for (guint d = 0; d < documents; ++d) {
    GError* error = nullptr;
    GXPSDocument* document = gxps_file_get_document(file, d, &error);
    if (!document) {
      g_clear_error(&error);
      return false;
    }
    const guint pages = gxps_document_get_n_pages(document);
    bool ok = true;
    for (guint p = 0; p < pages && ok; ++p) {
      GXPSPage* page = gxps_document_get_page(document, p, &error);
      if (!page) {
        g_clear_error(&error);
        ok = false;
        break;
      }
      gdouble width = 0.0;
      gdouble height = 0.0;
      gxps_page_get_size(page, &width, &height);
      cairo_pdf_surface_set_size(surface, SideInPoints(width),
                                 SideInPoints(height));
      cairo_t* cr = cairo_create(surface);
      cairo_scale(cr, kPointsPerXpsUnit, kPointsPerXpsUnit);
      ok = gxps_page_render(page, cr, &error);
      g_clear_error(&error);
      cairo_destroy(cr);
      if (ok) {
        cairo_surface_show_page(surface);
        ++drawn;
      }
      g_object_unref(page);
    }
    g_object_unref(document);
    if (!ok)
      return false;
  }
  return drawn > 0;
}

}  // namespace

bool LooksLikeZipArchive(const char* bytes, size_t size) {
  return bytes && size >= 4 && std::memcmp(bytes, "PK\x03\x04", 4) == 0;
}

bool ConvertXpsToPdf(const char* bytes, size_t size, std::vector<char>* pdf) {
  pdf->clear();
  if (!LooksLikeZipArchive(bytes, size))
    return false;
  // libgxps reads a part whole: a small package whose page inflates to a
  // gigabyte would be held in memory whole.
  if (!ZipEntriesInflateWithin(bytes, size, kMaxXpsPartBytes,
                               kMaxXpsPackageBytes)) {
    LOG(WARNING) << "XPS package refused: a part inflates to more than "
                 << kMaxXpsPartBytes << " bytes, all to more than "
                 << kMaxXpsPackageBytes << ", or its directory is unreadable";
    return false;
  }
  const int fd = memfd_create("xps", MFD_CLOEXEC);
  if (fd < 0)
    return false;
  bool ok = WriteAll(fd, bytes, size);
  if (ok) {
    // The package is read through the descriptor's own link, which only
    // this process can open.
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    GFile* location = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    GXPSFile* file = gxps_file_new(location, &error);
    g_clear_error(&error);
    g_object_unref(location);
    ok = file != nullptr;
    if (ok) {
      cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
          &AppendToVector, pdf, kLargestSidePoints, kLargestSidePoints);
      ok = DrawPages(file, surface);
      cairo_surface_finish(surface);
      ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(surface);
      g_object_unref(file);
    }
  }
  close(fd);
  if (!ok)
    pdf->clear();
  return ok && !pdf->empty();
}

}  // namespace jpdf
