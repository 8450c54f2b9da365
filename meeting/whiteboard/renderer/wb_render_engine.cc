#include "meeting/whiteboard/renderer/wb_render_engine.h"

#include <algorithm>

#include "core/jbase/image_buffer.h"

namespace wb {

namespace {

gfx::Rect Destination(const base::ImageBuffer* target, const gfx::Point* at) {
  const gfx::Point origin = at ? *at : gfx::Point();
  return gfx::IntersectRects(
      gfx::Rect(origin.x(), origin.y(), target->width(), target->height()),
      gfx::Rect(target->width(), target->height()));
}

}  // namespace

bool IWBRenderEngine::DrawEncodedImageAt(base::ImageBuffer* target,
                                         const gfx::Point* at,
                                         const uint8_t* data,
                                         int size,
                                         int kind) {
  if (!target)
    return false;
  const gfx::Rect rect = Destination(target, at);
  return DrawEncodedImage(target, &rect, data, size, kind);
}

void IWBRenderEngine::DrawPixelsAt(base::ImageBuffer* target,
                                   const gfx::Point* at,
                                   const uint8_t* pixels,
                                   int width,
                                   int height,
                                   int stride) {
  if (!target)
    return;
  const gfx::Rect rect = Destination(target, at);
  const gfx::Rect source(std::max(width, 0), std::max(height, 0));
  DrawPixels(target, &rect, pixels, width, height, stride, &source);
}

void IWBRenderEngine::DrawImageAt(base::ImageBuffer* target,
                                  const gfx::Point* at,
                                  const base::ImageBuffer* source) {
  if (!target || !source)
    return;
  const gfx::Rect rect = Destination(target, at);
  const gfx::Rect whole(std::max(source->width(), 0),
                        std::max(source->height(), 0));
  DrawImage(target, &rect, source, &whole);
}

}  // namespace wb
