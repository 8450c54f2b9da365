// SSOptionButton: the share tool bar's display menu: the shared desktop
// filling the window or at its own size. The choice is stored and told to
// every open viewer through the control center. Its remote-control slot
// (ask for, or end, control of the menu's sharer's desktop) has no entry:
// a viewer's input is never sent as control records.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_OPTION_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_OPTION_BUTTON_H_

#include <string>

#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;

namespace conf {

class SSOptionButton : public CustomMenu {
  Q_OBJECT

 public:
  SSOptionButton(const std::string& account, QWidget* parent);
  ~SSOptionButton() override;

  QActionGroup* group() const { return group_; }
  const std::string& account() const { return account_; }

 public slots:
  void slot_ScaleActionGroup(QAction* action);
  // Data 0 asks the sharer for control, 1 ends it.
  void slot_ControlActionGroup(QAction* action);

 private:
  const std::string account_;
  QActionGroup* group_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SS_OPTION_BUTTON_H_
