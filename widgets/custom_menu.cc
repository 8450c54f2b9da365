#include "widgets/custom_menu.h"

#include "widgets/desktop_helpers.h"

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

}  // namespace

CustomMenu::CustomMenu(QWidget* parent) : QMenu(parent) {
  setAttribute(Qt::WA_DeleteOnClose, true);
}

CustomMenu::~CustomMenu() = default;

QAction* CustomMenu::PopupAt(const QRect& anchor_rect,
                             int anchor_code,
                             int popup_code,
                             const QPoint& offset) {
  const QPoint at = CalcPopupPosition(this, sizeHint(), anchor_rect,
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
