/*
 * Supplies the display name texts and the apply step to ConfVideoNameDialogBase. It differs from
 * the device name dialog in its wording and in the control center call it ends in.
 */
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_change_video_name_dialog.h"

#include <QtGlobal>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {
namespace {

// Positional like any aggregate without field names: swapping two entries would compile and show
// the wrong text.
constexpr ConfVideoNameDialogBase::Texts kVideoNameTexts = {
    QT_TRANSLATE_NOOP("QObject", "Input video display name"),
    QT_TRANSLATE_NOOP("QObject", "Please input video display name:"),
    QT_TRANSLATE_NOOP("QObject", "Video display name cannot be empty!"),
    QT_TRANSLATE_NOOP("QObject",
                      "Change video display name failure! %1(Error code %2)"),
};

}  // namespace

ConfChangeVideoNameDialog::ConfChangeVideoNameDialog(vv::DeviceIdentity device,
                                                     bool return_only,
                                                     QWidget* parent)
    : ConfVideoNameDialogBase(device, return_only, kVideoNameTexts, parent) {
  // Runs in this constructor's body, once the base part has been constructed with its texts.
  InitUI();
}

ConfChangeVideoNameDialog::~ConfChangeVideoNameDialog() = default;

// With no control center the result is -1 instead of 0, so the name is not reported as applied.
int ConfChangeVideoNameDialog::ApplyName(const std::string& name) {
  ConfControlCenter* control =
      ConfDataCenter::GetInstance(true)->control_center();
  return control ? control->ChangeVideoShowName(device(), name) : -1;
}

}  // namespace conf
