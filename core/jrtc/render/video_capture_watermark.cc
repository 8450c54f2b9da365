#include "core/jrtc/render/video_capture_watermark.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>

#include "libyuv/convert_argb.h"
#include "libyuv/convert_from_argb.h"

namespace jrtc {

VideoCaptureWatermark::VideoCaptureWatermark() = default;
VideoCaptureWatermark::~VideoCaptureWatermark() = default;

VideoCaptureWatermark* VideoCaptureWatermark::Create() {
  return new VideoCaptureWatermark();
}

void VideoCaptureWatermark::Delete(VideoCaptureWatermark* watermark) {
  delete watermark;
}

int VideoCaptureWatermark::SetText(const char* text,
                                   const TextStyle& style,
                                   const OverlayPosition& position) {
  base::AutoLock lock(lock_);
  text_ = text ? text : "";
  style_ = style;
  position_ = position;
  return 0;
}

bool VideoCaptureWatermark::HasText() {
  base::AutoLock lock(lock_);
  return enabled_ && !text_.empty();
}

int VideoCaptureWatermark::SetEnabled(bool enabled) {
  base::AutoLock lock(lock_);
  enabled_ = enabled;
  return 0;
}

void VideoCaptureWatermark::Decorate(I420BufferInterface* picture) {
  std::string text;
  TextStyle style;
  OverlayPosition position;
  {
    base::AutoLock lock(lock_);
    if (!enabled_ || text_.empty())
      return;
    text = text_;
    style = style_;
    position = position_;
  }
  QFont font(QString::fromUtf8(style.font_name));
  font.setPixelSize(style.font_size > 0 ? style.font_size
                                        : std::max(12, picture->height() / 20));
  font.setBold(style.bold);
  font.setUnderline(style.underline);
  font.setItalic(style.italic);
  const QString label = QString::fromUtf8(text.c_str());
  const QSize size = QFontMetrics(font).size(0, label);
  // The box, on even coordinates inside the picture.
  const int width = std::min(size.width() + 2, picture->width()) & ~1;
  const int height = std::min(size.height() + 2, picture->height()) & ~1;
  if (width < 2 || height < 2)
    return;
  int x = position.x;
  int y = position.y;
  switch (position.anchor) {
    case 1:
      x = picture->width() - width - position.x;
      break;
    case 2:
      y = picture->height() - height - position.y;
      break;
    case 3:
      x = picture->width() - width - position.x;
      y = picture->height() - height - position.y;
      break;
    case 4:
      x = (picture->width() - width) / 2 + position.x;
      y = (picture->height() - height) / 2 + position.y;
      break;
    default:
      break;
  }
  x = std::clamp(x, 0, picture->width() - width) & ~1;
  y = std::clamp(y, 0, picture->height() - height) & ~1;

  QImage box(width, height, QImage::Format_RGB32);
  uint8_t* dst_y = picture->MutableDataY() + y * picture->StrideY() + x;
  uint8_t* dst_u =
      picture->MutableDataU() + (y / 2) * picture->StrideU() + x / 2;
  uint8_t* dst_v =
      picture->MutableDataV() + (y / 2) * picture->StrideV() + x / 2;
  libyuv::I420ToARGB(dst_y, picture->StrideY(), dst_u, picture->StrideU(),
                     dst_v, picture->StrideV(), box.bits(),
                     static_cast<int>(box.bytesPerLine()), width, height);
  {
    QPainter painter(&box);
    painter.setFont(font);
    painter.setPen(QColor(style.second_color[0], style.second_color[1],
                          style.second_color[2], style.second_color[3]));
    painter.drawText(QRect(2, 2, width, height), 0, label);
    painter.setPen(
        QColor(style.color[0], style.color[1], style.color[2], style.color[3]));
    painter.drawText(QRect(1, 1, width, height), 0, label);
  }
  libyuv::ARGBToI420(box.constBits(), static_cast<int>(box.bytesPerLine()),
                     dst_y, picture->StrideY(), dst_u, picture->StrideU(),
                     dst_v, picture->StrideV(), width, height);
}

}  // namespace jrtc
