/*
 * Keeps the mouse state of tree items in the model and answers which part of an item the mouse is
 * on. A view passes in an event with the item's index and style option; the handlers write the
 * roles, ask for a repaint and then call the virtual hit tests. Painting code can read the result
 * back through GetItemState. The delegate holds no state of its own, so one instance can serve
 * many items.
 */
#include "widgets/custom_tree_delegate.h"

#include "widgets/desktop_helpers.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QModelIndex>
#include <QMouseEvent>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVariant>

namespace {

// The model the view shows, when `index` belongs to it; writing roles
// through an index of another model would reach the wrong items.
QAbstractItemModel* ItemModel(QAbstractItemView* view,
                              const QModelIndex& index) {
  // Both handlers take null as the sign to write nothing and answer -1, so an event over empty
  // space ends here.
  if (!view || !index.isValid() || !view->model() ||
      index.model() != view->model()) {
    return nullptr;
  }
  return view->model();
}

}  // namespace

CustomTreeDelegate::CustomTreeDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {}

CustomTreeDelegate::~CustomTreeDelegate() = default;

CustomTreeDelegate::ItemState CustomTreeDelegate::GetItemState(
    const QStyleOptionViewItem& option,
    const QModelIndex& index) const {
  // An item that no event has touched yet has no data in these roles; the conversions then give
  // false and the point (0, 0). Hover comes from the style option, so kHoveredRole is not
  // consulted here.
  ItemState state;
  state.hovered = option.state & QStyle::State_MouseOver;
  state.pressed = index.data(kPressedRole).toBool();
  state.selected = option.state & QStyle::State_Selected;
  const QPoint mouse = index.data(kMousePositionRole).toPoint();
  state.mouse_x = mouse.x();
  state.mouse_y = mouse.y();
  return state;
}

// Subclasses with clickable parts override this and return their own part numbers. -1 is reserved
// for no part, and CustomTreeView picks its click signal by it.
int CustomTreeDelegate::MouseHitTest(const QPoint&,
                                     QAbstractItemView*,
                                     const QStyleOptionViewItem&,
                                     const QModelIndex&) const {
  return -1;
}

int CustomTreeDelegate::HoverHitTest(const QPoint&,
                                     QAbstractItemView*,
                                     const QStyleOptionViewItem&,
                                     const QModelIndex&) const {
  return -1;
}

int CustomTreeDelegate::HandleHoverEvent(QHoverEvent* event,
                                         QAbstractItemView* view,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
  QAbstractItemModel* model = ItemModel(view, index);
  if (!event || !model)
    return -1;
  const QPoint pos = event->pos();
  const bool inside = option.rect.contains(pos);
  switch (event->type()) {
    case QEvent::HoverEnter:
      model->setData(index, pos, kMousePositionRole);
      model->setData(index, true, kHoveredRole);
      break;
    case QEvent::HoverLeave:
      model->setData(index, pos, kMousePositionRole);
      // A press ends with the hover, not with the button's release, so both flags are cleared
      // together.
      model->setData(index, false, kPressedRole);
      model->setData(index, false, kHoveredRole);
      break;
    case QEvent::HoverMove:
      model->setData(index, pos, kMousePositionRole);
      // A move can be reported with a position outside the item's rectangle, so the flag follows
      // the position here, while an enter sets it outright.
      model->setData(index, inside, kHoveredRole);
      break;
    default:
      break;
  }
  // Asks for the repaint directly, so it does not depend on the model announcing the role changes.
  view->update(index);
  // Hit tests see only positions inside option.rect, so overrides need not check the outer bounds.
  // The roles are already written by then, and an override can read them through the index.
  return inside ? HoverHitTest(pos, view, option, index) : -1;
}

int CustomTreeDelegate::HandleMouseEvent(QMouseEvent* event,
                                         QAbstractItemView* view,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
  QAbstractItemModel* model = ItemModel(view, index);
  if (!event || !model)
    return -1;
  const QPoint pos = event->pos();
  // Written for every event type, including a double click, which changes no flag but is still
  // hit-tested below.
  model->setData(index, pos, kMousePositionRole);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
      // Both set it; only a hover leave clears it.
      model->setData(index, true, kPressedRole);
      break;
    case QEvent::MouseMove:
      model->setData(index, true, kHoveredRole);
      break;
    default:
      break;
  }
  view->update(index);
  return option.rect.contains(pos) ? MouseHitTest(pos, view, option, index)
                                   : -1;
}

void CustomTreeDelegate::DrawElidedText(QPainter* painter,
                                        const QString& text,
                                        int alignment,
                                        const QColor& color,
                                        const QRect& rect,
                                        const QFont& font) {
  if (!painter || text.isEmpty())
    return;
  // Measured with the same font that is set on the painter next; another font would make the cut
  // text too wide or too short for the rectangle.
  const QString shown = ElideText(font, text, rect.width());
  painter->setFont(font);
  painter->setPen(color);
  painter->drawText(rect, alignment | Qt::AlignVCenter, shown);
}
