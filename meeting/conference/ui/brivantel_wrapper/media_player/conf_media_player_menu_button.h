// ConfMediaPlayerMenuButton: the media bars' menu button, whose menu opens
// files, a folder or a network address ("Open files", "Open folder", "Open
// url"); each choice is a control-center signal the home page answers with
// its dialog. The host names the button and places its menu.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_MENU_BUTTON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_MENU_BUTTON_H_

#include "widgets/custom_menu_button.h"

class QAction;

namespace conf {

class ConfMediaPlayerMenuButton : public CustomPushMenuButton {
 public:
  static constexpr int kOpenFiles = 0;
  static constexpr int kOpenFolder = 1;
  static constexpr int kOpenUrl = 2;

  explicit ConfMediaPlayerMenuButton(QWidget* parent);
  ConfMediaPlayerMenuButton(const ConfMediaPlayerMenuButton&) = delete;
  ConfMediaPlayerMenuButton& operator=(const ConfMediaPlayerMenuButton&) =
      delete;
  ~ConfMediaPlayerMenuButton() override;

  void InitUI();
  // What a chosen entry does.
  void OnActionTriggered(QAction* action);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_MENU_BUTTON_H_
