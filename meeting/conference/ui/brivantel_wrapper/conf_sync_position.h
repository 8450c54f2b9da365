// A window's placement in the synchronised layout: recorded by the syncer
// relative to its screen, and placed again on a follower's screen of the
// same number, scaled by the two screens' sizes.
//
// UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SYNC_POSITION_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SYNC_POSITION_H_

#include <QRect>

#include "meeting/conference/common/pb/conf_sync_state.pb.h"

class QScreen;
class QWidget;

namespace conf {

// The widget's screen number and full-screen state; with |whole| also
// whether it is maximised or minimised and its geometry relative to its
// screen.
void FillSyncPosition(ConfSyncState_Position* record,
                      QWidget* widget,
                      bool whole);

// Shows the widget as the record says on the local screen of the record's
// number, hidden when that screen is missing; |syncer_screen| is the
// syncer's size of that screen.
void ApplySyncPosition(const ConfSyncState_Position& record,
                       const ConfSyncState_ScreenSize& syncer_screen,
                       QWidget* widget);

// (x, y, width, height) on the syncer's screen of the given size, mapped
// onto |local_screen| (the origin and no scaling when it is null); a
// syncer size of 0 leaves that axis unscaled.
QRect MapSyncPosition(int x,
                      int y,
                      int width,
                      int height,
                      uint32_t syncer_width,
                      uint32_t syncer_height,
                      QScreen* local_screen);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_SYNC_POSITION_H_
