// Combo boxes for the settings pages: the mouse wheel never changes their
// choice (a page scrolled under the cursor must not change settings by
// passing over a box), and CustomComboBox reports Return and Enter with
// sig_ReturnPressed() instead of handling them itself (an editable box
// confirms its text that way). UI thread only.
#ifndef WIDGETS_CUSTOM_COMBO_BOX_H_
#define WIDGETS_CUSTOM_COMBO_BOX_H_

#include <QComboBox>
#include <QFontComboBox>

class QKeyEvent;
class QWheelEvent;
class QWidget;

class CustomComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CustomComboBox(QWidget* parent);
  ~CustomComboBox() override;

 signals:
  void sig_ReturnPressed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
};

class CustomFontComboBox : public QFontComboBox {
  Q_OBJECT

 public:
  explicit CustomFontComboBox(QWidget* parent);
  ~CustomFontComboBox() override;

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

#endif  // WIDGETS_CUSTOM_COMBO_BOX_H_
