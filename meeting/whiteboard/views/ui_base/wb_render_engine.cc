#include "meeting/whiteboard/views/ui_base/wb_render_engine.h"

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/ui_base/wb_canvas.h"
#include "meeting/whiteboard/views/ui_base/wb_image.h"

namespace wb {
namespace uibase {

void WbRenderEngine::DrawImage(base::ImageBuffer* target,
                               const gfx::Rect* rect,
                               const base::ImageBuffer* source,
                               const gfx::Rect* source_rect) {
  if (!target || !rect || !source)
    return;
  gfx::Rect from(0, 0, source->width(), source->height());
  if (source_rect && !source_rect->IsEmpty())
    from = *source_rect;
  WbImage view = WbImage::MakeView(*target);
  WbCanvas canvas(view);
  canvas.DrawImageBuffer(*rect, *source, from);
}

void WbRenderEngine::FillRect(base::ImageBuffer* target,
                              const gfx::Rect* rect,
                              uint32_t color) {
  if (!target || !rect)
    return;
  WbImage view = WbImage::MakeView(*target);
  WbCanvas canvas(view);
  canvas.FillRect(*rect, WbColor(color), -1);
}

void WbRenderEngine::DrawText(base::ImageBuffer* target,
                              const gfx::Rect* rect,
                              const base::string16& text,
                              int flags,
                              uint32_t color,
                              const WBFontDesc& font) {
  if (!target || !rect)
    return;
  WbPaintState state;
  state.SetFont(WbFont(font));
  state.SetPen(WbPen(WbColor(color)));
  WbImage view = WbImage::MakeView(*target);
  WbCanvas canvas(view);
  canvas.DrawText(
      gfx::RectF(static_cast<float>(rect->x()), static_cast<float>(rect->y()),
                 static_cast<float>(rect->width()),
                 static_cast<float>(rect->height())),
      flags, text.data(), static_cast<int>(text.size()), nullptr, state);
}

}  // namespace uibase
}  // namespace wb
