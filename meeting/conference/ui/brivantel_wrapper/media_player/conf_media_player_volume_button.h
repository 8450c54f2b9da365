// ConfMediaPlayerVolumeButton: the media bar's volume button. Its menu
// holds one vertical slider ("volume_slider", 0 to 100) that hands its value
// to the player and the settings when the handle is released, not while it
// is dragged; the button's look ("min", "normal", "max") and tooltip follow
// the stored volume.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_VOLUME_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_VOLUME_BUTTON_H_

#include "widgets/custom_menu_button.h"

class QSlider;

namespace conf {

class ConfMediaPlayerVolumeButton : public CustomPushMenuButton {
 public:
  explicit ConfMediaPlayerVolumeButton(QWidget* parent);
  ConfMediaPlayerVolumeButton(const ConfMediaPlayerVolumeButton&) = delete;
  ConfMediaPlayerVolumeButton& operator=(const ConfMediaPlayerVolumeButton&) =
      delete;
  ~ConfMediaPlayerVolumeButton() override;

  void InitUI();
  void RefreshVolumeLook();
  QSlider* slider() const { return slider_; }

 private:
  QSlider* slider_ = nullptr;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_VOLUME_BUTTON_H_
