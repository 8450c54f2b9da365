#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"

#include <QCloseEvent>
#include <QSize>
#include <QVBoxLayout>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_popup.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_menu.h"

namespace conf {
namespace {

ConfDeviceWindow*& DeviceWindowInstance() {
  static ConfDeviceWindow* instance = nullptr;
  return instance;
}

}  // namespace

ConfDeviceWindow* ConfDeviceWindow::GetInstance(bool create) {
  ConfDeviceWindow*& instance = DeviceWindowInstance();
  if (!instance && create)
    instance = new ConfDeviceWindow();
  return instance;
}

ConfDeviceWindow::ConfDeviceWindow() : BaseWidget(nullptr) {
  ConfDeviceTreeMenu::SetDialogParent(this);
  InitUI();
  ConfDataCenter::GetInstance(true)->SetDockableWindow(
      ConfDockableKind::kDevice, this);
}

ConfDeviceWindow::~ConfDeviceWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
    if (center->GetDockableWindow(ConfDockableKind::kDevice) == this)
      center->SetDockableWindow(ConfDockableKind::kDevice, nullptr);
  }
  if (DeviceWindowInstance() == this)
    DeviceWindowInstance() = nullptr;
  if (ConfDeviceTreeMenu::DialogParent() == this)
    ConfDeviceTreeMenu::SetDialogParent(nullptr);
}

void ConfDeviceWindow::InitUI() {
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  const ConfTheme theme = ConfDataCenter::GetInstance(true)->theme();
  const QString style = theme.LoadStyleSheet(QStringLiteral("general.qss")) +
                        theme.LoadStyleSheet(QStringLiteral("device_tree.qss"));
  if (!style.isEmpty())
    setStyleSheet(style);
  auto* column = new QVBoxLayout(this);
  column->setSpacing(0);
  column->setContentsMargins(0, 0, 0, 0);
  // The tree joins the four device wrappers' observers itself.
  tree_ = new ConfDeviceTree(this);
  column->addWidget(tree_);
}

void ConfDeviceWindow::SetPopup(bool popup) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!popup) {
    saved_geometry_ = saveGeometry();
    return;
  }
  ShowDockablePopup(this, saved_geometry_, QSize(kPopupWidth, kPopupHeight));
}

void ConfDeviceWindow::closeEvent(QCloseEvent* event) {
  if (frame_index_ == -1)
    event->accept();
  else
    event->ignore();
}

void ConfDeviceWindow::OnGeometryTimeout() {
  ConfDataCenter* center = ConfDataCenter::GetInstance(false);
  if (ConfControlCenter* control = center ? center->control_center() : nullptr)
    control->SendSyncState();
}

}  // namespace conf
