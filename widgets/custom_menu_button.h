// Buttons that own one CustomMenu and pop it up beside themselves when
// clicked. The owner fills `popup_menu` with actions and sets where it opens:
// `anchor_code` picks the point of the button's rectangle, `popup_code` where
// the menu lies against it (the codes of CustomMenu; both start at 0, which
// places nothing usefully, so owners always set them), shifted by `offset`.
// The menu is kept between clicks, so its actions keep their checked states,
// and is deleted with the button. UI thread only.
#ifndef WIDGETS_CUSTOM_MENU_BUTTON_H_
#define WIDGETS_CUSTOM_MENU_BUTTON_H_

#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

class CustomMenu;
class QWidget;

class BaseMenuButton {
 public:
  BaseMenuButton();
  virtual ~BaseMenuButton();

  BaseMenuButton(const BaseMenuButton&) = delete;
  BaseMenuButton& operator=(const BaseMenuButton&) = delete;

  // Not `menu`: QPushButton and QToolButton have a menu() of their own.
  CustomMenu* popup_menu;
  int anchor_code = 0;
  int popup_code = 0;
  QPoint offset;

 protected:
  // Runs the menu modally at its place beside `button`.
  void PopupMenu(QWidget* button);
};

class CustomPushMenuButton : public BaseMenuButton, public QPushButton {
 public:
  explicit CustomPushMenuButton(QWidget* parent);
};

class CustomToolMenuButton : public BaseMenuButton, public QToolButton {
 public:
  explicit CustomToolMenuButton(QWidget* parent);
};

class CustomRadioMenuButton : public BaseMenuButton, public QRadioButton {
 public:
  explicit CustomRadioMenuButton(QWidget* parent);
};

#endif  // WIDGETS_CUSTOM_MENU_BUTTON_H_
