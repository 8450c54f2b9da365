// The participants window as a dockable window: popping out and docking
// back, and closing.
#include <QCloseEvent>
#include <QSize>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_popup.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_common.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"

namespace conf {

void ConfParticipantsWindow::SetPopup(bool popup) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!popup) {
    saved_geometry_ = saveGeometry();
    return;
  }
  ShowDockablePopup(this, saved_geometry_, QSize(kPopupWidth, kPopupHeight));
}

void ConfParticipantsWindow::CloseWidget() {
  if (!parentWidget())
    close();
}

void ConfParticipantsWindow::closeEvent(QCloseEvent* event) {
  if (frame_index_ == -1) {
    event->accept();
    return;
  }
  // The floating window's close button docks it back into its frame.
  event->ignore();
  // PopupParticipants sends the synchronisation state after the signal.
  if (ConfControlCenter* control = ParticipantsControl())
    control->PopupParticipants(frame_index_, false);
}

void ConfParticipantsWindow::OnGeometryTimeout() {
  if (ConfControlCenter* control = ParticipantsControl())
    control->SendSyncState();
}

}  // namespace conf
