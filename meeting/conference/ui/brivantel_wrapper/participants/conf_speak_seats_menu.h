// The speaker seats' options menu: sorting by nickname, what happens to
// the first seat after a speech, whether applicants get seats by
// themselves, whether offline seats are removed, and emptying the queue.
// It never touches the seat list: it emits the control center's signals
// and keeps the three options in the user settings, saved at once. Made
// per click and deleted when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_MENU_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_MENU_H_

#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;

namespace conf {

class ConfSpeakSeatsMenu : public CustomMenu {
 public:
  // Data of the actions of the first group.
  enum Action {
    kSortAscending = 0,
    kSortDescending = 1,
    kAutoAddApplicants = 2,
    kAutoRemoveOffline = 3,
    kEmptySeats = 4,
  };

  explicit ConfSpeakSeatsMenu(QWidget* parent);
  ~ConfSpeakSeatsMenu() override;

  void InitUI();
  void OnActionTriggered(QAction* action);
  void OnPositionActionTriggered(QAction* action);

  QActionGroup* action_group() const { return actions_; }
  QActionGroup* position_group() const { return positions_; }

 private:
  QActionGroup* actions_ = nullptr;
  QActionGroup* positions_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_PARTICIPANTS_CONF_SPEAK_SEATS_MENU_H_
