// WBItemOrderMenu: the item tool bar's drop-down that moves the selected
// item to the top, one step up, one step down or to the bottom of its
// page's stacking order, through the views' item pop-up target (which acts
// only on exactly one selected item). Built for one opening and deleted
// when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ITEM_ORDER_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ITEM_ORDER_MENU_H_

#include "widgets/custom_menu.h"

class QAction;

class WBItemOrderMenu : public CustomMenu {
 public:
  explicit WBItemOrderMenu(QWidget* parent);
  ~WBItemOrderMenu() override;

  void OnActionTriggered(QAction* action);

 private:
  void InitUI();
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_ITEM_ORDER_MENU_H_
