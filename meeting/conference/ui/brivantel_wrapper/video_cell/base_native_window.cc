/*
 * Passes a node's placement, visibility, enabled state and repaints on to the QWidget it derives
 * from, and passes Qt's resizes back to the node. fixed_ lets just one of the two directions carry
 * sizes, so a size set by the node is not echoed back to it.
 */
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"

#include <algorithm>

#include <QResizeEvent>

namespace conf {

BaseNativeWindow::BaseNativeWindow(QWidget* parent, bool fixed)
    : QWidget(parent), fixed_(fixed) {}

BaseNativeWindow::~BaseNativeWindow() = default;

void BaseNativeWindow::SetEventTarget(EventTarget* target) {
  event_target_ = target;
}

EventTarget* BaseNativeWindow::GetEventTarget() const {
  return event_target_;
}

void BaseNativeWindow::SetBounds(const gfx::Rect& bounds) {
  if (fixed_)
    return;
  const QRect wanted(bounds.x(), bounds.y(), bounds.width(), bounds.height());
  // An unchanged rectangle returns before show(), so a hidden window stays hidden.
  if (wanted == geometry())
    return;
  setGeometry(wanted);
  show();
}

void BaseNativeWindow::SetVisible(bool visible) {
  setVisible(visible);
}

void BaseNativeWindow::SetEnabled(bool enabled) {
  setEnabled(enabled);
}

void BaseNativeWindow::Update() {
  update();
}

void BaseNativeWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!fixed_ || !event_target_)
    return;
  event_target_->OnSizeChanged(gfx::Size(std::max(0, event->size().width()),
                                         std::max(0, event->size().height())));
}

}  // namespace conf
