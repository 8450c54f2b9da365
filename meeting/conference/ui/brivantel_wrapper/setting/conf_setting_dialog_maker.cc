// The data center's maker of the "System setting" dialog: the control
// center lives below this library and asks the data center for it.
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"

namespace conf {
namespace {

QDialog* MakeSettingDialog(QWidget* parent, int page) {
  auto* dialog = new ConfSettingDialog(parent);
  dialog->SetCurrentPage(page);
  return dialog;
}

}  // namespace

void InstallSettingDialogMaker(bool install) {
  ConfDataCenter::GetInstance(true)->SetSettingDialogMaker(
      install ? &MakeSettingDialog : nullptr);
}

}  // namespace conf
