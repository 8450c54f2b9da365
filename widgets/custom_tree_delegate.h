// The delegate of the client's item trees. On every mouse and hover event
// over its CustomTreeView it writes the mouse state into the model item under
// the cursor (the three roles below) and asks its hit tests which part of the
// item the cursor is on, so a subclass can draw clickable parts inside an
// item (a microphone icon in a participant row, say) and the view can report
// them. The base hit tests find no part (-1). UI thread only.
#ifndef WIDGETS_CUSTOM_TREE_DELEGATE_H_
#define WIDGETS_CUSTOM_TREE_DELEGATE_H_

#include <QStyledItemDelegate>
#include <Qt>

class QAbstractItemView;
class QColor;
class QFont;
class QHoverEvent;
class QModelIndex;
class QMouseEvent;
class QObject;
class QPainter;
class QPoint;
class QRect;
class QString;

class CustomTreeDelegate : public QStyledItemDelegate {
 public:
  // Roles the delegate writes into the items.
  enum Role {
    kMousePositionRole = Qt::UserRole + 1,  // QPoint, viewport coordinates
    kPressedRole = Qt::UserRole + 2,  // bool; cleared only by a hover leave
    kHoveredRole = Qt::UserRole + 3,  // bool
  };

  struct ItemState {
    bool hovered = false;   // the option's state has State_MouseOver
    bool pressed = false;   // kPressedRole
    bool selected = false;  // the option's state has State_Selected
    int mouse_x = 0;        // kMousePositionRole
    int mouse_y = 0;
  };

  explicit CustomTreeDelegate(QObject* parent);
  ~CustomTreeDelegate() override;

  virtual ItemState GetItemState(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const;
  // The part of the item under `pos`, -1 for none.
  virtual int MouseHitTest(const QPoint& pos,
                           QAbstractItemView* view,
                           const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
  virtual int HoverHitTest(const QPoint& pos,
                           QAbstractItemView* view,
                           const QStyleOptionViewItem& option,
                           const QModelIndex& index) const;
  // Record the event in the item's roles, repaint it and answer the part
  // hit (-1 when the position lies outside `option.rect`, for an invalid
  // index, or without a model).
  virtual int HandleHoverEvent(QHoverEvent* event,
                               QAbstractItemView* view,
                               const QStyleOptionViewItem& option,
                               const QModelIndex& index);
  virtual int HandleMouseEvent(QMouseEvent* event,
                               QAbstractItemView* view,
                               const QStyleOptionViewItem& option,
                               const QModelIndex& index);

  // Draws `text` elided at the right to the rectangle's width, vertically
  // centred and aligned by `alignment`; leaves the font and pen set on the
  // painter. Nothing for a null painter or an empty text.
  static void DrawElidedText(QPainter* painter,
                             const QString& text,
                             int alignment,
                             const QColor& color,
                             const QRect& rect,
                             const QFont& font);
};

#endif  // WIDGETS_CUSTOM_TREE_DELEGATE_H_
