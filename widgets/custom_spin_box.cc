#include "widgets/custom_spin_box.h"

#include <QWheelEvent>

CustomSpinBox::CustomSpinBox(QWidget* parent) : QSpinBox(parent) {}

CustomSpinBox::~CustomSpinBox() = default;

void CustomSpinBox::wheelEvent(QWheelEvent*) {}
