#include "meeting/conference/client/video/video_text_image.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>

#include "libyuv/convert_from_argb.h"
#include "libyuv/planar_functions.h"

namespace conf {

namespace {

QColor QtColorOf(const vv::Color& color) {
  return QColor(color.red, color.green, color.blue, color.alpha);
}

// The text box's top-left corner for `placement` in a picture.
void PlaceTextBox(const vv::OverlayPosition& placement,
                  int box_width,
                  int box_height,
                  int picture_width,
                  int picture_height,
                  int* x,
                  int* y) {
  const int right = picture_width - box_width - placement.x_offset;
  const int bottom = picture_height - box_height - placement.y_offset;
  switch (placement.position) {
    case 1:
      *x = right;
      *y = placement.y_offset;
      break;
    case 2:
      *x = placement.x_offset;
      *y = bottom;
      break;
    case 3:
      *x = right;
      *y = bottom;
      break;
    case 4:
      *x = (picture_width - box_width) / 2 + placement.x_offset;
      *y = (picture_height - box_height) / 2 + placement.y_offset;
      break;
    default:
      *x = placement.x_offset;
      *y = placement.y_offset;
      break;
  }
  // Even coordinates keep the chroma samples of the box its own.
  *x = std::clamp(*x, 0, picture_width - box_width) & ~1;
  *y = std::clamp(*y, 0, picture_height - box_height) & ~1;
}

}  // namespace

VideoTextImage::VideoTextImage(int picture_width, int picture_height)
    : picture_width_(picture_width), picture_height_(picture_height) {}

VideoTextImage::~VideoTextImage() = default;

std::unique_ptr<VideoTextImage> VideoTextImage::Render(
    const std::string& text,
    const vv::TextStyle& style,
    const vv::OverlayPosition& position,
    int picture_width,
    int picture_height) {
  if (text.empty() || picture_width < 2 || picture_height < 2)
    return nullptr;
  // Fonts exist only with a GUI application; a client without one shows
  // its pictures bare.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return nullptr;
  QFont font;
  if (!style.font_name.empty())
    font.setFamily(QString::fromStdString(style.font_name));
  font.setPixelSize(style.font_size > 0 ? style.font_size
                                        : std::max(12, picture_height / 20));
  font.setBold(style.bold);
  font.setUnderline(style.underline);
  font.setItalic(style.italic);
  const QString label = QString::fromStdString(text);
  // One more pixel each way for the shadow.
  const QSize size = QFontMetrics(font).size(Qt::TextSingleLine, label);
  const int width = std::min(size.width() + 1, picture_width) & ~1;
  const int height = std::min(size.height() + 1, picture_height) & ~1;
  if (width < 2 || height < 2)
    return nullptr;

  // Unpremultiplied, over the shadow colour made transparent, so that the
  // averaged chroma at the glyphs' edges leans to the shadow, not to black.
  QImage image(width, height, QImage::Format_ARGB32);
  QColor clear = QtColorOf(style.second_color);
  clear.setAlpha(0);
  image.fill(clear);
  {
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QtColorOf(style.second_color));
    painter.drawText(QRect(1, 1, width, height), Qt::AlignLeft | Qt::AlignTop,
                     label);
    painter.setPen(QtColorOf(style.text_color));
    painter.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop,
                     label);
  }

  std::unique_ptr<VideoTextImage> made(
      new VideoTextImage(picture_width, picture_height));
  made->width_ = width;
  made->height_ = height;
  PlaceTextBox(position, width, height, picture_width, picture_height,
               &made->x_, &made->y_);
  const size_t luma = static_cast<size_t>(width) * height;
  made->y_plane_.resize(luma);
  made->alpha_.resize(luma);
  made->u_plane_.resize(luma / 4);
  made->v_plane_.resize(luma / 4);
  // Qt's ARGB32 is libyuv's ARGB in memory: blue, green, red, alpha.
  const int stride = static_cast<int>(image.bytesPerLine());
  libyuv::ARGBToI420(image.constBits(), stride, made->y_plane_.data(), width,
                     made->u_plane_.data(), width / 2, made->v_plane_.data(),
                     width / 2, width, height);
  libyuv::ARGBExtractAlpha(image.constBits(), stride, made->alpha_.data(),
                           width, width, height);
  return made;
}

void VideoTextImage::BlendOnto(vv::I420Buffer* picture) const {
  if (!picture || picture->Width() != picture_width_ ||
      picture->Height() != picture_height_) {
    return;
  }
  uint8_t* y = picture->MutableDataY() + y_ * picture->StrideY() + x_;
  uint8_t* u = picture->MutableDataU() + (y_ / 2) * picture->StrideU() + x_ / 2;
  uint8_t* v = picture->MutableDataV() + (y_ / 2) * picture->StrideV() + x_ / 2;
  // The text is the foreground; the picture's own box is both the
  // background and the destination.
  libyuv::I420Blend(y_plane_.data(), width_, u_plane_.data(), width_ / 2,
                    v_plane_.data(), width_ / 2, y, picture->StrideY(), u,
                    picture->StrideU(), v, picture->StrideV(), alpha_.data(),
                    width_, y, picture->StrideY(), u, picture->StrideU(), v,
                    picture->StrideV(), width_, height_);
}

}  // namespace conf
