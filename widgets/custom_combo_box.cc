#include "widgets/custom_combo_box.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

CustomComboBox::CustomComboBox(QWidget* parent) : QComboBox(parent) {
  // Focus comes by click or Tab, never by the wheel passing over.
  setFocusPolicy(Qt::StrongFocus);
}

CustomComboBox::~CustomComboBox() = default;

void CustomComboBox::DeferPopup(bool styled_items) {
  if (isEditable() || HasPopup())
    return;
  defer_popup_ = true;
  styled_items_pending_ = styled_items;
}

void CustomComboBox::showPopup() {
  if (defer_popup_) {
    defer_popup_ = false;
    QAbstractItemView* list = view();
    if (styled_items_pending_)
      setItemDelegate(new QStyledItemDelegate(this));
    if (font_pending_) {
      list->parentWidget()->setFont(font());
      list->doItemsLayout();
    }
    styled_items_pending_ = false;
    font_pending_ = false;
  }
  QComboBox::showPopup();
}

void CustomComboBox::changeEvent(QEvent* event) {
  // QComboBox hands a new font to its popup, building the popup for it;
  // a deferred one takes the font when it opens. QComboBox's own size hint
  // is measured with the font in place: the style sheet's polish, which
  // brings the font, comes before any layout asks for it, and the first
  // show measures it again.
  if (event->type() == QEvent::FontChange && defer_popup_ && !isEditable() &&
      !HasPopup()) {
    font_pending_ = true;
    QWidget::changeEvent(event);
    return;
  }
  QComboBox::changeEvent(event);
}

bool CustomComboBox::HasPopup() const {
  for (const QObject* child : children()) {
    if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow())
      return true;
  }
  return false;
}

void CustomComboBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit sig_ReturnPressed();
    return;
  }
  QComboBox::keyPressEvent(event);
}

// Passed on, so that the page under the cursor scrolls.
void CustomComboBox::wheelEvent(QWheelEvent* event) {
  event->ignore();
}

CustomFontComboBox::CustomFontComboBox(QWidget* parent)
    : QFontComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
}

CustomFontComboBox::~CustomFontComboBox() = default;

void CustomFontComboBox::wheelEvent(QWheelEvent* event) {
  event->ignore();
}
