// WBGraphicalToolMenu: the view tool bar's drop-down of the eight shape
// tools (curve, straight line without, with one and with two arrows,
// rectangle, round rectangle, rhombus, ellipse). It checks the shape in use,
// or else the one chosen last, and opening it already switches the views
// to drawing that shape. The last shape and arrow are remembered in the
// data center across menus. Built for one opening and deleted when it
// closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_GRAPHICAL_TOOL_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_GRAPHICAL_TOOL_MENU_H_

#include "widgets/custom_menu.h"

class QAction;

class WBGraphicalToolMenu : public CustomMenu {
 public:
  // The entries' action data, in menu order.
  enum Entry {
    kCurve = 0,
    kStraightLine = 1,
    kSingleArrow = 2,
    kDoubleArrow = 3,
    kRectangle = 4,
    kRoundRectangle = 5,
    kRhombus = 6,
    kEllipse = 7,
  };

  explicit WBGraphicalToolMenu(QWidget* parent);
  ~WBGraphicalToolMenu() override;

  void OnActionTriggered(QAction* action);

 private:
  void InitUI();
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_GRAPHICAL_TOOL_MENU_H_
