// The render engine the whiteboard views hand to the page renderers, as the
// default engine's inner engine: PNG page pictures are decoded and every
// buffer draw, raw-pixel draw, fill (blended source-over) and text is drawn
// with Qt's raster painter, each call on a QImage over the caller's memory
// with a painter of its own. No state: the renderers call it on the UI
// thread and on their cache thread at once.
#ifndef MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_RENDER_ENGINE_H_
#define MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_RENDER_ENGINE_H_

#include <cstdint>

#include "meeting/whiteboard/common/basic_wb_page.h"
#include "meeting/whiteboard/views/ui_base/wb_render_engine.h"

namespace wb {

// Page pictures come from peers and files: a picture declaring more pixels
// than a page's data may hold as 32-bit pixels is not decoded at all.
inline constexpr int64_t kMaxPagePicturePixels =
    WBPageLimits{}.maxPageDataSize / 4;

class WbViewsRenderEngine : public uibase::WbRenderEngine {
 public:
  // Kind 1 as JPEG, kind 2 as PNG, scaled into `rect`; other kinds, bytes
  // that do not decode and pictures without a declared size or above
  // kMaxPagePicturePixels draw nothing.
  bool DrawEncodedImage(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        const uint8_t* data,
                        int size,
                        int kind) override;
  // `source_rect` of the pixels (cut to them) scaled into `rect`.
  void DrawPixels(base::ImageBuffer* target,
                  const gfx::Rect* rect,
                  const uint8_t* pixels,
                  int width,
                  int height,
                  int stride,
                  const gfx::Rect* source_rect) override;
  void DrawImage(base::ImageBuffer* target,
                 const gfx::Rect* rect,
                 const base::ImageBuffer* source,
                 const gfx::Rect* source_rect) override;
  void FillRect(base::ImageBuffer* target,
                const gfx::Rect* rect,
                uint32_t color) override;
  // In the font made by ToQFont, in the colour, with Qt's flags.
  void DrawText(base::ImageBuffer* target,
                const gfx::Rect* rect,
                const base::string16& text,
                int flags,
                uint32_t color,
                const WBFontDesc& font) override;
  // Raw pixels (0) and PNG (2); JPEG is the default engine's.
  bool SupportsKind(int kind) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_QT_WB_VIEWS_RENDER_ENGINE_H_
