/*
 * Ties a click on each kind of button to one shared routine, which runs the button's own menu
 * beside it.
 */
#include "widgets/custom_menu_button.h"

#include "widgets/custom_menu.h"

BaseMenuButton::BaseMenuButton() : popup_menu(new CustomMenu(nullptr)) {
  // Shown again at every click rather than made anew.
  popup_menu->setAttribute(Qt::WA_DeleteOnClose, false);
}

BaseMenuButton::~BaseMenuButton() {
  // The menu was made without a parent, so no Qt owner deletes it.
  delete popup_menu;
}

void BaseMenuButton::PopupMenu(QWidget* button) {
  // The returned action is dropped here; owners follow the choice through the actions' own
  // signals.
  popup_menu->PopupAt(button, anchor_code, popup_code, offset);
}

CustomPushMenuButton::CustomPushMenuButton(QWidget* parent)
    : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, [this] { PopupMenu(this); });
}

CustomToolMenuButton::CustomToolMenuButton(QWidget* parent)
    : QToolButton(parent) {
  connect(this, &QToolButton::clicked, this, [this] { PopupMenu(this); });
}

CustomRadioMenuButton::CustomRadioMenuButton(QWidget* parent)
    : QRadioButton(parent) {
  connect(this, &QRadioButton::clicked, this, [this] { PopupMenu(this); });
}
