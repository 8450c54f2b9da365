// ConfScreenVideoSourceSettingWidget: the pop-up form of the desktop video
// source of local recordings and live output (zoom, quality, sound format,
// computer sound). Every change is stored and saved at once; the menu
// starts nothing.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_VIDEO_SOURCE_SETTING_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_VIDEO_SOURCE_SETTING_WIDGET_H_

#include "widgets/custom_menu.h"

namespace conf {

class ConfScreenVideoSourceSettingWidget : public CustomMenu {
 public:
  explicit ConfScreenVideoSourceSettingWidget(QWidget* parent);
  ~ConfScreenVideoSourceSettingWidget() override;

 private:
  void InitUI();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_SCREEN_VIDEO_SOURCE_SETTING_WIDGET_H_
