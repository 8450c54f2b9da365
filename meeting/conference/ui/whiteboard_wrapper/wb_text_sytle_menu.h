// WBTextSytleMenu: the text style panel: text colour, bold, italic,
// underline, font size and transparency; a font change carries the whole
// font record.
// Every click or slider move applies at once, in tool mode as the current
// tool's default, in selected-item mode to the one selected item (and its
// type's default). Built for one opening and deleted when it closes.
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TEXT_SYTLE_MENU_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TEXT_SYTLE_MENU_H_

#include "meeting/whiteboard/common/wb_item_draw_config.h"
#include "widgets/custom_menu.h"

class QButtonGroup;
class QComboBox;
class QString;

class WBTextSytleMenu : public CustomMenu {
 public:
  WBTextSytleMenu(bool selected_items,
                  const wb::WBItemDrawConfig& config,
                  QWidget* parent);
  ~WBTextSytleMenu() override;

  const wb::WBItemDrawConfig& config() const { return config_; }

  void OnColorClicked(int index);
  void OnFontStyleClicked(int id);
  void OnFontSizeActivated(const QString& text);
  void OnTransparencyChanged(int alpha);

 private:
  void InitUI();
  void FillFontSizes(QComboBox* combo);

  const bool selected_items_;
  wb::WBItemDrawConfig config_;
  QButtonGroup* font_group_ = nullptr;
};

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TEXT_SYTLE_MENU_H_
