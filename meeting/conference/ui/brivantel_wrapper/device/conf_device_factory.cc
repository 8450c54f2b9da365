// The device library's entry in the window registry: the "My device" side
// window, made at the conference's start.
#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_window.h"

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

}  // namespace conf
