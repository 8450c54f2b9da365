/*
 * Puts a single button into the tree row's second column and opens a menu when it is clicked. The
 * type of the row given at construction decides which menu appears, so one class serves both top
 * rows. The button is found again by its object name, not through a member.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_add_item.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_external_device_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_local_device_menu.h"

namespace conf {

ConfDeviceTreeAddItem::ConfDeviceTreeAddItem(QTreeWidgetItem* row,
                                             QWidget* parent)
    : QWidget(parent), row_(row) {
  InitUI();
}

ConfDeviceTreeAddItem::~ConfDeviceTreeAddItem() = default;

void ConfDeviceTreeAddItem::InitUI() {
  // This `row` is the layout and has nothing to do with the tree row in row_.
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(this);
  button->setObjectName(QStringLiteral("add_device_button"));
  connect(button, &QPushButton::clicked, this,
          &ConfDeviceTreeAddItem::slot_Add);
  row->addWidget(button, 0, Qt::AlignCenter);
}

void ConfDeviceTreeAddItem::slot_Add() {
  // The name must equal the one set in InitUI, or a click does nothing.
  auto* button = findChild<QPushButton*>(QStringLiteral("add_device_button"));
  if (!button || !row_)
    return;
  CustomMenu* menu = nullptr;
  switch (row_->type()) {
    case kLocalDeviceItem:
      menu = new ConfLocalDeviceMenu(this);
      break;
    case kExternalDeviceItem:
      menu = new ConfExternalDeviceMenu(this);
      break;
    default:
      // Leaves before any menu is created, so PopupDeviceMenu never gets a null menu.
      return;
  }
  PopupDeviceMenu(menu, button);
}

}  // namespace conf
