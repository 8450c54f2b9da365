// The roll call library's entry in the window registry: the roll call
// dialog, which the control center opens.
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/roll_call/conf_rollcall_dialog.h"

namespace conf {
namespace {

void OpenRollCallDialog() {
  ConfRollcallDialog::ShowInstance();
}

}  // namespace

void InstallRollCallDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kRollCall>(install ? &OpenRollCallDialog
                                                         : nullptr);
}

}  // namespace conf
