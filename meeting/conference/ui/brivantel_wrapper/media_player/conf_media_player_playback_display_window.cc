#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_display_window.h"

#include <QMouseEvent>
#include <QPainter>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"

namespace conf {

namespace {

QImage& Background() {
  static QImage* image = new QImage();
  return *image;
}

QImage& Icon() {
  static QImage* image = new QImage();
  return *image;
}

}  // namespace

ConfMediaPlayerPlaybackDisplayWindow::ConfMediaPlayerPlaybackDisplayWindow(
    QWidget* parent)
    : BaseNativeWindow(parent, false) {
  // Qt's painting stays on: the engine's renderer shows its pictures in a
  // child widget of this window, which paints only while its parent's
  // updates are enabled. That child covers the whole window, so the idle
  // picture shows only in cells without a renderer.
  setAttribute(Qt::WA_MouseTracking);
  setMouseTracking(true);
}

ConfMediaPlayerPlaybackDisplayWindow::~ConfMediaPlayerPlaybackDisplayWindow() =
    default;

void ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(
    const QImage& background,
    const QImage& icon) {
  Background() = background;
  Icon() = icon;
}

const QImage& ConfMediaPlayerPlaybackDisplayWindow::background_image() {
  return Background();
}

const QImage& ConfMediaPlayerPlaybackDisplayWindow::icon_image() {
  return Icon();
}

QPoint ConfMediaPlayerPlaybackDisplayWindow::IconPosition(const QSize& window,
                                                          const QSize& icon) {
  const int x =
      icon.width() < window.width() ? (window.width() - icon.width()) / 2 : 0;
  const int y = icon.height() < window.height()
                    ? (window.height() - icon.height()) / 2
                    : 0;
  return QPoint(x, y);
}

void ConfMediaPlayerPlaybackDisplayWindow::mouseReleaseEvent(
    QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    if (ConfControlCenter* control = MediaControl())
      emit control->sig_ShowMediaPlayFullscreenControlWidget(true);
  }
  BaseNativeWindow::mouseReleaseEvent(event);
}

void ConfMediaPlayerPlaybackDisplayWindow::paintEvent(QPaintEvent* event) {
  const QImage& background = Background();
  if (background.isNull()) {
    BaseNativeWindow::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.drawImage(QRect(0, 0, width(), height()), background);
  const QImage& icon = Icon();
  if (!icon.isNull())
    painter.drawImage(IconPosition(size(), icon.size()), icon);
}

}  // namespace conf
