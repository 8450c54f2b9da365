// WBViewMenu: the document tool bar's "View" menu: fit the page to the
// window or to its width, zoom out, 100 % and zoom in (the zoom row keeps
// the menu open), and the page thumbnails on or off. It shows the state of
// the moment it opens and asks the views' tool-bar target for every
// change. Built for one opening and deleted when it closes.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_VIEW_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_VIEW_MENU_H_

#include "widgets/custom_menu.h"

class QAction;
class QActionGroup;

class WBViewMenu : public CustomMenu {
 public:
  enum Fit { kFitWindow = 1, kFitWidth = 2 };

  explicit WBViewMenu(QWidget* parent);
  ~WBViewMenu() override;

  QActionGroup* fit_group() const { return fit_group_; }

  void OnFitActionTriggered(QAction* action);
  void OnZoomOut();
  void OnZoomReset();
  void OnZoomIn();
  void OnThumbnailTriggered();
  // The zoom button's "125%" and, in free zoom, both fits unchecked.
  void UpdateZoomLabel();

 private:
  void InitUI();

  QActionGroup* fit_group_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_VIEW_MENU_H_
