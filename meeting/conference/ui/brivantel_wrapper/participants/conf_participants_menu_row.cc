#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_menu_row.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace conf {

ConfParticipantsMenuRow::ConfParticipantsMenuRow(const QString& label,
                                                 QAbstractButton* control,
                                                 QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), control_(control) {
  setObjectName(QStringLiteral("menu_row"));
  // Hover repaints the band; the style sheet's background needs a widget
  // that paints its style.
  setAttribute(Qt::WA_Hover, true);
  setAttribute(Qt::WA_StyledBackground, true);
  setCursor(Qt::PointingHandCursor);
  label_->setTextFormat(Qt::PlainText);
  label_->setText(label);
  // The label passes its clicks on to the band.
  label_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(10, 5, 10, 5);
  layout->setSpacing(10);
  layout->addWidget(label_, 1);
  control_->setParent(this);
  // A disabled control says why on the whole band, which stays enabled.
  if (!control_->toolTip().isEmpty())
    setToolTip(control_->toolTip());
  layout->addWidget(control_, 0, Qt::AlignRight | Qt::AlignVCenter);
}

ConfParticipantsMenuRow::~ConfParticipantsMenuRow() = default;

void ConfParticipantsMenuRow::mousePressEvent(QMouseEvent* event) {
  // Taken here, so that the menu beneath neither closes nor triggers.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void ConfParticipantsMenuRow::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  const bool was_pressed = pressed_;
  pressed_ = false;
  if (!was_pressed || event->button() != Qt::LeftButton ||
      !rect().contains(event->pos()) || !control_->isEnabled())
    return;
  control_->click();
}

void ConfParticipantsMenuRow::paintEvent(QPaintEvent*) {
  QStyleOption option;
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

}  // namespace conf
