// A MovingClickedSlider with a small floating label that follows the cursor
// while it is over the slider, just above a horizontal slider or right of a
// vertical one, showing a text for the value under the cursor (a playing
// time, say). The owner writes that text: sig_ShowLabelString() hands it the
// value and an empty string to fill, so it must be connected directly. The
// label shows when the mouse enters (unless label_enabled is false) and
// hides when it leaves. UI thread only.
#ifndef WIDGETS_MOVING_LABEL_SLIDER_H_
#define WIDGETS_MOVING_LABEL_SLIDER_H_

#include <QString>
#include <QWidget>
#include <Qt>

#include "widgets/clicked_slider.h"

class QEvent;
class QLabel;
class QMouseEvent;

// The label's window: a frameless tool window holding one centred label.
class MoveLabelWidget : public QWidget {
 public:
  explicit MoveLabelWidget(QWidget* parent);
  ~MoveLabelWidget() override;

  // Sets the text and fits the label and the window to it.
  void SetText(const QString& text);
  QString text() const;

 private:
  QLabel* label_;
};

class MovingLabelSlider : public MovingClickedSlider {
  Q_OBJECT

 public:
  explicit MovingLabelSlider(QWidget* parent);
  MovingLabelSlider(Qt::Orientation orientation, QWidget* parent);
  ~MovingLabelSlider() override;

  bool label_enabled = true;
  MoveLabelWidget* label_window() const { return label_window_; }

 signals:
  // Receivers write the text for `pos` into `text`.
  void sig_ShowLabelString(int pos, QString& text);

 protected:
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void UpdateLabel();

  MoveLabelWidget* label_window_;
};

#endif  // WIDGETS_MOVING_LABEL_SLIDER_H_
