#include "core/jrtc/render/video_render_widget.h"

#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/jrtc/api/i420_buffer_interface.h"
#include "core/jrtc/render/video_fill_mode.h"
#include "libyuv/convert_argb.h"

namespace jrtc {

namespace {

// Where an overlay of `size` goes in `area`: anchor 0 top left, 1 top
// right, 2 bottom left, 3 bottom right, 4 centre; offsets move it inwards.
QPoint OverlayOrigin(const OverlayPosition& position,
                     const QSize& size,
                     const QRect& area) {
  const int right = area.right() - size.width() - position.x;
  const int bottom = area.bottom() - size.height() - position.y;
  switch (position.anchor) {
    case 1:
      return {right, area.top() + position.y};
    case 2:
      return {area.left() + position.x, bottom};
    case 3:
      return {right, bottom};
    case 4:
      return {area.center().x() - size.width() / 2 + position.x,
              area.center().y() - size.height() / 2 + position.y};
    default:
      return {area.left() + position.x, area.top() + position.y};
  }
}

}  // namespace

VideoRenderWidget::VideoRenderWidget(QWidget* parent, DrawnCallback on_drawn)
    : QWidget(parent), on_drawn_(std::move(on_drawn)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(parent->rect());
  parent->installEventFilter(this);
  timeout_timer_.setSingleShot(true);
  QObject::connect(&timeout_timer_, &QTimer::timeout, this, [this] {
    ++timeouts_passed_;
    if (timeouts_passed_ == 1 && timeout_images_[1])
      timeout_timer_.start(timeout_delays_ms_[1]);
    update();
  });
  show();
}

VideoRenderWidget::~VideoRenderWidget() = default;

void VideoRenderWidget::SetFrame(const VideoFrame& frame) {
  {
    base::AutoLock lock(lock_);
    latest_ = frame;
    fresh_ = true;
  }
  // Queued to the UI thread; dropped if the widget is gone by then.
  QMetaObject::invokeMethod(
      this,
      [this] {
        RestartTimeouts();
        update();
      },
      Qt::QueuedConnection);
}

std::optional<VideoFrame> VideoRenderWidget::latest_frame() const {
  base::AutoLock lock(lock_);
  return latest_;
}

void VideoRenderWidget::SetFillMode(int fill_mode, const RenderLayout& region) {
  fill_mode_ = fill_mode;
  region_ = region;
  update();
}

void VideoRenderWidget::SetText(const std::string& text,
                                const TextStyle& style,
                                const OverlayPosition& position) {
  {
    base::AutoLock lock(lock_);
    text_ = text;
    text_style_ = style;
    text_position_ = position;
  }
  QMetaObject::invokeMethod(
      this, [this] { update(); }, Qt::QueuedConnection);
}

void VideoRenderWidget::SetImage(std::optional<VideoFrame> image) {
  image_ = std::move(image);
  update();
}

void VideoRenderWidget::SetTimeoutImages(std::optional<VideoFrame> first,
                                         int first_delay_ms,
                                         std::optional<VideoFrame> second,
                                         int second_delay_ms) {
  timeout_images_[0] = std::move(first);
  timeout_images_[1] = std::move(second);
  timeout_delays_ms_[0] = std::max(first_delay_ms, 0);
  timeout_delays_ms_[1] = std::max(second_delay_ms, 0);
  RestartTimeouts();
  update();
}

void VideoRenderWidget::RestartTimeouts() {
  timeouts_passed_ = 0;
  if (timeout_images_[0])
    timeout_timer_.start(timeout_delays_ms_[0]);
  else
    timeout_timer_.stop();
}

bool VideoRenderWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void VideoRenderWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  std::optional<VideoFrame> video;
  bool fresh;
  {
    base::AutoLock lock(lock_);
    video = latest_;
    fresh = std::exchange(fresh_, false);
  }
  const VideoFrame* shown = nullptr;
  if (image_)
    shown = &*image_;
  else if (timeouts_passed_ >= 2 && timeout_images_[1])
    shown = &*timeout_images_[1];
  else if (timeouts_passed_ >= 1 && timeout_images_[0])
    shown = &*timeout_images_[0];
  else if (video)
    shown = &*video;
  QRect picture = rect();
  if (shown && !shown->is_empty())
    picture = DrawPicture(&painter, *shown);
  DrawText(&painter, picture);
  painter.end();
  if (fresh && video && shown == &*video)
    on_drawn_(*video);
}

QRect VideoRenderWidget::DrawPicture(QPainter* painter,
                                     const VideoFrame& frame) {
  const I420BufferInterface* i420 = frame.video_frame_buffer()->GetI420();
  if (!i420)
    return rect();
  if (scratch_.width() != i420->width() || scratch_.height() != i420->height())
    scratch_ = QImage(i420->width(), i420->height(), QImage::Format_RGB32);
  // libyuv's ARGB is Qt's RGB32 in memory: blue, green, red, alpha bytes.
  libyuv::I420ToARGB(i420->DataY(), i420->StrideY(), i420->DataU(),
                     i420->StrideU(), i420->DataV(), i420->StrideV(),
                     scratch_.bits(), static_cast<int>(scratch_.bytesPerLine()),
                     i420->width(), i420->height());
  const QRectF source(region_.left * i420->width(),
                      region_.top * i420->height(),
                      (region_.right - region_.left) * i420->width(),
                      (region_.bottom - region_.top) * i420->height());
  if (source.width() <= 0 || source.height() <= 0)
    return rect();
  QRectF target(rect());
  QRectF cut = source;
  const double source_aspect = source.width() / source.height();
  const double target_aspect = target.width() / std::max(1.0, target.height());
  if (fill_mode_ == kVideoFillFit) {
    QSizeF size = target.size();
    if (source_aspect > target_aspect)
      size.setHeight(target.width() / source_aspect);
    else
      size.setWidth(target.height() * source_aspect);
    target = QRectF(target.center() - QPointF(size.width(), size.height()) / 2,
                    size);
  } else if (fill_mode_ == kVideoFillCrop) {
    QSizeF size = source.size();
    if (source_aspect > target_aspect)
      size.setWidth(source.height() * target_aspect);
    else
      size.setHeight(source.width() / target_aspect);
    cut = QRectF(source.center() - QPointF(size.width(), size.height()) / 2,
                 size);
  }
  painter->drawImage(target, scratch_, cut);
  return target.toAlignedRect().intersected(rect());
}

void VideoRenderWidget::DrawText(QPainter* painter, const QRect& area) {
  std::string utf8;
  TextStyle style;
  OverlayPosition position;
  {
    base::AutoLock lock(lock_);
    utf8 = text_;
    style = text_style_;
    position = text_position_;
  }
  if (utf8.empty())
    return;
  // The window's own font unless the style names a face; never smaller
  // than a label that reads.
  QFont font = this->font();
  if (style.font_name[0] != '\0')
    font.setFamily(QString::fromUtf8(style.font_name));
  const int own_pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(std::max(
      kMinimumTextPixels, style.font_size > 0 ? style.font_size : own_pixels));
  font.setBold(style.bold);
  font.setUnderline(style.underline);
  font.setItalic(style.italic);
  painter->setFont(font);
  const QFontMetrics metrics(font);
  const int padding = std::max(2, metrics.height() / 6);
  // A text wider than the window ends in an ellipsis inside it.
  const QString text = metrics.elidedText(
      QString::fromUtf8(utf8.c_str()), Qt::ElideRight,
      std::max(0, area.width() - 2 * padding - std::abs(position.x)));
  const QSize size(metrics.horizontalAdvance(text) + 2 * padding,
                   metrics.height() + padding);
  const QPoint origin = OverlayOrigin(position, size, area);
  const QRect band(origin, size);
  // A translucent band in the second colour, and the text's shadow in it,
  // so that the text reads on a light picture as on a dark one.
  QColor shade(style.second_color[0], style.second_color[1],
               style.second_color[2]);
  shade.setAlpha(style.second_color[3] * 140 / 255);
  painter->fillRect(band, shade);
  const QRect inner = band.adjusted(padding, padding / 2, -padding, 0);
  painter->setPen(QColor(style.second_color[0], style.second_color[1],
                         style.second_color[2], style.second_color[3]));
  painter->drawText(inner.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, text);
  painter->setPen(
      QColor(style.color[0], style.color[1], style.color[2], style.color[3]));
  painter->drawText(inner, Qt::AlignLeft | Qt::AlignTop, text);
}

}  // namespace jrtc
