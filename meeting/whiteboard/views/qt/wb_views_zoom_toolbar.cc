/*
 * Paints the zoom bar and turns presses into zoom commands. Drawing and press tests share
 * ButtonRect, so each disc fills the very rectangle that reacts. The toggle changes either by a
 * press, which also emits a command, or through SetToggle, which only repaints.
 */
#include "meeting/whiteboard/views/qt/wb_views_zoom_toolbar.h"

#include <QMouseEvent>
#include <QPainter>

#include "meeting/whiteboard/views/qt/wb_views_toolbar_button.h"
#include "meeting/whiteboard/views/ui_base/wb_tool_bar_interface.h"

namespace wb {

namespace {

// The tops of the toggle, zoom-out and zoom-in buttons.
constexpr int kZoomButtonTops[] = {0, 58, 106};

}  // namespace

WBViewsZoomToolbar::WBViewsZoomToolbar(QWidget* parent) : QWidget(parent) {
  // Only a top-level window has an opacity: as a child the bar shows.
  setWindowOpacity(0.0);
}

WBViewsZoomToolbar::~WBViewsZoomToolbar() = default;

void WBViewsZoomToolbar::SetToggle(bool on) {
  if (toggle_ == on)
    return;
  toggle_ = on;
  update();
}

// At the bar's width of 38 each button is a square; button 1 covers rows 58 to 95, and a press in
// rows 38 to 57 hits nothing.
QRect WBViewsZoomToolbar::ButtonRect(int index) const {
  return QRect(0, kZoomButtonTops[index], width(), kToolbarButtonHeight);
}

void WBViewsZoomToolbar::mousePressEvent(QMouseEvent* event) {
  const QPoint point = event->pos();
  if (ButtonRect(0).contains(point)) {
    // Flipped before the signal, so the command matches the new state: a press while on turns it
    // off and sends kZoomCommandFitPage.
    toggle_ = !toggle_;
    update();
    emit zoomTypeChanged(toggle_ ? kZoomCommandFitWidth : kZoomCommandFitPage);
  } else if (ButtonRect(1).contains(point)) {
    emit zoomTypeChanged(kZoomCommandOut);
  } else if (ButtonRect(2).contains(point)) {
    emit zoomTypeChanged(kZoomCommandIn);
  }
}

void WBViewsZoomToolbar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintToolbarButton(&painter, ButtonRect(0),
                     toggle_ ? QStringLiteral("zoom-fit-width-btn-on.png")
                             : QStringLiteral("zoom-fit-width-btn.png"));
  PaintToolbarButton(&painter, ButtonRect(1),
                     QStringLiteral("zoom-out-btn.png"));
  PaintToolbarButton(&painter, ButtonRect(2),
                     QStringLiteral("zoom-in-btn.png"));
}

}  // namespace wb
