// IWBRenderEngine: the pixel work of the page renderers: encoded page
// pictures, raw pixels and other buffers drawn scaled into a rectangle of a
// 32-bit target (base::ImageBuffer: B, G, R, A in memory), fills and text.
// Rectangles are x, y, width, height in pixels of the buffer they refer to;
// colours are ARGB with alpha in the top byte. Implementations say which
// threads they accept; the default engine accepts any.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDER_ENGINE_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDER_ENGINE_H_

#include <cstdint>

#include "base/string16.h"
#include "gfx/point.h"
#include "gfx/rect.h"

namespace base {
class ImageBuffer;
}

namespace wb {

struct WBFontDesc;

// Page picture kinds: 0 raw pixels (drawn with DrawPixels), 1 JPEG, 2 PNG,
// 5 enhanced metafile; any other value: whatever the picture helpers read.
enum WBImageKind : int {
  kWBImageRaw = 0,
  kWBImageJpeg = 1,
  kWBImagePng = 2,
  kWBImageEmf = 5,
};

class IWBRenderEngine {
 public:
  virtual ~IWBRenderEngine() = default;

  // Decodes `size` bytes of picture kind `kind` and draws them scaled to
  // fill `rect` of `target`; false when nothing was drawn (a picture that
  // does not decode, a kind without a decoder, no target).
  virtual bool DrawEncodedImage(base::ImageBuffer* target,
                                const gfx::Rect* rect,
                                const uint8_t* data,
                                int size,
                                int kind) = 0;
  // Draws `source_rect` of a raw pixel area into `rect` of `target`.
  virtual void DrawPixels(base::ImageBuffer* target,
                          const gfx::Rect* rect,
                          const uint8_t* pixels,
                          int width,
                          int height,
                          int stride,
                          const gfx::Rect* source_rect) = 0;
  // Draws `source_rect` of `source` (width or height 0: the whole source)
  // into `rect` of `target`.
  virtual void DrawImage(base::ImageBuffer* target,
                         const gfx::Rect* rect,
                         const base::ImageBuffer* source,
                         const gfx::Rect* source_rect) = 0;
  virtual void FillRect(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        uint32_t color) = 0;
  // `flags` are Qt's alignment flags.
  virtual void DrawText(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        const base::string16& text,
                        int flags,
                        uint32_t color,
                        const WBFontDesc& font) = 0;
  // Whether the engine decodes pictures of `kind` itself.
  virtual bool SupportsKind(int kind) = 0;

  // The whole source drawn into the rectangle from `at` to the target's
  // bottom-right corner (at (0, 0): the whole target).
  bool DrawEncodedImageAt(base::ImageBuffer* target,
                          const gfx::Point* at,
                          const uint8_t* data,
                          int size,
                          int kind);
  void DrawPixelsAt(base::ImageBuffer* target,
                    const gfx::Point* at,
                    const uint8_t* pixels,
                    int width,
                    int height,
                    int stride);
  void DrawImageAt(base::ImageBuffer* target,
                   const gfx::Point* at,
                   const base::ImageBuffer* source);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDER_ENGINE_H_
