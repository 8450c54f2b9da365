#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QPoint>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"

namespace conf {
namespace {

// Anchor point 9 (the button's bottom right); the menu lies below left of
// it (7).
constexpr int kMenuAnchorCode = 9;
constexpr int kMenuPopupCode = 7;

}  // namespace

ConfDeviceTreeMenu::ConfDeviceTreeMenu(QWidget* parent, bool exclusive)
    : CustomMenu(parent) {
  const QString style =
      ConfDataCenter::GetInstance(true)->theme().LoadStyleSheet(
          QStringLiteral("general.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  group_ = new QActionGroup(this);
  group_->setExclusive(exclusive);
  connect(group_, &QActionGroup::triggered, this,
          &ConfDeviceTreeMenu::OnActionTriggered);
}

ConfDeviceTreeMenu::~ConfDeviceTreeMenu() = default;

QWidget* ConfDeviceTreeMenu::DialogParent() {
  return ConfDeviceWindow::GetInstance(false);
}

QAction* ConfDeviceTreeMenu::AddEntry(const char* text,
                                      int code,
                                      bool checkable) {
  QAction* action = addAction(QCoreApplication::translate("QObject", text));
  action->setData(code);
  action->setCheckable(checkable);
  group_->addAction(action);
  return action;
}

QAction* ConfDeviceTreeMenu::AddWindowEntry(const char* text,
                                            int code,
                                            ConfWindow window) {
  QAction* action = AddEntry(text, code);
  if (!IsWindowAvailable(window)) {
    action->setEnabled(false);
    action->setToolTip(UnavailableWindowToolTip());
    setToolTipsVisible(true);
  }
  return action;
}

void ConfDeviceTreeMenu::OnActionTriggered(QAction* action) {
  if (!action)
    return;
  RunEntry(static_cast<int>(action->data().toUInt()), action->isChecked());
}

void PopupDeviceMenu(CustomMenu* menu, QWidget* anchor) {
  menu->PopupAt(anchor, kMenuAnchorCode, kMenuPopupCode, QPoint());
}

}  // namespace conf
