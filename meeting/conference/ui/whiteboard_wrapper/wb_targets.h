// The views' targets as the whiteboard windows reach them: fetched anew
// from the data center's wrapper on every call, null while the views are
// not initialised. No window keeps a target.
#ifndef MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TARGETS_H_
#define MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TARGETS_H_

#include "meeting/whiteboard/views/ui_base/wb_views_interface.h"

class WhiteboardWrapper;

WhiteboardWrapper* WbWrapper();
wb::IWBTabBar::Target* WbTabBarTarget();
wb::IWBToolBar::Target* WbToolBarTarget();

#endif  // MEETING_CONFERENCE_UI_WHITEBOARD_WRAPPER_WB_TARGETS_H_
