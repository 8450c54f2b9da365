// The base of the render engine that the whiteboard views hand to the page
// renderers: buffer draws, fills and text are drawn through the registered
// drawing pumps on a view of the target buffer, so an engine built on it
// draws with whichever back end is registered (nothing while none is).
// Decoding, raw pixels and the kinds it claims are the platform engine's.
// No state: any thread may call it as long as the registered back end may
// be used there.
#ifndef MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RENDER_ENGINE_H_
#define MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RENDER_ENGINE_H_

#include "meeting/whiteboard/renderer/wb_render_engine.h"

namespace wb {
namespace uibase {

class WbRenderEngine : public IWBRenderEngine {
 public:
  // `source_rect` (width or height 0: the whole source) of `source` scaled
  // into `rect`.
  void DrawImage(base::ImageBuffer* target,
                 const gfx::Rect* rect,
                 const base::ImageBuffer* source,
                 const gfx::Rect* source_rect) override;
  // Blended source-over.
  void FillRect(base::ImageBuffer* target,
                const gfx::Rect* rect,
                uint32_t color) override;
  // In the font, with a pen of only the colour and width 1.
  void DrawText(base::ImageBuffer* target,
                const gfx::Rect* rect,
                const base::string16& text,
                int flags,
                uint32_t color,
                const WBFontDesc& font) override;
};

}  // namespace uibase
}  // namespace wb

#endif  // MEETING_WHITEBOARD_VIEWS_UI_BASE_WB_RENDER_ENGINE_H_
