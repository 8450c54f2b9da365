// The vote library's entry in the window registry: the vote dialog, which
// the control center opens.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_common.h"
#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_dialog.h"

namespace conf {
namespace {

void OpenVoteDialog() {
  // Votes exist only while the engine and its session do.
  if (VoteSession* session = DataCenterVoteSession())
    ConfVoteDialog::ShowInstance(session, PrimaryFrame());
}

}  // namespace

void InstallVoteDialogMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kVote>(install ? &OpenVoteDialog
                                                     : nullptr);
}

}  // namespace conf
