// WindowShadowPainter: the shadow band around a rectangular window, painted
// into a 32-bit pixel buffer. A table of finished pixels is built once per
// shadow size (its shade falls off with the distance from the window by a
// power law, its corners rounded); painting only copies table entries.
// Not thread-safe; the views paint with it on the UI thread.
#ifndef MEETING_WHITEBOARD_RENDERER_WINDOW_SHADOW_PAINTER_H_
#define MEETING_WHITEBOARD_RENDERER_WINDOW_SHADOW_PAINTER_H_

#include <cstdint>
#include <vector>

#include "gfx/rect.h"

namespace base {
class ImageBuffer;
}

namespace wb {

class WindowShadowPainter {
 public:
  // `size` is the band's width in pixels (0 is taken as 1); `exponent` the
  // power of the fall-off; `color` ARGB (alpha in the top byte), the colour
  // the band reaches at its outer edge, with the alpha every pixel keeps.
  WindowShadowPainter(unsigned size, double exponent, uint32_t color);
  WindowShadowPainter(const WindowShadowPainter&) = delete;
  WindowShadowPainter& operator=(const WindowShadowPainter&) = delete;
  ~WindowShadowPainter();

  // Replaces the pixels of the band between `outer` and `inner` (in buffer
  // pixels), cut to `clip`, to `outer` and to the buffer.
  void Paint(base::ImageBuffer* buffer,
             const gfx::Rect& outer,
             const gfx::Rect& inner,
             const gfx::Rect& clip) const;

  unsigned size() const { return size_; }
  // The table entry for distances (dx, dy) from the window, each in
  // 0 .. size - 1.
  uint32_t Entry(unsigned dx, unsigned dy) const {
    return table_[dx + dy * size_];
  }

 private:
  const unsigned size_;
  std::vector<uint32_t> table_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WINDOW_SHADOW_PAINTER_H_
