// The data center's part of the participants side window: its maker and
// the openers of its dialog and menu.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

bool ConfDataCenter::CreateParticipantsWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!participants_window_maker_) {
    BRIVANTEL_LOG(LOG_ERROR) << "no participants window maker!";
    return false;
  }
  return participants_window_maker_();
}

bool ConfDataCenter::ShowRoomAuthorityDialog() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!room_authority_dialog_opener_)
    return false;
  room_authority_dialog_opener_();
  return true;
}

bool ConfDataCenter::ShowParticipantMenu(const std::string& account,
                                         const QPoint& global) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!participant_menu_opener_)
    return false;
  participant_menu_opener_(account, global);
  return true;
}

}  // namespace conf
