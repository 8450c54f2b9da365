#include "meeting/conference/ui/brivantel_wrapper/base_widget.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

namespace conf {

BaseWidget::BaseWidget(QWidget* parent) : QWidget(parent) {}

BaseWidget::~BaseWidget() {
  SetGeometryTimerEnabled(false);
}

void BaseWidget::SetGeometryTimerEnabled(bool on) {
  if (on) {
    if (geometry_timer_)
      return;
    geometry_timer_ = new QTimer(this);
    geometry_timer_->setSingleShot(true);
    connect(geometry_timer_, &QTimer::timeout, this,
            [this] { OnGeometryTimeout(); });
    return;
  }
  if (!geometry_timer_)
    return;
  geometry_timer_->stop();
  delete geometry_timer_;
  geometry_timer_ = nullptr;
}

bool BaseWidget::geometry_timer_running() const {
  return geometry_timer_ && geometry_timer_->isActive();
}

void BaseWidget::paintEvent(QPaintEvent* /*event*/) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void BaseWidget::StartGeometryTimer() {
  // Started only when idle: later events of a burst do not extend it.
  if (geometry_timer_ && !geometry_timer_->isActive())
    geometry_timer_->start(kGeometryDelayMs);
}

void BaseWidget::moveEvent(QMoveEvent* /*event*/) {
  StartGeometryTimer();
}

void BaseWidget::resizeEvent(QResizeEvent* /*event*/) {
  StartGeometryTimer();
}

void BaseWidget::changeEvent(QEvent* event) {
  if (geometry_timer_ && event->type() == QEvent::WindowStateChange) {
    StartGeometryTimer();
    return;
  }
  QWidget::changeEvent(event);
}

void BaseWidget::OnGeometryTimeout() {}

}  // namespace conf
