// The device library's entries in the window registry: the "My device" side
// window, made at the conference's start, and the closing of the "More
// video setting" dialogs at its end.
#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"

namespace conf {
namespace {

bool MakeDeviceWindow() {
  ConfDeviceWindow* window = ConfDeviceWindow::GetInstance(true);
  if (!window)
    return false;
  window->setObjectName(QStringLiteral("device_window"));
  return true;
}

}  // namespace

void InstallDeviceWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kDeviceWindow>(install ? &MakeDeviceWindow
                                                             : nullptr);
}

void InstallMoreVideoSettingCloser(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kMoreVideoSettingClose>(
      install ? &ConfMoreVideoSettingDialog::CloseAllDialogs : nullptr);
}

}  // namespace conf
