#include "widgets/custom_spin_box.h"

#include <QWheelEvent>

CustomSpinBox::CustomSpinBox(QWidget* parent) : QSpinBox(parent) {
  // Focus comes by click or Tab, never by the wheel passing over.
  setFocusPolicy(Qt::StrongFocus);
}

CustomSpinBox::~CustomSpinBox() = default;

// Passed on, so that the page under the cursor scrolls.
void CustomSpinBox::wheelEvent(QWheelEvent* event) {
  event->ignore();
}
