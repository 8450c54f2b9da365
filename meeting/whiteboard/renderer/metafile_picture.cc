#include "meeting/whiteboard/renderer/metafile_picture.h"

#include <QByteArray>
#include <QPainter>
#include <QRectF>
#include <QSvgRenderer>

namespace jgdi {

MetafilePicture::MetafilePicture() = default;
MetafilePicture::~MetafilePicture() = default;

bool MetafilePicture::SetSvg(const QByteArray& svg) {
  if (svg.isEmpty())
    return false;
  svg_ = std::make_unique<QSvgRenderer>(svg);
  if (svg_->isValid())
    return true;
  svg_.reset();
  return false;
}

void MetafilePicture::Render(QPainter* painter, const QRectF& rect) {
  if (svg_)
    svg_->render(painter, rect);
}

}  // namespace jgdi
