#include "meeting/screenshare/views/qt/ss_views_window.h"

#include <QPainter>
#include <QScrollArea>

#include <cstdint>
#include <utility>

#include "meeting/screenshare/views/qt/ss_display_size.h"
#include "meeting/screenshare/views/qt/ss_viewer_interface.h"

namespace ss {

SSViewsWindow::SSViewsWindow(ISSViewer* viewer, QWidget* parent)
    : QWidget(parent), viewer_(viewer) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
}

SSViewsWindow::~SSViewsWindow() = default;

void SSViewsWindow::SetFrame(base::CopyOnWriteBuffer pixels,
                             int width,
                             int height) {
  const bool size_changed =
      !image_ || image_->width() != width || image_->height() != height;
  pixels_ = std::move(pixels);
  // The decoder promises the bytes; a fault elsewhere must still never make
  // the image read past the buffer.
  const bool usable =
      width > 0 && height > 0 && pixels_.cdata() &&
      static_cast<uint64_t>(width) * 4 * static_cast<uint64_t>(height) <=
          pixels_.size();
  // The const constructor wraps the bytes without copying, and painting
  // never writes to them.
  image_ =
      std::make_unique<QImage>(usable ? QImage(pixels_.cdata(), width, height,
                                               width * 4, QImage::Format_ARGB32)
                                      : QImage());
  if (size_changed)
    UpdateSize();
  else
    update();
}

void SSViewsWindow::UpdateSize() {
  const QSize image_size = image_ ? image_->size() : QSize();
  const QSize viewport =
      scroll_area_ ? scroll_area_->viewport()->size() : QSize();
  resize(DisplaySize(image_size, viewer_->GetDisplayMode(), viewport));
  update();
}

void SSViewsWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (image_)
    painter.drawImage(QRect(0, 0, width(), height()), *image_);
}

}  // namespace ss
