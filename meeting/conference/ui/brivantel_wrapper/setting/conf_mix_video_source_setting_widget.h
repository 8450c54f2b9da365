// ConfMixVideoSourceSettingWidget: the pop-up form of the mixed-screen
// video source of local recordings and live output (resolution, rate,
// quality, layout, fill mode, sound format, users). Every change is
// stored and saved at once; the menu starts nothing.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_MIX_VIDEO_SOURCE_SETTING_WIDGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_MIX_VIDEO_SOURCE_SETTING_WIDGET_H_

#include "widgets/custom_menu.h"

namespace conf {

class ConfMixVideoSourceSettingWidget : public CustomMenu {
 public:
  explicit ConfMixVideoSourceSettingWidget(QWidget* parent);
  ~ConfMixVideoSourceSettingWidget() override;

 private:
  void InitUI();
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SETTING_CONF_MIX_VIDEO_SOURCE_SETTING_WIDGET_H_
