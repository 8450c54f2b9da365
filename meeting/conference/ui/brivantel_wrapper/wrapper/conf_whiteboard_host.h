// What the whiteboard wrapper needs of the conference data center: the
// whiteboard's user settings (read and stored with a save of the user
// settings file), the program folder, the start-up language and theme, the
// engine, and the three things the whiteboard asks of the conference
// window: the data-operation right, the primary frame out of the way for a
// screenshot, and the settings on their whiteboard page. The data center
// implements it; the wrapper never depends on the data center or the settings
// model itself.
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
  // Whether the own attendee may operate on data; a refusal is prompted.
  virtual bool CheckWhiteboardDataOperation() = 0;
  // True minimises the primary frame, remembering whether it was full
  // screen or maximised; false brings that state back. Nothing without a
  // primary frame.
  virtual void SetPrimaryFrameAsideForScreenshot(bool aside) = 0;
  // The settings dialog on its whiteboard page, or the notice that this
  // version has none.
  virtual void ShowWhiteboardSettingPage() = 0;

 protected:
  ~ConfWhiteboardHost() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_WHITEBOARD_HOST_H_
