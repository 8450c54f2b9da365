#include "widgets/custom_combo_box.h"

#include <QKeyEvent>
#include <QWheelEvent>

CustomComboBox::CustomComboBox(QWidget* parent) : QComboBox(parent) {}

CustomComboBox::~CustomComboBox() = default;

void CustomComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit sig_ReturnPressed();
    return;
  }
  QComboBox::keyPressEvent(event);
}

void CustomComboBox::wheelEvent(QWheelEvent*) {}

CustomFontComboBox::CustomFontComboBox(QWidget* parent)
    : QFontComboBox(parent) {}

CustomFontComboBox::~CustomFontComboBox() = default;

void CustomFontComboBox::wheelEvent(QWheelEvent*) {}
