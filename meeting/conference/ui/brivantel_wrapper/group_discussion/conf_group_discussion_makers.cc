// The data center's makers of the group discussion windows, installed at
// start-up, so that the control center and the main frame open them
// without linking this library.
#include <QWidget>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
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
  ConfDataCenter::GroupDiscussionMakers makers;
  if (install) {
    makers.show_dialog = &ShowGroupDiscussionDialog;
    makers.show_join_progress = &ConfJoinGroupProgressDialog::ShowOver;
  }
  ConfDataCenter::GetInstance(true)->SetGroupDiscussionMakers(makers);
}

}  // namespace conf
