#include "meeting/whiteboard/views/qt/wb_views_render_engine.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include "core/jbase/image_buffer.h"
#include "meeting/whiteboard/views/qt/wb_qt_conversions.h"

namespace wb {

namespace {

bool DrawSource(base::ImageBuffer* target,
                const gfx::Rect& rect,
                const QImage& source,
                const gfx::Rect* source_rect) {
  if (source.isNull())
    return false;
  QImage canvas = WrapPixels(*target);
  if (canvas.isNull())
    return false;
  QRect from = source.rect();
  if (source_rect && !source_rect->IsEmpty())
    from = ToQRect(*source_rect).intersected(source.rect());
  const QRect to = ToQRect(rect);
  if (from.isEmpty() || to.isEmpty())
    return false;
  QPainter painter(&canvas);
  painter.drawImage(to, source, from);
  return true;
}

}  // namespace

bool WbViewsRenderEngine::DrawEncodedImage(base::ImageBuffer* target,
                                           const gfx::Rect* rect,
                                           const uint8_t* data,
                                           int size,
                                           int kind) {
  if (!target || !rect || !data || size <= 0)
    return false;
  const char* format = kind == kWBImageJpeg  ? "jpg"
                       : kind == kWBImagePng ? "png"
                                             : nullptr;
  if (!format)
    return false;
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), size);
  QBuffer device(&bytes);
  device.open(QIODevice::ReadOnly);
  QImageReader reader(&device, format);
  // The declared size first: a small file may declare a huge picture.
  const QSize declared = reader.size();
  if (!declared.isValid() || declared.isEmpty() ||
      int64_t{declared.width()} * declared.height() > kMaxPagePicturePixels) {
    return false;
  }
  const QImage picture = reader.read();
  return DrawSource(target, *rect, picture, nullptr);
}

void WbViewsRenderEngine::DrawPixels(base::ImageBuffer* target,
                                     const gfx::Rect* rect,
                                     const uint8_t* pixels,
                                     int width,
                                     int height,
                                     int stride,
                                     const gfx::Rect* source_rect) {
  if (!target || !rect || !pixels || width <= 0 || height <= 0 ||
      stride / 4 < width) {
    return;
  }
  const QImage source(pixels, width, height, stride, QImage::Format_ARGB32);
  DrawSource(target, *rect, source, source_rect);
}

void WbViewsRenderEngine::DrawImage(base::ImageBuffer* target,
                                    const gfx::Rect* rect,
                                    const base::ImageBuffer* source,
                                    const gfx::Rect* source_rect) {
  if (!target || !rect || !source)
    return;
  DrawSource(target, *rect, WrapConstPixels(*source), source_rect);
}

void WbViewsRenderEngine::FillRect(base::ImageBuffer* target,
                                   const gfx::Rect* rect,
                                   uint32_t color) {
  if (!target || !rect)
    return;
  QImage canvas = WrapPixels(*target);
  if (canvas.isNull())
    return;
  QPainter painter(&canvas);
  painter.fillRect(ToQRect(*rect), ToQColor(color));
}

void WbViewsRenderEngine::DrawText(base::ImageBuffer* target,
                                   const gfx::Rect* rect,
                                   const base::string16& text,
                                   int flags,
                                   uint32_t color,
                                   const WBFontDesc& font) {
  if (!target || !rect || text.empty())
    return;
  QImage canvas = WrapPixels(*target);
  if (canvas.isNull())
    return;
  QPainter painter(&canvas);
  painter.setFont(ToQFont(font));
  painter.setPen(ToQColor(color));
  painter.drawText(ToQRect(*rect), flags,
                   QString(reinterpret_cast<const QChar*>(text.data()),
                           static_cast<int>(text.size())));
}

bool WbViewsRenderEngine::SupportsKind(int kind) {
  return kind == kWBImageRaw || kind == kWBImagePng;
}

}  // namespace wb
