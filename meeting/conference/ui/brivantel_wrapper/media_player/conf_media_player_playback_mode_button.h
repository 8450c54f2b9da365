// ConfMediaPlayerPlaybackModeButton: the media bar's playback mode button,
// whose menu offers the five modes ("Single play", "Single cycle", "Order
// play", "List loop", "Random play"), the current one checked with a tick.
// A choice is stored and saved when it differs, announced through the
// control center in every case (the playlist rebuilds its play order), and
// the button shows the mode's look and name.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_MODE_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_MODE_BUTTON_H_

#include "widgets/custom_menu_button.h"

class QAction;

namespace conf {

class ConfMediaPlayerPlaybackModeButton : public CustomPushMenuButton {
 public:
  explicit ConfMediaPlayerPlaybackModeButton(QWidget* parent);
  ConfMediaPlayerPlaybackModeButton(const ConfMediaPlayerPlaybackModeButton&) =
      delete;
  ConfMediaPlayerPlaybackModeButton& operator=(
      const ConfMediaPlayerPlaybackModeButton&) = delete;
  ~ConfMediaPlayerPlaybackModeButton() override;

  void InitUI();
  void RefreshModeLook();
  void OnModeTriggered(QAction* action);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_PLAYBACK_MODE_BUTTON_H_
