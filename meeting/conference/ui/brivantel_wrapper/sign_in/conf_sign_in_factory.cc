// The sign-in library's entry in the window registry: the sign-in dialog,
// which the control center opens.
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"

namespace conf {
namespace {

void OpenSignInDialog() {
  ConfSigninDialog::ShowInstance();
}

}  // namespace

void InstallSignInDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kSignIn>(install ? &OpenSignInDialog
                                                       : nullptr);
}

}  // namespace conf
