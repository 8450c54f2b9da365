/*
 * Takes over a push button's painting through an event filter that the button owns. Each paint
 * measures the whole caption against the room beside the icon; one that fits is left to the
 * button, a longer one is drawn through the style from an altered option. The same pass sets or
 * withdraws the tool tip.
 */
#include "widgets/elided_button_text.h"

#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVariant>

#include <algorithm>

namespace {

// The tool tip this code set, so that one of the button's own (a disabled
// tab's) is never taken away.
constexpr char kElidedTip[] = "elided_button_tip";

// The button's own style option, which it hands its style only from its
// protected initStyleOption.
class ButtonOption : public QPushButton {
 public:
  // Naming the member through the subclass grants access to the protected function; the pointer
  // still applies to a plain QPushButton.
  static void Of(const QPushButton* button, QStyleOptionButton* option) {
    (button->*(&ButtonOption::initStyleOption))(option);
  }
};

class ElidedPainter : public QObject {
 public:
  explicit ElidedPainter(QPushButton* button) : QObject(button) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint)
      return false;
    auto* button = static_cast<QPushButton*>(watched);
    QStyleOptionButton option;
    ButtonOption::Of(button, &option);
    const QRect contents = button->style()->subElementRect(
        QStyle::SE_PushButtonContents, &option, button);
    int room = contents.width();
    // A 16-pixel icon in contents 100 pixels wide leaves 80 for the caption.
    if (!option.icon.isNull())
      room -= option.iconSize.width() + 4;
    const QString whole = option.text;
    const QString shown = button->fontMetrics().elidedText(
        whole, Qt::ElideMiddle, std::max(room, 0));
    // Comes before the early return, so that a caption that fits again loses its tip.
    KeepTip(button, shown == whole ? QString() : whole);
    if (shown == whole)
      return false;
    QStylePainter painter(button);
    option.text = shown;
    painter.drawControl(QStyle::CE_PushButton, option);
    return true;
  }

 private:
  static void KeepTip(QPushButton* button, const QString& tip) {
    const QString ours = button->property(kElidedTip).toString();
    if (tip.isEmpty()) {
      if (!ours.isEmpty() && button->toolTip() == ours)
        button->setToolTip(QString());
      button->setProperty(kElidedTip, QVariant());
      return;
    }
    // A tip set by other code stays, even over a shortened caption.
    if (!button->toolTip().isEmpty() && button->toolTip() != ours)
      return;
    button->setToolTip(tip);
    button->setProperty(kElidedTip, tip);
  }
};

}  // namespace

void ElideButtonText(QPushButton* button) {
  button->installEventFilter(new ElidedPainter(button));
}
