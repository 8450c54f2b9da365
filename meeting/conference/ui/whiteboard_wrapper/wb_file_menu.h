// WBFileMenu: the tab bar's "Document" menu: a new document and opening a
// file (through the control center's signals, which the home page runs)
// and the whiteboard settings (through the host). Built for one opening
// and deleted when it closes. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILE_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILE_MENU_H_

#include "widgets/custom_menu.h"

class QAction;

class WBFileMenu : public CustomMenu {
 public:
  enum Entry { kNewDocument = 0, kOpenDocument = 1, kSetting = 2 };

  explicit WBFileMenu(QWidget* parent);
  ~WBFileMenu() override;

  // A menu of `parent` below `anchor`'s bottom-left corner, run until it
  // closes.
  static void Popup(QWidget* parent, QWidget* anchor);

  void OnActionTriggered(QAction* action);

 private:
  void InitUI();
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILE_MENU_H_
