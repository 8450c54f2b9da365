/*
 * Paints one round button in two layers, the filled disc and then the picture over it, with the
 * painter's pen, brush and render hints put back in between.
 */
#include "meeting/whiteboard/views/qt/wb_views_toolbar_button.h"

#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include "meeting/whiteboard/views/qt/wb_image_resource_cache.h"

namespace wb {

void PaintToolbarButton(QPainter* painter,
                        const QRect& disc,
                        const QString& picture) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(kToolbarColor));
  painter->drawEllipse(disc);
  painter->restore();
  const QPixmap pixmap = WbImageResourceCache::PixmapOf(picture);
  if (pixmap.isNull())
    return;
  // Only the top-left corner of the aligned rectangle is used, so the picture keeps its own size
  // and a larger one overhangs the disc evenly.
  painter->drawPixmap(
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, pixmap.size(), disc)
          .topLeft(),
      pixmap);
}

}  // namespace wb
