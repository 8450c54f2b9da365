/*
 * Routes viewport events to the delegate of the item under the cursor and turns its answer into
 * signals. QTreeView handles each event first; then the index and style option are worked out, the
 * delegate records the state and hit-tests, and the returned part decides what is emitted.
 */
#include "widgets/custom_tree_view.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>

#include "widgets/custom_tree_delegate.h"

CustomTreeView::CustomTreeView(QWidget* parent) : QTreeView(parent) {
  // The delegate's hover state needs hover events from the viewport.
  viewport()->setAttribute(Qt::WA_Hover, true);
}

CustomTreeView::~CustomTreeView() = default;

CustomTreeDelegate* CustomTreeView::ItemDelegateFor(
    const QModelIndex& index,
    QStyleOptionViewItem* option) const {
  auto* delegate = dynamic_cast<CustomTreeDelegate*>(itemDelegate(index));
  if (delegate) {
    *option = viewOptions();
    // visualRect is in viewport coordinates, like the event positions, so the delegate can compare
    // the two directly.
    option->rect = visualRect(index);
    option->widget = this;
  }
  return delegate;
}

bool CustomTreeView::viewportEvent(QEvent* event) {
  // The base goes first, so selection and expansion are up to date before the item is looked up
  // and slots run. Its result is returned unchanged, whatever the delegate answers.
  const bool result = QTreeView::viewportEvent(event);
  const QEvent::Type type = event->type();
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton)
        break;
      const QModelIndex index = indexAt(mouse->pos());
      QStyleOptionViewItem option;
      CustomTreeDelegate* delegate = ItemDelegateFor(index, &option);
      if (!delegate)
        break;
      const int role = delegate->HandleMouseEvent(mouse, this, option, index);
      if (!index.isValid())
        break;
      // A press only updates the item's state. Qt sends a double click as press, release, double
      // click, release, so sig_ItemClicked comes before sig_ItemDoubleClicked and once more after
      // it.
      if (type == QEvent::MouseButtonRelease) {
        if (role == -1)
          emit sig_ItemClicked(index);
        else
          emit sig_ItemClicked(index, role);
      } else if (type == QEvent::MouseButtonDblClick) {
        emit sig_ItemDoubleClicked(index);
      }
      break;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: {
      auto* hover = static_cast<QHoverEvent*>(event);
      const QModelIndex index = indexAt(hover->pos());
      QStyleOptionViewItem option;
      CustomTreeDelegate* delegate = ItemDelegateFor(index, &option);
      if (!delegate)
        break;
      const int role = delegate->HandleHoverEvent(hover, this, option, index);
      // Hovering is reported even when no part was hit; role is then -1.
      if (index.isValid())
        emit sig_ItemHover(index, role);
      break;
    }
    default:
      break;
  }
  return result;
}
