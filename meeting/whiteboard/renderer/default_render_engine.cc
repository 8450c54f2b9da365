/*
 * Draws coded pictures, raw pixels, buffers and fills into 32-bit image buffers. A coded picture
 * goes to the inner engine if that claims its kind, then to the core codecs for JPEG and PNG, and
 * otherwise to the picture helpers. Raw pixels, buffers and decoded rows meet in CopyOrScale,
 * which cuts destination and source together before libyuv writes. TargetBounds is the gate for
 * the work done here: an unusable target gives an empty rectangle, so each intersection with it is
 * empty and nothing is written.
 */
#include "meeting/whiteboard/renderer/default_render_engine.h"

#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/jbase/image_buffer.h"
#include "core/jbase/jpeg_codec.h"
#include "core/jbase/png_codec.h"
#include "meeting/whiteboard/renderer/gdi_image.h"

namespace wb {

namespace {

// A raw pixel area to read from, its rectangle already inside it.
struct Source {
  const uint8_t* pixels;
  int stride;
  gfx::Rect rect;
};

// The target's pixels as a rectangle; empty when it has none or its rows
// are shorter than its width.
gfx::Rect TargetBounds(const base::ImageBuffer* target) {
  // The row size is computed in 64 bits, because 4 times a width of 536870912 or more does not fit
  // an int.
  if (!target || !target->pixels() || target->width() <= 0 ||
      target->height() <= 0 ||
      target->stride() < 4 * int64_t{target->width()}) {
    return gfx::Rect();
  }
  return gfx::Rect(target->width(), target->height());
}

uint8_t* PixelAt(base::ImageBuffer* target, int x, int y) {
  // The offsets are ptrdiff_t since y times the stride can pass the int range in a large buffer.
  // Nothing is checked here: x and y must already lie within TargetBounds.
  return reinterpret_cast<uint8_t*>(target->pixels()) +
         static_cast<ptrdiff_t>(y) * target->stride() + ptrdiff_t{4} * x;
}

// Copies `source` into `dest` of the target, scaled with the box filter when
// the sizes differ. A destination reaching outside the target is cut, and
// the source with it in proportion, so the part inside looks as it would.
void CopyOrScale(base::ImageBuffer* target,
                 const gfx::Rect& dest,
                 const Source& source) {
  const gfx::Rect bounds = TargetBounds(target);
  const gfx::Rect cut = gfx::IntersectRects(dest, bounds);
  if (cut.IsEmpty() || source.rect.IsEmpty() || !source.pixels)
    return;
  gfx::Rect from = source.rect;
  // The cut edges are mapped back into the source by the scale of the whole, uncut destination.
  // With an 80 x 40 source drawn at (-10, 0) in 40 x 20, the scale is 2 and the cut starts at 0
  // with width 30, so left is 20, right is 80 and the source becomes 60 x 40 from x 20.
  if (cut != dest) {
    const double sx = static_cast<double>(from.width()) / dest.width();
    const double sy = static_cast<double>(from.height()) / dest.height();
    // Rounding goes outward, down for left and top and up for right and bottom, so a source pixel
    // that is only partly covered is kept. When 10 source pixels fill 100, the cut from 42 to 45
    // maps to 4.2 and 4.5, which gives pixel 4 rather than an empty range.
    const int left = static_cast<int>(std::floor((cut.x() - dest.x()) * sx));
    const int top = static_cast<int>(std::floor((cut.y() - dest.y()) * sy));
    const int right =
        static_cast<int>(std::ceil((cut.right() - dest.x()) * sx));
    const int bottom =
        static_cast<int>(std::ceil((cut.bottom() - dest.y()) * sy));
    // The mapped edges are relative to the source rectangle, hence the added origin.
    // Floating-point error before the rounding up may put an edge one pixel too far, and the
    // intersection takes it back.
    from = gfx::IntersectRects(
        gfx::Rect(from.x() + left, from.y() + top, right - left, bottom - top),
        source.rect);
    if (from.IsEmpty())
      return;
  }
  const uint8_t* src = source.pixels +
                       static_cast<ptrdiff_t>(from.y()) * source.stride +
                       ptrdiff_t{4} * from.x();
  uint8_t* dst = PixelAt(target, cut.x(), cut.y());
  // Equal sizes are copied row by row, which keeps the pixels exact and avoids the filter.
  if (from.width() == cut.width() && from.height() == cut.height()) {
    libyuv::ARGBCopy(src, source.stride, dst, target->stride(), cut.width(),
                     cut.height());
    return;
  }
  libyuv::ARGBScale(src, source.stride, from.width(), from.height(), dst,
                    target->stride(), cut.width(), cut.height(),
                    libyuv::kFilterBox);
}

// Decodes a JPEG or PNG into native rows; false on any failure.
bool DecodeCoded(const uint8_t* data,
                 int size,
                 int kind,
                 std::vector<uint8_t>* rows,
                 int* width,
                 int* height) {
  const bool ok = kind == kWBImageJpeg
                      ? base::JpegCodec::Decode(data, static_cast<size_t>(size),
                                                base::JpegCodec::FORMAT_NATIVE,
                                                rows, width, height)
                      : base::PngCodec::Decode(data, static_cast<size_t>(size),
                                               base::PngCodec::FORMAT_NATIVE,
                                               rows, width, height);
  // Later reads take 4 * width bytes from each row, so the decoder's sizes are held against the
  // bytes it delivered: a 100 x 50 picture needs at least 20000.
  return ok && !rows->empty() && *width > 0 && *height > 0 &&
         rows->size() >= size_t{4} * static_cast<size_t>(*width) *
                             static_cast<size_t>(*height);
}

// A picture the helpers read, copied into `rect` (cut to the target); false
// when it does not decode.
bool DrawHelperPicture(base::ImageBuffer* target,
                       const gfx::Rect& rect,
                       const uint8_t* data,
                       int size,
                       int kind) {
  const gfx::Rect bounds = TargetBounds(target);
  const gfx::Rect cut = gfx::IntersectRects(rect, bounds);
  if (cut.IsEmpty())
    return false;
  // Only the EMF kind is opened as a metafile; any other kind that gets here is opened as a
  // decoded picture.
  jgdi::GdiImage image(data, size,
                       kind == kWBImageEmf ? jgdi::GdiImage::kMetafile
                                           : jgdi::GdiImage::kDecoded);
  if (!image.IsValid())
    return false;
  // A rectangle wholly inside the target needs no cutting, so the helper draws straight into the
  // target's rows. CopyPixels reports success as 0.
  if (cut == rect) {
    return image.CopyPixels(rect.x(), rect.y(), rect.width(), rect.height(),
                            target->stride(), target->pixels()) == 0;
  }
  // Drawn whole at the rectangle's size, then the part inside is copied.
  if (int64_t{rect.width()} * rect.height() > base::JpegCodec::kMaxPixels)
    return false;
  // This holds the full rectangle, not just the visible part, which is why its area is limited
  // first. Pixels outside the cut start as 0 and never reach the target.
  std::vector<uint32_t> whole(static_cast<size_t>(rect.width()) *
                              static_cast<size_t>(rect.height()));
  // Transparent parts of the picture show what the target held.
  for (int y = 0; y < rect.height(); ++y) {
    const int ty = rect.y() + y;
    if (ty < cut.y() || ty >= cut.bottom())
      continue;
    // The target's columns are shifted to the picture's own: with the rectangle at x -10 and the
    // cut at 0, a row is filled from column 10.
    std::copy_n(reinterpret_cast<const uint32_t*>(PixelAt(target, cut.x(), ty)),
                cut.width(),
                whole.begin() + static_cast<ptrdiff_t>(y) * rect.width() +
                    (cut.x() - rect.x()));
  }
  // Only the temporary buffer has been written so far, so a failure here leaves the target as it
  // was.
  if (image.CopyPixels(0, 0, rect.width(), rect.height(), 4 * rect.width(),
                       whole.data()) != 0) {
    return false;
  }
  const Source source{reinterpret_cast<const uint8_t*>(whole.data()),
                      4 * rect.width(), gfx::Rect(rect.width(), rect.height())};
  // Source and destination have the same size, so the scale is 1 and the visible part is copied
  // without filtering.
  CopyOrScale(target, rect, source);
  return true;
}

}  // namespace

DefaultRenderEngine::DefaultRenderEngine(std::unique_ptr<IWBRenderEngine> inner)
    : inner_(std::move(inner)) {}

DefaultRenderEngine::~DefaultRenderEngine() = default;

bool DefaultRenderEngine::DrawEncodedImage(base::ImageBuffer* target,
                                           const gfx::Rect* rect,
                                           const uint8_t* data,
                                           int size,
                                           int kind) {
  if (kind == kWBImageRaw || !target || !rect || !data || size <= 0)
    return false;
  // The inner engine has first choice, even for JPEG and PNG, and its answer is final: when it
  // fails, the codecs are not tried.
  if (inner_ && inner_->SupportsKind(kind))
    return inner_->DrawEncodedImage(target, rect, data, size, kind);
  // Tested before decoding, so a picture wholly outside the target costs no decoding.
  if (gfx::IntersectRects(*rect, TargetBounds(target)).IsEmpty())
    return false;
  if (kind == kWBImageJpeg || kind == kWBImagePng) {
    std::vector<uint8_t> rows;
    int width = 0;
    int height = 0;
    if (!DecodeCoded(data, size, kind, &rows, &width, &height))
      return false;
    // The decoded pixels replace the target's, alpha included; nothing is blended.
    CopyOrScale(target, *rect,
                Source{rows.data(), 4 * width, gfx::Rect(width, height)});
    return true;
  }
  return DrawHelperPicture(target, *rect, data, size, kind);
}

void DefaultRenderEngine::DrawPixels(base::ImageBuffer* target,
                                     const gfx::Rect* rect,
                                     const uint8_t* pixels,
                                     int width,
                                     int height,
                                     int stride,
                                     const gfx::Rect* source_rect) {
  if (!target || !rect || !source_rect || !pixels || width <= 0 ||
      height <= 0 || stride < 4 * int64_t{width}) {
    return;
  }
  // Cutting the source does not shrink the destination. For a 100 x 100 picture and a source
  // rectangle of 100 x 100 at (50, 0), the remaining 50 x 100 is stretched over all of `rect`.
  const gfx::Rect from =
      gfx::IntersectRects(*source_rect, gfx::Rect(width, height));
  CopyOrScale(target, *rect, Source{pixels, stride, from});
}

void DefaultRenderEngine::DrawImage(base::ImageBuffer* target,
                                    const gfx::Rect* rect,
                                    const base::ImageBuffer* source,
                                    const gfx::Rect* source_rect) {
  if (inner_) {
    inner_->DrawImage(target, rect, source, source_rect);
    return;
  }
  if (!target || !rect || !source)
    return;
  const gfx::Rect bounds = TargetBounds(source);
  gfx::Rect from = source_rect ? *source_rect : gfx::Rect();
  // A null or zero-sized source rectangle means the whole source. This is decided before the
  // intersection, so a rectangle with a size that lies wholly outside the source draws nothing
  // instead of everything.
  if (from.width() == 0 || from.height() == 0)
    from = bounds;
  from.Intersect(bounds);
  CopyOrScale(target, *rect,
              Source{reinterpret_cast<const uint8_t*>(source->pixels()),
                     source->stride(), from});
}

void DefaultRenderEngine::FillRect(base::ImageBuffer* target,
                                   const gfx::Rect* rect,
                                   uint32_t color) {
  if (!target || !rect)
    return;
  // Cut before choosing the engine, so the inner one also receives a rectangle inside the target.
  const gfx::Rect cut = gfx::IntersectRects(*rect, TargetBounds(target));
  if (inner_) {
    if (!cut.IsEmpty())
      inner_->FillRect(target, &cut, color);
    return;
  }
  if (cut.IsEmpty())
    return;
  // The colour overwrites the pixels as it is, without blending by its alpha.
  libyuv::ARGBRect(reinterpret_cast<uint8_t*>(target->pixels()),
                   target->stride(), cut.x(), cut.y(), cut.width(),
                   cut.height(), color);
}

void DefaultRenderEngine::DrawText(base::ImageBuffer* target,
                                   const gfx::Rect* rect,
                                   const base::string16& text,
                                   int flags,
                                   uint32_t color,
                                   const WBFontDesc& font) {
  if (inner_)
    inner_->DrawText(target, rect, text, flags, color, font);
}

bool DefaultRenderEngine::SupportsKind(int) {
  return true;
}

}  // namespace wb
