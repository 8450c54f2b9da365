/*
 * Draws onto the caller's buffers with QPainter and keeps a record of the requests. A drawing call
 * first raises its counter, if counters were given, then wraps the target's memory as a QImage and
 * paints into it directly. DrawPixels is the exception: it neither draws nor counts. Text calls
 * are also stored with their arguments and thread under a lock, for a test to read back.
 */
#include "meeting/whiteboard/renderer/tests/support/test_render_engine.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "core/jbase/image_buffer.h"

namespace wb {
namespace testing {

namespace {

// Makes a view, not a copy: painting on it changes target, which must outlive it. The pointer has
// to be non-const, or QImage would detach to a copy on the first paint.
QImage Wrap(base::ImageBuffer* target) {
  return QImage(reinterpret_cast<uchar*>(target->pixels()), target->width(),
                target->height(), target->stride(), QImage::Format_ARGB32);
}

QRect ToQRect(const gfx::Rect& r) {
  return QRect(r.x(), r.y(), r.width(), r.height());
}

}  // namespace

TestRenderEngine::~TestRenderEngine() {
  if (counts_)
    counts_->destroyed = true;
}

bool TestRenderEngine::DrawEncodedImage(base::ImageBuffer* target,
                                        const gfx::Rect* rect,
                                        const uint8_t* data,
                                        int size,
                                        int kind) {
  // Counted before the checks, so refused kinds and unreadable data are included.
  if (counts_)
    ++counts_->encoded;
  if (kind != 2)
    return false;
  QImage picture;
  if (!picture.loadFromData(data, size, "PNG"))
    return false;
  QImage canvas = Wrap(target);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Stretches the picture to rect and blends it, so transparent parts leave the target visible.
  painter.drawImage(ToQRect(*rect), picture);
  return true;
}

void TestRenderEngine::DrawPixels(base::ImageBuffer*,
                                  const gfx::Rect*,
                                  const uint8_t*,
                                  int,
                                  int,
                                  int,
                                  const gfx::Rect*) {}

void TestRenderEngine::DrawImage(base::ImageBuffer* target,
                                 const gfx::Rect* rect,
                                 const base::ImageBuffer* source,
                                 const gfx::Rect* source_rect) {
  if (counts_)
    ++counts_->images;
  QImage canvas = Wrap(target);
  const QImage from(reinterpret_cast<const uchar*>(source->pixels()),
                    source->width(), source->height(), source->stride(),
                    QImage::Format_ARGB32);
  QRect sourceRect = ToQRect(*source_rect);
  // An empty source rectangle stands for the whole source.
  if (sourceRect.isEmpty())
    sourceRect = from.rect();
  QPainter painter(&canvas);
  // Replaces the target pixels, alpha included, instead of blending over them.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(ToQRect(*rect), from, sourceRect);
}

void TestRenderEngine::FillRect(base::ImageBuffer* target,
                                const gfx::Rect* rect,
                                uint32_t color) {
  if (counts_)
    ++counts_->fills;
  QImage canvas = Wrap(target);
  QPainter painter(&canvas);
  // A transparent colour therefore clears the area; with blending it would change nothing.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(ToQRect(*rect), QColor::fromRgba(color));
}

void TestRenderEngine::DrawText(base::ImageBuffer* target,
                                const gfx::Rect* rect,
                                const base::string16& text,
                                int flags,
                                uint32_t color,
                                const WBFontDesc& font) {
  if (counts_)
    ++counts_->texts;
  {
    // The lock covers only the list, so painting does not hold up a reader of texts().
    std::lock_guard<std::mutex> hold(lock_);
    texts_.push_back(
        TextCall{*rect, text, flags, color, font, std::this_thread::get_id()});
  }
  QImage canvas = Wrap(target);
  QPainter painter(&canvas);
  QFont qfont(QString::fromStdString(font.family));
  // Rounds to the nearest pixel, 13.5 to 14; at zero or below Qt's default size stays.
  if (font.pixelSize > 0)
    qfont.setPixelSize(static_cast<int>(font.pixelSize + 0.5f));
  qfont.setWeight(font.bold ? 75 : 50);
  painter.setFont(qfont);
  painter.setPen(QColor::fromRgba(color));
  // The flags go to Qt unchanged, so callers pass Qt's alignment and text flags.
  painter.drawText(
      ToQRect(*rect), flags,
      QString::fromUtf16(text.data(), static_cast<int>(text.size())));
}

std::vector<TestRenderEngine::TextCall> TestRenderEngine::texts() const {
  // The copy is made under the lock, so the caller's list stays stable while drawing goes on.
  std::lock_guard<std::mutex> hold(lock_);
  return texts_;
}

}  // namespace testing
}  // namespace wb
