#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_slider.h"

#include <QPropertyAnimation>
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_timings.h"

namespace conf {

QPropertyAnimation* ConfBarSlider::Make() {
  auto* animation = new QPropertyAnimation(bar_, "pos", bar_);
  animation->setDuration(GetBarTimings().slide_ms);
  return animation;
}

void ConfBarSlider::SlideIn(const QPoint& end) {
  bar_->show();
  if (out_)
    out_->stop();
  if (!in_)
    in_ = Make();
  if (in_->state() == QAbstractAnimation::Running)
    return;
  in_->setEndValue(end);
  in_->start(QAbstractAnimation::KeepWhenStopped);
}

void ConfBarSlider::SlideOut(const QPoint& end) {
  if (in_)
    in_->stop();
  if (!out_) {
    out_ = Make();
    QObject::connect(out_, &QPropertyAnimation::finished, bar_, &QWidget::hide);
  }
  if (out_->state() == QAbstractAnimation::Running)
    return;
  out_->setEndValue(end);
  out_->start(QAbstractAnimation::KeepWhenStopped);
}

void ConfBarSlider::Stop() {
  if (in_)
    in_->stop();
  if (out_)
    out_->stop();
}

}  // namespace conf
