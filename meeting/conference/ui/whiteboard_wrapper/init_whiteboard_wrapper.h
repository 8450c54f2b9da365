// Starts the whiteboard UI for a launcher: its data center with the
// settings, language and theme, a control center that calls `observer`,
// and the whiteboard over the engine's interface. False when the whiteboard
// UI could not be started; nothing is set up then.
//
// CreateWhiteboardSettingPage gives `parent` a margin-less column holding
// the whiteboard's own settings page; it needs a successful
// InitWhiteboardWrapper.
//
// This build has no whiteboard UI: the answer is always false, and no
// settings page is made.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_

#include <QString>

#include "meeting/conference/ui/whiteboard_wrapper/wb_launcher_observer.h"

class QWidget;

namespace conf {
class Whiteboard;
}  // namespace conf

bool InitWhiteboardWrapper(const QString& program_folder,
                           conf::Whiteboard* whiteboard,
                           const wb_launcher::WhiteboardSetting& setting,
                           const QString& language,
                           const QString& theme,
                           wb_launcher::Observer* observer);

void CreateWhiteboardSettingPage(QWidget* parent);

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_INIT_WHITEBOARD_WRAPPER_H_
