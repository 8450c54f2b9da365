// The participants library's entries in the window registry: the
// participants side window, made at the conference's start, the room
// authority dialog and a participant's settings menu.
#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"

namespace conf {
namespace {

bool MakeParticipantsWindow() {
  ConfParticipantsWindow* window = ConfParticipantsWindow::GetInstance(true);
  if (!window)
    return false;
  window->setObjectName(QStringLiteral("participants_window"));
  return true;
}

void OpenRoomAuthorityDialog() {
  ConfMainframeHost* frame =
      ConfDataCenter::GetInstance(true)->FindPrimaryMainframe();
  auto* dialog = new ConfRoomAuthorityDialog(frame ? frame->window() : nullptr);
  dialog->show();
}

}  // namespace

void InstallParticipantsWindowMaker(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kParticipantsWindow>(
      install ? &MakeParticipantsWindow : nullptr);
  ConfWindowRegistry::Set<ConfWindow::kRoomAuthority>(
      install ? &OpenRoomAuthorityDialog : nullptr);
  ConfWindowRegistry::Set<ConfWindow::kParticipantMenu>(
      install ? &ConfParticipantsMoreSettingDialog::PopupFor : nullptr);
}

}  // namespace conf
