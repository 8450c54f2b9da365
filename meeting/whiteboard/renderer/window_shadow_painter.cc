#include "meeting/whiteboard/renderer/window_shadow_painter.h"

#include <algorithm>
#include <cmath>

#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

// A band's rectangle, sizes below 0 taken as 0.
gfx::Rect Band(int x, int y, int width, int height) {
  return gfx::Rect(x, y, std::max(width, 0), std::max(height, 0));
}

}  // namespace

WindowShadowPainter::WindowShadowPainter(unsigned size,
                                         double exponent,
                                         uint32_t color)
    : size_(std::max(size, 1u)), table_(size_t{size_} * size_) {
  const double scale = 256.0 / std::pow(static_cast<double>(size_), exponent);
  std::vector<double> fourth(size_);
  for (unsigned i = 0; i < size_; ++i)
    fourth[i] = std::pow(static_cast<double>(i), 4.0);
  const uint32_t alpha = color & 0xFF000000u;
  const uint32_t red = (color >> 16) & 0xFF;
  const uint32_t green = (color >> 8) & 0xFF;
  const uint32_t blue = color & 0xFF;
  for (unsigned i = 0; i < size_; ++i) {
    for (unsigned j = 0; j <= i; ++j) {
      const double d = j == 0 ? i : std::pow(fourth[i] + fourth[j], 0.25);
      const double v = 256.0 - std::pow(d, exponent) * scale;
      const uint32_t shade = v > 255.0 ? 255u
                             : v < 0.0 ? 0u
                                       : static_cast<uint32_t>(v);
      const uint32_t keep = 255 - shade;
      const uint32_t pixel = alpha | (red * keep / 255) << 16 |
                             (green * keep / 255) << 8 | (blue * keep / 255);
      table_[i + j * size_] = pixel;
      table_[j + i * size_] = pixel;
    }
  }
}

WindowShadowPainter::~WindowShadowPainter() = default;

void WindowShadowPainter::Paint(base::ImageBuffer* buffer,
                                const gfx::Rect& outer,
                                const gfx::Rect& inner,
                                const gfx::Rect& clip) const {
  if (!buffer || !buffer->pixels() || outer == inner)
    return;
  const gfx::Rect bands[] = {
      Band(outer.x(), outer.y(), outer.width(), inner.y() - outer.y()),
      Band(outer.x(), inner.bottom(), outer.width(),
           outer.bottom() - inner.bottom()),
      Band(outer.x(), inner.y(), inner.x() - outer.x(), inner.height()),
      Band(inner.right(), inner.y(), outer.right() - inner.right(),
           inner.height()),
  };
  // Never outside the buffer, whatever the rectangles say.
  const gfx::Rect bounds(buffer->width(), buffer->height());
  const int n = static_cast<int>(size_);
  auto* base = reinterpret_cast<uint8_t*>(buffer->pixels());
  for (gfx::Rect band : bands) {
    band.Intersect(clip);
    band.Intersect(outer);
    band.Intersect(bounds);
    for (int y = band.y(); y < band.bottom(); ++y) {
      const int dy = std::clamp(
          std::max(outer.y() + n - 1 - y, y - (outer.bottom() - n)), 0, n - 1);
      auto* row = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) *
                                                         buffer->stride());
      for (int x = band.x(); x < band.right(); ++x) {
        const int dx = std::clamp(
            std::max(outer.x() + n - 1 - x, x - (outer.right() - n)), 0, n - 1);
        row[x] = table_[dx + dy * n];
      }
    }
  }
}

}  // namespace wb
