/*
 * Offers the actions for one loudspeaker or microphone row and passes the chosen one to the
 * control center. The constructor decides from the row's values which entries appear, RunEntry
 * maps an entry's code to its action, and SetCurrentDevice picks the output or input call by row
 * type. Without a control center a choice has no effect.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_audio_menu.h"

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_device_tree_texts.h"

namespace conf {

// The menu works on values read from the row, not on the row itself: the tree deletes and rebuilds
// its audio rows on refresh, so a kept pointer could dangle while the menu is open.
ConfDeviceTreeAudioMenu::ConfDeviceTreeAudioMenu(QTreeWidgetItem* row,
                                                 QWidget* parent)
    : ConfDeviceTreeMenu(parent, true), row_(DeviceRowValues::Of(row)) {
  AddEntry(QT_TRANSLATE_NOOP("QObject", "Set to current device"), kSetCurrent);
  AddWindowEntry(QT_TRANSLATE_NOOP("QObject", "Audio test"), kAudioTest,
                 ConfWindow::kAudioTest);
  if (row_.kind == kLoopbackInputKind)
    AddEntry(QT_TRANSLATE_NOOP("QObject", "Remove device"), kRemoveDevice);
}

ConfDeviceTreeAudioMenu::~ConfDeviceTreeAudioMenu() = default;

void ConfDeviceTreeAudioMenu::RunEntry(int code, bool /*checked*/) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (!control)
    return;
  switch (code) {
    case kSetCurrent:
      SetCurrentDevice();
      break;
    case kAudioTest:
      if (IsWindowAvailable(ConfWindow::kAudioTest))
        control->ShowAVTestDialog(1);
      break;
    case kRemoveDevice:
      // Repeats the constructor's condition, so the code has no effect for any other kind of
      // device.
      if (row_.kind == kLoopbackInputKind)
        control->EnableLoopbackInputAudioDevice(false);
      break;
    default:
      break;
  }
}

// Zero means success and shows nothing here; the tree is connected to the control center's device
// change signals. Any other code is shown as a toast.
void ConfDeviceTreeAudioMenu::SetCurrentDevice() {
  const std::string id = row_.device_id.toStdString();
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  if (id.empty() || !control)
    return;
  // The id alone does not say whether the device plays or records, so the row type chooses the
  // call.
  if (row_.type == kAudioOutputItem) {
    const int code = control->ChangeAudioOutputDevice(id);
    if (code != 0) {
      ShowToast(ErrorCodeText(QT_TRANSLATE_NOOP(
                                  "QObject",
                                  "Set current audio output device failure! "
                                  "%1(Error code %2)"),
                              code),
                nullptr, kToastMs);
    }
  } else if (row_.type == kAudioInputItem) {
    const int code = control->ChangeAudioInputDevice(id);
    if (code != 0) {
      ShowToast(ErrorCodeText(
                    QT_TRANSLATE_NOOP("QObject",
                                      "Set current audio input device failure! "
                                      "%1(Error code %2)"),
                    code),
                nullptr, kToastMs);
    }
  }
}

}  // namespace conf
