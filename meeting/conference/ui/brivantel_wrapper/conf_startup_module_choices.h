// Moves the main frames' start-up choices away from data modules that the
// room's start-up options turn off, before the first entry lays the frames
// out: with whiteboard, media play and file share all off, the layouts that
// have a data area give way to the frame's video layout; otherwise a frame
// whose data module is off starts with one that is offered. Only the
// settings in memory change; nothing is saved.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_MODULE_CHOICES_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_MODULE_CHOICES_H_

#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"

namespace conf {

struct DisabledDataModules {
  bool whiteboard = false;
  bool media_play = false;
  bool file_share = false;

  bool all() const { return whiteboard && media_play && file_share; }
};

// Frame layouts 1 (standard) and 2 (training) have a data area; data
// modules are 1 whiteboard, 2 media play, 3 file share.
void CorrectStartupModuleChoices(const DisabledDataModules& disabled,
                                 ConfSettingData::General* general);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_STARTUP_MODULE_CHOICES_H_
