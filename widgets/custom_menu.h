// The client's pop-up menu. Beyond QMenu it deletes itself when it closes,
// keeps open when the mouse releases over an action whose dynamic property
// "no_hide" is true (the action is triggered all the same), and pops up next
// to an anchor: an anchor code picks a point of the anchor rectangle in
// keypad order (1 top left ... 9 bottom right) and a popup code says where
// the menu lies against that point (1 above left ... 9 below right, no 5).
// A menu that has no room at its place is moved back onto the screen by the
// rules of each popup code. Context menus derive from it. UI thread only.
#ifndef WIDGETS_CUSTOM_MENU_H_
#define WIDGETS_CUSTOM_MENU_H_

#include <QMenu>
#include <QPoint>

class QAction;
class QMouseEvent;
class QRect;
class QWidget;

class CustomMenu : public QMenu {
 public:
  explicit CustomMenu(QWidget* parent);
  ~CustomMenu() override;

  // Runs the menu modally at its place beside `anchor_rect` (global
  // coordinates) and returns the action chosen, or null when dismissed. The
  // action belongs to the menu, which (unless its owner cleared
  // Qt::WA_DeleteOnClose) deletes itself once the caller's event loop runs
  // again, so the action may be used until then.
  QAction* PopupAt(const QRect& anchor_rect,
                   int anchor_code,
                   int popup_code,
                   const QPoint& offset);
  // The anchor is the widget's rectangle taken from corner to corner, one
  // pixel wider and higher than the widget itself.
  QAction* PopupAt(QWidget* anchor,
                   int anchor_code,
                   int popup_code,
                   const QPoint& offset);

  // The built-in translucent look, for menus shown without the program's
  // style sheets.
  void ApplyDefaultStyle();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

#endif  // WIDGETS_CUSTOM_MENU_H_
