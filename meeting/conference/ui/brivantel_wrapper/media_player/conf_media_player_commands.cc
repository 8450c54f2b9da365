#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_commands.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLayout>
#include <QPushButton>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"

namespace conf {

const MediaCommandButton kMediaCommandButtons[5] = {
    {MediaCommand::kPrevious, "previous_button",
     QT_TRANSLATE_NOOP("QObject", "Previous")},
    {MediaCommand::kPlay, "play_button", QT_TRANSLATE_NOOP("QObject", "Play")},
    {MediaCommand::kPause, "pause_button",
     QT_TRANSLATE_NOOP("QObject", "Pause")},
    {MediaCommand::kStop, "stop_button", QT_TRANSLATE_NOOP("QObject", "Stop")},
    {MediaCommand::kNext, "next_button", QT_TRANSLATE_NOOP("QObject", "Next")},
};

void EmitMediaCommand(MediaCommand command) {
  ConfControlCenter* control = MediaControl();
  if (!control)
    return;
  switch (command) {
    case MediaCommand::kPrevious:
      emit control->sig_MediaPrevious();
      return;
    case MediaCommand::kPlay:
      emit control->sig_MediaPlay();
      return;
    case MediaCommand::kPause:
      emit control->sig_MediaPause();
      return;
    case MediaCommand::kStop:
      emit control->sig_MediaStop();
      return;
    case MediaCommand::kNext:
      emit control->sig_MediaNext();
      return;
  }
}

QAbstractButton* AddMediaCommandButton(const MediaCommandButton& button,
                                       int id,
                                       QWidget* parent,
                                       QButtonGroup* group,
                                       QLayout* layout) {
  auto* made = new QPushButton(parent);
  made->setObjectName(QString::fromLatin1(button.name));
  made->setToolTip(QCoreApplication::translate("QObject", button.tooltip));
  group->addButton(made, id);
  layout->addWidget(made);
  if (button.command == MediaCommand::kPause)
    made->hide();
  return made;
}

bool ApplyMediaCommandState(MediaCommand command,
                            MediaPlayState state,
                            QAbstractButton* button) {
  if (state < MEDIA_PLAY_STATE_DISABLED || state > MEDIA_PLAY_STATE_PAUSED)
    return false;
  const bool open =
      state == MEDIA_PLAY_STATE_PLAYING || state == MEDIA_PLAY_STATE_PAUSED;
  bool enabled = false;
  int shown = -1;  // -1 leaves the visibility alone
  switch (command) {
    case MediaCommand::kPrevious:
    case MediaCommand::kNext:
      enabled = open || state == MEDIA_PLAY_STATE_READY;
      break;
    case MediaCommand::kPlay:
      enabled = state != MEDIA_PLAY_STATE_DISABLED;
      shown = state != MEDIA_PLAY_STATE_PLAYING;
      break;
    case MediaCommand::kPause:
      enabled = open;
      shown = state == MEDIA_PLAY_STATE_PLAYING;
      break;
    case MediaCommand::kStop:
      enabled = open;
      break;
  }
  if (!button)
    return true;
  button->setEnabled(enabled);
  if (shown != -1)
    button->setVisible(shown == 1);
  return true;
}

}  // namespace conf
