/*
 * Installs a paint filter on a combo box and bases its size hint on a character count instead of
 * its items. The filter draws the frame first and the label on top, and shortens the text only in
 * the style option between the two, so the items and the current text stay whole.
 */
#include "widgets/elided_combo_text.h"

#include <QComboBox>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// The combo box's own style option, which it hands its style only from its
// protected initStyleOption.
class ComboOption : public QComboBox {
 public:
  static void Of(const QComboBox* combo, QStyleOptionComboBox* option) {
    (combo->*(&ComboOption::initStyleOption))(option);
  }
};

// Paints the combo box as QComboBox::paintEvent does, with the current text
// cut to the field that shows it.
class ElidedPainter : public QObject {
 public:
  explicit ElidedPainter(QComboBox* combo) : QObject(combo) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint)
      return false;
    auto* combo = static_cast<QComboBox*>(watched);
    // An editable box shows its text in a line edit, a child widget that this painting does not
    // reach.
    if (combo->isEditable())
      return false;
    QStylePainter painter(combo);
    painter.setPen(combo->palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    ComboOption::Of(combo, &option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = combo->style()->subControlRect(
        QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // A field of 120 pixels with a 16-pixel icon leaves 100 for the text; a negative rest counts
    // as 0 below.
    int room = field.width();
    if (!option.currentIcon.isNull())
      room -= option.iconSize.width() + 4;
    option.currentText = combo->fontMetrics().elidedText(
        option.currentText, Qt::ElideRight, std::max(room, 0));
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    return true;
  }
};

}  // namespace

void ElideComboText(QComboBox* combo, int min_chars) {
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(min_chars);
  combo->installEventFilter(new ElidedPainter(combo));
  const auto tip = [combo] { combo->setToolTip(combo->currentText()); };
  QObject::connect(combo, &QComboBox::currentTextChanged, combo, tip);
  // The signal reports only later changes, so the text already shown gets its tip here.
  tip();
}
