// DefaultRenderEngine: the process-wide render engine of the page renderers.
// It decodes JPEG and PNG pages with the core codecs, other pictures with
// the picture helpers, and copies, scales (libyuv's box filter) and fills
// itself; an inner engine, when given, draws text, fills, buffer draws and
// the picture kinds it claims. Every destination is cut to its target and
// every source rectangle to its source, so no rectangle writes or reads
// outside a buffer. No state beyond the inner engine: any thread may call
// it, and the inner engine must accept calls from every thread that does.
#ifndef MEETING_WHITEBOARD_RENDERER_DEFAULT_RENDER_ENGINE_H_
#define MEETING_WHITEBOARD_RENDERER_DEFAULT_RENDER_ENGINE_H_

#include <memory>

#include "meeting/whiteboard/renderer/wb_render_engine.h"

namespace wb {

class DefaultRenderEngine : public IWBRenderEngine {
 public:
  // `inner` may be null.
  explicit DefaultRenderEngine(std::unique_ptr<IWBRenderEngine> inner);
  DefaultRenderEngine(const DefaultRenderEngine&) = delete;
  DefaultRenderEngine& operator=(const DefaultRenderEngine&) = delete;
  ~DefaultRenderEngine() override;

  bool DrawEncodedImage(base::ImageBuffer* target,
                        const gfx::Rect* rect,
                        const uint8_t* data,
                        int size,
                        int kind) override;
  // Never forwarded. `width` and `height` bound the source rectangle.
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
  // Nothing without an inner engine.
  void DrawText(base::ImageBuffer* target,
                const gfx::Rect* rect,
                const base::string16& text,
                int flags,
                uint32_t color,
                const WBFontDesc& font) override;
  // True for every kind.
  bool SupportsKind(int kind) override;

  IWBRenderEngine* inner() const { return inner_.get(); }

 private:
  std::unique_ptr<IWBRenderEngine> inner_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_DEFAULT_RENDER_ENGINE_H_
