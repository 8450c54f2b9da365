#include "meeting/conference/ui/brivantel_wrapper/device/conf_external_device_menu.h"

#include <QPointer>

#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_network_streaming_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_virtual_file_camera_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_modify_web_camera_dialog.h"
#include "widgets/heap_dialog.h"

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

void ConfExternalDeviceMenu::RunEntry(int code, bool /*checked*/) {
  // The dialogs run their own loops; nothing here touches the menu after
  // one has run.
  switch (code) {
    case kAddWebCamera:
      ExecOnHeap(new ConfModifyWebCameraDialog(-1, DialogParent()));
      break;
    case kAddNetworkStreaming:
      ExecOnHeap(new ConfModifyNetworkStreamingDialog(-1, DialogParent()));
      break;
    case kAddVirtualFileCamera: {
      // The file choice runs a loop of its own too.
      QPointer<ConfModifyVirtualFileCameraDialog> dialog =
          new ConfModifyVirtualFileCameraDialog(-1, DialogParent());
      if (dialog->ChooseFile() && dialog)
        ExecOnHeap(dialog.data());
      else
        delete dialog.data();
      break;
    }
    default:
      break;
  }
}

}  // namespace conf
