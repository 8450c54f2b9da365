// The group discussion library's entries in the window registry, so that
// the control center and the main frame open its windows without linking
// it.
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_join_group_progress_dialog.h"

namespace conf {
namespace {

bool ShowGroupDiscussionDialog(QWidget* parent) {
  ShowOverPrimaryFrame(ConfGroupDiscussionDialog::GetInstance(parent));
  return true;
}

}  // namespace

void InstallGroupDiscussionMakers(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kGroupDiscussion>(
      install ? &ShowGroupDiscussionDialog : nullptr);
  ConfWindowRegistry::Set<ConfWindow::kGroupJoinProgress>(
      install ? &ConfJoinGroupProgressDialog::ShowOver : nullptr);
}

}  // namespace conf
