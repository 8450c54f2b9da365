// WBLineSytleMenu: the line style panel: line width, line colour and
// transparency.
// Every click or slider move applies at once, in tool mode as the current
// tool's default, in selected-item mode to the one selected item (and its
// type's default). Built for one opening and deleted when it closes.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LINE_SYTLE_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LINE_SYTLE_MENU_H_

#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "widgets/custom_menu.h"

class WBLineSytleMenu : public CustomMenu {
 public:
  WBLineSytleMenu(bool selected_items,
                  const wb::WBItemDrawConfig& config,
                  QWidget* parent);
  ~WBLineSytleMenu() override;

  const wb::WBItemDrawConfig& config() const { return config_; }

  void OnWidthClicked(int width);
  void OnColorClicked(int color);
  void OnTransparencyChanged(int alpha);

 private:
  void InitUI();

  const bool selected_items_;
  wb::WBItemDrawConfig config_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_LINE_SYTLE_MENU_H_
