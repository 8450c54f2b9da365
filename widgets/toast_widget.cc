#include "widgets/toast_widget.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QPolygon>
#include <QPropertyAnimation>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString& ToastStyleSheet() {
  static QString sheet;
  return sheet;
}

}  // namespace

ToastWidget::ToastWidget(QWidget* parent)
    : QWidget(parent), hide_timer_(new QTimer(this)) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint |
                 Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAttribute(Qt::WA_DeleteOnClose, true);
  setStyleSheet(ToastStyleSheet());

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* central = new QWidget(this);
  central->setObjectName("centralWidget");
  layout->addWidget(central, 0);

  auto* central_layout = new QHBoxLayout(central);
  central_layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(central);
  label->setObjectName("message_label");
  // Texts may carry names that peers chose: never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  central_layout->addWidget(label);

  connect(hide_timer_, &QTimer::timeout, this, [this] { FadeOut(); });
}

ToastWidget::~ToastWidget() = default;

void ToastWidget::SetStyleSheet(const QString& sheet) {
  ToastStyleSheet() = sheet;
}

void ToastWidget::SetMessage(const QString& text) {
  if (auto* label = findChild<QLabel*>("message_label"))
    label->setText(text);
}

void ToastWidget::SetMessageFont(const QFont& font) {
  if (auto* label = findChild<QLabel*>("message_label"))
    label->setFont(font);
}

void ToastWidget::SetDuration(int milliseconds) {
  hide_timer_->stop();
  hide_timer_->setInterval(milliseconds);
  hide_timer_->start();
}

int ToastWidget::GetDuration() const {
  return hide_timer_->interval();
}

void ToastWidget::ShowAt(const QRect& area) {
  // The text stands on one line where it fits, and wraps rather than
  // reaching past its window.
  const int room = std::max(kMinWidth, area.width() - 2 * kAreaMargin);
  if (auto* label = findChild<QLabel*>("message_label")) {
    label->setWordWrap(false);
    const int one_line = label->sizeHint().width();
    label->setWordWrap(true);
    label->setMinimumWidth(std::min(room, one_line));
  }
  setMaximumWidth(room);
  adjustSize();
  // Cut to its rounded shape: the corners show what lies behind, also where
  // no compositing manager blends a translucent window.
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  setMask(QRegion(shape.toFillPolygon().toPolygon()));
  // Integer divisions truncate toward zero, also for an area smaller than
  // the toast.
  const int x = area.left() + (area.width() - width()) / 2;
  const int y = area.top() + ((area.height() - height()) * 3) / 4;
  move(x, y);
  show();
  auto* fade_in = new QPropertyAnimation(this, "windowOpacity", this);
  fade_in->setDuration(kFadeInMs);
  fade_in->setStartValue(0.0);
  fade_in->setEndValue(1.0);
  fade_in->start();
}

void ToastWidget::FadeOut() {
  hide_timer_->stop();
  auto* fade_out = new QPropertyAnimation(this, "windowOpacity", this);
  fade_out->setDuration(kFadeOutMs);
  fade_out->setStartValue(1.0);
  fade_out->setEndValue(0.0);
  connect(fade_out, &QPropertyAnimation::finished, this, &QWidget::close);
  fade_out->start();
}
