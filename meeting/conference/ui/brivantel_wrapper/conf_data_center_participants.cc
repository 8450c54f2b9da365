// The data center's part of the participants side window: its maker and
// the openers of its dialog and menu.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {

bool ConfDataCenter::CreateParticipantsWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfSideWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kParticipantsWindow>();
  if (!make) {
    BRIVANTEL_LOG(LOG_ERROR) << "no participants window maker!";
    return false;
  }
  return make();
}

bool ConfDataCenter::ShowRoomAuthorityDialog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfWindowOpener open =
      ConfWindowRegistry::Get<ConfWindow::kRoomAuthority>();
  if (!open)
    return false;
  open();
  return true;
}

bool ConfDataCenter::ShowParticipantMenu(const std::string& account,
                                         const QPoint& global) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfAccountMenuOpener open =
      ConfWindowRegistry::Get<ConfWindow::kParticipantMenu>();
  if (!open)
    return false;
  open(account, global);
  return true;
}

}  // namespace conf
