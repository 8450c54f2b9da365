#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_more_item.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_audio_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_row.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_video_menu.h"

namespace conf {

ConfDeviceTreeMoreItem::ConfDeviceTreeMoreItem(QTreeWidgetItem* row,
                                               QWidget* parent)
    : QWidget(parent), row_(row) {
  InitUI();
}

ConfDeviceTreeMoreItem::~ConfDeviceTreeMoreItem() = default;

void ConfDeviceTreeMoreItem::InitUI() {
  auto* row = new QHBoxLayout(this);
  row->setSpacing(0);
  row->setContentsMargins(0, 0, 0, 0);
  auto* button = new QPushButton(this);
  button->setObjectName(QStringLiteral("more_device_button"));
  connect(button, &QPushButton::clicked, this,
          &ConfDeviceTreeMoreItem::slot_More);
  row->addWidget(button, 0, Qt::AlignCenter);
}

void ConfDeviceTreeMoreItem::slot_More() {
  auto* button = findChild<QPushButton*>(QStringLiteral("more_device_button"));
  if (!button || !row_)
    return;
  CustomMenu* menu = nullptr;
  switch (row_->type()) {
    case kVideoDeviceItem:
    case kExternalVideoItem:
      menu = new ConfDeviceTreeVideoMenu(row_, this);
      break;
    case kAudioOutputItem:
    case kAudioInputItem:
      menu = new ConfDeviceTreeAudioMenu(row_, this);
      break;
    default:
      return;
  }
  PopupDeviceMenu(menu, button);
}

}  // namespace conf
