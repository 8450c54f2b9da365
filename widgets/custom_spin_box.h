// A spin box whose value the mouse wheel never changes, for the settings
// pages (see CustomComboBox). UI thread only.
#ifndef WIDGETS_CUSTOM_SPIN_BOX_H_
#define WIDGETS_CUSTOM_SPIN_BOX_H_

#include <QSpinBox>

class QWheelEvent;
class QWidget;

class CustomSpinBox : public QSpinBox {
 public:
  explicit CustomSpinBox(QWidget* parent);
  ~CustomSpinBox() override;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

#endif  // WIDGETS_CUSTOM_SPIN_BOX_H_
