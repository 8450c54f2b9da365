#include "widgets/moving_label_slider.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPoint>

#include <cstdint>

MoveLabelWidget::MoveLabelWidget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      label_(new QLabel(this)) {
  setFocusPolicy(Qt::NoFocus);
  setStyleSheet("QWidget {background: #000000; border:1px solid gray;}");
  setWindowOpacity(0.8);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  label_->setFocusPolicy(Qt::NoFocus);
  label_->setAlignment(Qt::AlignCenter);
  label_->setStyleSheet("QLabel{ color:#FFFFFF; border:none}");
  layout->addWidget(label_);
}

MoveLabelWidget::~MoveLabelWidget() = default;

void MoveLabelWidget::SetText(const QString& text) {
  label_->setText(text);
  label_->adjustSize();
  adjustSize();
}

QString MoveLabelWidget::text() const {
  return label_->text();
}

MovingLabelSlider::MovingLabelSlider(QWidget* parent)
    : MovingLabelSlider(Qt::Horizontal, parent) {}

MovingLabelSlider::MovingLabelSlider(Qt::Orientation orientation,
                                     QWidget* parent)
    : MovingClickedSlider(orientation, parent),
      label_window_(new MoveLabelWidget(this)) {}

MovingLabelSlider::~MovingLabelSlider() = default;

void MovingLabelSlider::enterEvent(QEvent* event) {
  MovingClickedSlider::enterEvent(event);
  if (label_enabled)
    label_window_->show();
  UpdateLabel();
}

void MovingLabelSlider::leaveEvent(QEvent* event) {
  MovingClickedSlider::leaveEvent(event);
  label_window_->hide();
}

void MovingLabelSlider::mousePressEvent(QMouseEvent* event) {
  MovingClickedSlider::mousePressEvent(event);
  if (label_enabled)
    label_window_->raise();
}

void MovingLabelSlider::mouseMoveEvent(QMouseEvent* event) {
  MovingClickedSlider::mouseMoveEvent(event);
  UpdateLabel();
}

void MovingLabelSlider::UpdateLabel() {
  const bool horizontal = orientation() == Qt::Horizontal;
  const QPoint local = mapFromGlobal(QCursor::pos());
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const int length = horizontal ? width() : height();
  const int d = horizontal ? local.x() : local.y();
  const int start = horizontal ? origin.x() : origin.y();
  // The label's value counts from 0 whatever the slider's minimum.
  int position = start;
  int value = 0;
  if (d >= length) {
    position = start + length;
    value = maximum();
  } else if (d > 0) {
    position = start + d;
    value = static_cast<int>(static_cast<std::int64_t>(d) * maximum() / length);
  }
  QString text;
  emit sig_ShowLabelString(value, text);
  // Placed after the text is set, so the height is that of the new text.
  label_window_->SetText(text);
  if (horizontal)
    label_window_->move(position, origin.y() - label_window_->height());
  else
    label_window_->move(origin.x() + width(), position);
}
