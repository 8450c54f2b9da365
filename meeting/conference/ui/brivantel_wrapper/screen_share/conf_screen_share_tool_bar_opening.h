// Opening and closing the share tool bar as a share starts and ends: the
// own share gets the bar at once; a watched share of another participant
// gets it placed, shown only when others' shares are viewed automatically
// (else when the share is opened full screen).
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_BAR_OPENING_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_BAR_OPENING_H_

#include <string>

namespace conf {

// The bar for the share of `sharer`, made when there is none.
void OpenScreenShareToolBar(const std::string& sharer);
// Closes the bar when it serves `sharer`.
void CloseScreenShareToolBar(const std::string& sharer);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_CONF_SCREEN_SHARE_TOOL_BAR_OPENING_H_
