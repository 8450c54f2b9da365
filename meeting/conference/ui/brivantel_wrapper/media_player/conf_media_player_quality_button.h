// ConfMediaPlayerQualityButton: the media bar's quality button. Its menu
// holds two exclusive groups, the send resolution of the own played video
// ("Ordinary", "Clear", "Original picture quality") and its send quality
// ("Network speed priority", "Image quality priority"). A choice is stored
// and saved when it differs from the setting and is announced through the
// control center in every case.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_QUALITY_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_QUALITY_BUTTON_H_

#include "widgets/custom_menu_button.h"

class QAction;

namespace conf {

class ConfMediaPlayerQualityButton : public CustomPushMenuButton {
 public:
  explicit ConfMediaPlayerQualityButton(QWidget* parent);
  ConfMediaPlayerQualityButton(const ConfMediaPlayerQualityButton&) = delete;
  ConfMediaPlayerQualityButton& operator=(const ConfMediaPlayerQualityButton&) =
      delete;
  ~ConfMediaPlayerQualityButton() override;

  void InitUI();
  void OnResolutionTriggered(QAction* action);
  void OnQualityTriggered(QAction* action);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_QUALITY_BUTTON_H_
