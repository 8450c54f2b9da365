// Where the own screen share is on the screen: the whole shared screen, or
// the shared X window, which is first brought up through the window
// manager so that it is what the screen shows there. The notes window
// lies over that area and its pictures are taken from it.
//
// UI thread only, under Qt's xcb platform (elsewhere there is no target).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_

#include <QPixmap>
#include <QRect>

namespace conf {

// The area of the own share in global coordinates: the geometry of the
// shared screen, or the rectangle of the shared window after it was
// mapped, un-minimised and raised. Empty when the screen or the window
// cannot be found (a display removed, a window closed).
QRect RaiseShareTarget();

// A picture of the screen's pixels over the share target, taken after the
// target was brought up; null when there is no target.
QPixmap GrabShareTargetPixmap();

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SCREEN_SHARE_SCREEN_SHARE_TARGET_H_
