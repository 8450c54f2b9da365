// WBFillSytleMenu: the fill style panel: fill colour and transparency;
// either makes the fill solid.
// Every click or slider move applies at once, in tool mode as the current
// tool's default, in selected-item mode to the one selected item (and its
// type's default). Built for one opening and deleted when it closes.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILL_SYTLE_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILL_SYTLE_MENU_H_

#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "widgets/custom_menu.h"

class WBFillSytleMenu : public CustomMenu {
 public:
  WBFillSytleMenu(bool selected_items,
                  const wb::WBItemDrawConfig& config,
                  QWidget* parent);
  ~WBFillSytleMenu() override;

  const wb::WBItemDrawConfig& config() const { return config_; }

  void OnColorClicked(int color);
  void OnTransparencyChanged(int alpha);

 private:
  void InitUI();

  const bool selected_items_;
  wb::WBItemDrawConfig config_;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_FILL_SYTLE_MENU_H_
