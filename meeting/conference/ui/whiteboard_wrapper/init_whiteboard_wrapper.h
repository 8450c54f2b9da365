// The whiteboard window library's programming interface. The conference's
// whiteboard wrapper starts it once, puts its window into the module
// panel's whiteboard host and stops it at shut-down; every call but the
// start needs a successful start before it. UI thread only.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_

#include <QString>

#include <string>

#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

class QWidget;

namespace conf {
class Whiteboard;
}  // namespace conf

// Starts the whiteboard UI for a launcher: its data center with the
// settings, language and theme, a control center that calls `observer`,
// and the whiteboard views over the engine's interface; then the widget
// kit's process-wide dialog, prompt, box and toast defaults with the
// whiteboard's sheets and texts. False, with nothing set, when the data
// center could not start; a second start changes nothing but the defaults.
bool InitWhiteboardWrapper(const QString& program_folder,
                           conf::Whiteboard* whiteboard,
                           const wb_launcher::WhiteboardSetting& setting,
                           const QString& language,
                           const QString& theme,
                           wb_launcher::Observer* observer);
// Uninitialises and deletes the data center; nothing when there is none.
void UninitWhiteboardWrapper();
// The whiteboard window as a child of `parent`, which lays it out; null
// before a successful start.
QWidget* MakeWhiteboardWindow(QWidget* parent);
// Gives `parent` a vertical box layout without spacing or margins and the
// whiteboard window as its child in it; the window is returned (null
// before a successful start).
QWidget* CreateWhiteboardWindow(QWidget* parent);
// Whether the others' views are followed: the engine's flag is written
// only when it differs.
void SetWhiteboardEditable(bool editable);
// Opens `path` on the whiteboard through the views: 0 when its analysis
// started, -1 while the views are not initialised, else the engine's code.
int OpenWhiteboardDocument(const std::string& path);
// Gives `parent` the whiteboard's own settings page, in a margin-less
// column; nothing before a successful start.
void CreateWhiteboardSettingPage(QWidget* parent);

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_
