// The remote setting library's entry in the window registry: the one
// dialog of another participant's settings, opened from the participants'
// menus.
#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/remote_setting/conf_remote_setting_dialog.h"

namespace conf {
namespace {

void OpenRemoteSettingDialog(const std::string& account) {
  ConfRemoteSettingDialog* dialog =
      ConfRemoteSettingDialog::GetInstance(account);
  if (!dialog)
    return;
  ShowOverPrimaryFrame(dialog);
}

}  // namespace

void InstallRemoteSettingDialogOpener(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kRemoteParticipantSetting>(
      install ? &OpenRemoteSettingDialog : nullptr);
}

}  // namespace conf
