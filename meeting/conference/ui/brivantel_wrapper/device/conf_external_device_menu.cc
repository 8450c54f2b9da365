#include "meeting/conference/ui/brivantel_wrapper/device/conf_external_device_menu.h"

namespace conf {

ConfExternalDeviceMenu::ConfExternalDeviceMenu(QWidget* parent)
    : ConfDeviceTreeMenu(parent, true) {
  AddWindowEntry(QT_TRANSLATE_NOOP("QObject", "Add web camera"), kAddWebCamera,
                 ConfWindow::kWebCameraDialog);
  AddWindowEntry(QT_TRANSLATE_NOOP("QObject", "Add network streaming"),
                 kAddNetworkStreaming, ConfWindow::kNetworkStreamingDialog);
  AddWindowEntry(QT_TRANSLATE_NOOP("QObject", "Add virtual file camera"),
                 kAddVirtualFileCamera, ConfWindow::kVirtualFileCameraDialog);
}

ConfExternalDeviceMenu::~ConfExternalDeviceMenu() = default;

void ConfExternalDeviceMenu::RunEntry(int /*code*/, bool /*checked*/) {
  // The dialogs that add external devices are not in this version; their
  // entries stay disabled.
}

}  // namespace conf
