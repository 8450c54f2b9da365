// ConfMainMenu: the drop-down behind the control bar's main-menu button,
// built anew from the conference state on each click: monitoring, server
// switching, renaming the own user, applying for temporary administrator
// rights, refusing the host's synchronisation, "More function", the system
// setting and leaving. Every entry carries its command code; one handler
// dispatches on it. Without an own attendee record only the entries that
// need none are shown. Entries whose windows this version lacks are shown
// disabled. The menu deletes itself when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAIN_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAIN_MENU_H_

#include "widgets/custom_menu.h"

class QAction;

namespace conf {

class ConfMainMenu : public CustomMenu {
 public:
  // Command codes.
  enum Command {
    kMonitoring = 1,
    kSwitchServer = 2,
    kMoreFunction = 3,
    kModifyNickname = 4,
    kApplyTempAdministrator = 5,
    kRefuseSync = 6,
    kSystemSetting = 7,
    kExitConference = 8,
  };
  static constexpr int kDialogMinWidth = 320;
  static constexpr int kToastMs = 3000;

  explicit ConfMainMenu(QWidget* parent);
  ConfMainMenu(const ConfMainMenu&) = delete;
  ConfMainMenu& operator=(const ConfMainMenu&) = delete;
  ~ConfMainMenu() override;

  // The entry of `code`, or null when the menu has none.
  QAction* FindAction(int code) const;
  void OnActionTriggered(QAction* action);

 private:
  void InitUI();
  void ModifyNickname();
  void ApplyTempAdministrator();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MAINFRAME_CONF_MAIN_MENU_H_
