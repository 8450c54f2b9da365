// SSControlMenu: the share tool bar's remote-control menu for the own
// shared desktop: let another participant take control (or take it back
// while somebody has it) and answer control requests automatically. Built
// anew for every opening, so every entry shows the state of that moment.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_CONTROL_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_CONTROL_MENU_H_

#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;

namespace conf {

class SSControlMenu : public CustomMenu {
  Q_OBJECT

 public:
  enum Entry { kAuthorize = 0, kTakeBack = 1, kAutoAccept = 2 };

  explicit SSControlMenu(QWidget* parent);
  ~SSControlMenu() override;

  QActionGroup* group() const { return group_; }

 public slots:
  void slot_ActionGroup(QAction* action);

 private:
  QActionGroup* group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_CONTROL_MENU_H_
