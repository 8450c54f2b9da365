/*
 * Supplies the device name texts and the apply step to ConfVideoNameDialogBase, which gets the
 * device and the return-only flag from the constructor.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_device_name_dialog.h"

#include <QtGlobal>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

// The initializer is positional, so the order of the texts must follow the fields of Texts.
constexpr ConfVideoNameDialogBase::Texts kDeviceNameTexts = {
    QT_TRANSLATE_NOOP("QObject", "Input device name"),
    QT_TRANSLATE_NOOP("QObject", "Please input device name:"),
    QT_TRANSLATE_NOOP("QObject", "Video device name cannot be empty!"),
    QT_TRANSLATE_NOOP("QObject",
                      "Change video device name failure! %1(Error code %2)"),
};

}  // namespace

ConfChangeVideoDeviceNameDialog::ConfChangeVideoDeviceNameDialog(
    vv::DeviceIdentity device,
    bool return_only,
    QWidget* parent)
    : ConfVideoNameDialogBase(device, return_only, kDeviceNameTexts, parent) {
  // Called here, after the base constructor has received the device and texts.
  InitUI();
}

ConfChangeVideoDeviceNameDialog::~ConfChangeVideoDeviceNameDialog() = default;

// Returns the control center's code, or -1 when there is none, so a missing control center does
// not look like success.
int ConfChangeVideoDeviceNameDialog::ApplyName(const std::string& name) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  return control ? control->ChangeVideoDeviceName(device(), name) : -1;
}

}  // namespace conf
