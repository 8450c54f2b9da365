// The media commands both media bars carry (the control bar and the
// full-screen strip): their buttons' names and tooltips, the control-center
// signal each emits, and which of them the play state enables and shows.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_COMMANDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_COMMANDS_H_

#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"

class QAbstractButton;
class QButtonGroup;
class QLayout;
class QWidget;

namespace conf {

enum class MediaCommand {
  kPrevious,
  kPlay,
  kPause,
  kStop,
  kNext,
};

struct MediaCommandButton {
  MediaCommand command;
  const char* name;
  const char* tooltip;  // translated in the context "QObject"
};

// In the bars' order.
extern const MediaCommandButton kMediaCommandButtons[5];

// Emits the command's control-center signal.
void EmitMediaCommand(MediaCommand command);

// A plain button for `button` in `group` under `id`, added to `layout`;
// Pause starts hidden.
QAbstractButton* AddMediaCommandButton(const MediaCommandButton& button,
                                       int id,
                                       QWidget* parent,
                                       QButtonGroup* group,
                                       QLayout* layout);

// Enables, shows or hides the command's button as `state` wants (states 0
// to 4; false for any other, which changes nothing).
bool ApplyMediaCommandState(MediaCommand command,
                            MediaPlayState state,
                            QAbstractButton* button);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_MEDIA_PLAYER_CONF_MEDIA_PLAYER_COMMANDS_H_
