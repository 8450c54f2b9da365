#include "widgets/custom_menu.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kDefaultMenuStyle[] =
    "QMenu {\npadding:5px; border:none; background:rgba(64, 64, 64, 200); "
    "border-radius:2px;}\n"
    "QMenu::icon{ margin-left:10px;}\n"
    "QMenu::item{ color:#BBBBBB; padding:6px 6px 6px 30px; border:1px solid "
    "transparent;}\n"
    "QMenu::item:disabled{ color:#555555;}\n"
    "QMenu::item:selected{ color:white; background:rgba(64, 64, 64, 180);}\n"
    "QMenu::separator{ height:1px; background:#BBBBBB; margin-top:5px; "
    "margin-bottom:5px;}";

// The point of `rect` that the anchor code names, in keypad order; right and
// bottom are the rectangle's inclusive edges.
QPoint MenuAnchorPoint(const QRect& rect, int anchor_code) {
  const int center_x = rect.left() + rect.width() / 2;
  const int center_y = rect.top() + rect.height() / 2;
  switch (anchor_code) {
    case 2:
      return {center_x, rect.top()};
    case 3:
      return {rect.right(), rect.top()};
    case 4:
      return {rect.left(), center_y};
    case 5:
      return {center_x, center_y};
    case 6:
      return {rect.right(), center_y};
    case 7:
      return {rect.left(), rect.bottom()};
    case 8:
      return {center_x, rect.bottom()};
    case 9:
      return {rect.right(), rect.bottom()};
    default:
      return rect.topLeft();
  }
}

// The menu's top-left corner for the popup code at point `p`. Only when no
// screen holds that corner is it moved, x first and then y, each by its own
// rule against the screen `s` of `screen_widget`; the right and bottom edges
// are never tested. Codes without a rule give (0, 0).
QPoint MenuPopupPosition(QWidget* screen_widget,
                         const QSize& size,
                         const QRect& anchor_rect,
                         int anchor_code,
                         int popup_code,
                         const QPoint& offset) {
  const QPoint p = MenuAnchorPoint(anchor_rect, anchor_code) + offset;
  const QRect s = QApplication::desktop()->screenGeometry(screen_widget);
  const int w = size.width();
  const int h = size.height();
  // What x and y become when the corner lies left of or above the screen.
  int x = 0;
  int y = 0;
  int x_fix = 0;
  int y_fix = 0;
  switch (popup_code) {
    case 1:
      x = p.x() - w, y = p.y() - h, x_fix = p.x(), y_fix = p.y();
      break;
    case 2:
      x = p.x() - w / 2, y = p.y() - h, x_fix = s.left();
      y_fix = p.y() + anchor_rect.height();
      break;
    case 3:
      x = p.x(), y = p.y() - h, x_fix = s.left(), y_fix = p.y();
      break;
    case 4:
      x = p.x() - w, y = p.y() - h / 2, x_fix = p.x(), y_fix = s.top();
      break;
    case 6:
      x = p.x(), y = p.y() - h / 2, x_fix = s.left(), y_fix = p.y();
      break;
    case 7:
      x = p.x() - w, y = p.y(), x_fix = p.x(), y_fix = s.top();
      break;
    case 8:
      x = p.x() - w / 2, y = p.y(), x_fix = s.left(), y_fix = s.top();
      break;
    case 9:
      x = p.x(), y = p.y(), x_fix = s.left(), y_fix = s.top();
      break;
    default:
      return {0, 0};
  }
  if (!QGuiApplication::screenAt(QPoint(x, y))) {
    if (x < s.left())
      x = x_fix;
    if (y < s.top())
      y = y_fix;
  }
  return {x, y};
}

}  // namespace

CustomMenu::CustomMenu(QWidget* parent) : QMenu(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
}

CustomMenu::~CustomMenu() = default;

QAction* CustomMenu::PopupAt(const QRect& anchor_rect,
                             int anchor_code,
                             int popup_code,
                             const QPoint& offset) {
  const QPoint at = MenuPopupPosition(this, sizeHint(), anchor_rect,
                                      anchor_code, popup_code, offset);
  // A menu that deleted itself on closing would be gone before exec()
  // returns (its own loop handles the deletion, which the close posts from
  // inside an event), and exec() would answer null for a chosen action too.
  // So the deletion waits until exec() has answered.
  const bool delete_on_close = testAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_DeleteOnClose, false);
  QPointer<CustomMenu> alive(this);
  QAction* chosen = exec(at);
  if (!alive)
    return nullptr;
  if (delete_on_close) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    deleteLater();
  }
  return chosen;
}

QAction* CustomMenu::PopupAt(QWidget* anchor,
                             int anchor_code,
                             int popup_code,
                             const QPoint& offset) {
  const QRect rect(
      anchor->mapToGlobal(QPoint(0, 0)),
      anchor->mapToGlobal(QPoint(anchor->width(), anchor->height())));
  return PopupAt(rect, anchor_code, popup_code, offset);
}

void CustomMenu::ApplyDefaultStyle() {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setStyleSheet(kDefaultMenuStyle);
}

void CustomMenu::mouseReleaseEvent(QMouseEvent* event) {
  QAction* action = actionAt(event->pos());
  if (action && action->property("no_hide").toBool()) {
    // Triggered in place; the menu stays open for the next choice. Qt's
    // activate() would trigger a disabled action too.
    if (action->isEnabled())
      action->activate(QAction::Trigger);
    return;
  }
  QMenu::mouseReleaseEvent(event);
}
