#include "meeting/conference/ui/brivantel_wrapper/mainframe/widget_container.h"

#include <QHBoxLayout>

namespace conf {

WidgetContainer::WidgetContainer(QWidget* parent)
    : QWidget(parent), row_(new QHBoxLayout(this)) {
  setObjectName(QStringLiteral("widget_container"));
  row_->setSpacing(0);
  row_->setContentsMargins(0, 0, 0, 0);
}

WidgetContainer::~WidgetContainer() = default;

void WidgetContainer::Hold(QWidget* child) {
  row_->addWidget(child, 0);
  widget = child;
}

QWidget* WidgetContainer::TakeWidget() {
  QWidget* held = widget;
  if (!held)
    return nullptr;
  row_->removeWidget(held);
  held->setParent(nullptr);
  widget = nullptr;
  return held;
}

}  // namespace conf
