// Watching other participants' screen shares: the room's start and end of
// another's share reach the "Screen share (name)" window, which opens at
// once full screen when the settings view others' shares automatically;
// otherwise the user is told and opens it with the "Screen share" button.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEWING_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEWING_H_

#include <string>

class QWidget;

namespace conf {

// Another participant's share started; `notice_parent` carries the notice
// that the share can be opened.
void ViewOthersScreenShare(const std::string& sharer, QWidget* notice_parent);
// The participant's share ended: its window closes.
void EndOthersScreenShare(const std::string& sharer);
// Shows the running share of `sharer` full screen (the window made when
// missing).
void OpenOthersScreenShare(const std::string& sharer);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_VIEWING_H_
