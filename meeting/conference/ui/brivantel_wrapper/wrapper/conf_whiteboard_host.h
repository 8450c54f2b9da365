// What the whiteboard wrapper needs of the conference data center: the
// whiteboard's user settings (read and stored with a save of the user
// settings file), the program folder, the start-up language and theme, and
// the engine. The data center implements it; the wrapper never depends on
// the data center or the settings model itself.
//
// Called on the UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_HOST_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_HOST_H_

#include <QString>

#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

namespace conf {

class Base;

class ConfWhiteboardHost {
 public:
  // The ten whiteboard members of the user settings.
  virtual wb_launcher::WhiteboardSetting GetWhiteboardSetting() = 0;
  // Writes the ten members into the user settings and saves the whole
  // user settings file.
  virtual void SaveWhiteboardSetting(
      const wb_launcher::WhiteboardSetting& setting) = 0;
  virtual QString GetProgramFolder() = 0;
  virtual QString GetStartupLanguage() = 0;
  virtual QString GetStartupTheme() = 0;
  // The engine's base interface; null while there is no engine.
  virtual Base* GetEngine() = 0;
  // Opens the conference's settings on the whiteboard's page.
  virtual void ShowWhiteboardSetting() = 0;

 protected:
  ~ConfWhiteboardHost() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_HOST_H_
