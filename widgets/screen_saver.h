// Keeping the screen awake while a conference runs. On this system the X
// server's own screen saver and a desktop screen saver reachable on the
// session bus (org.freedesktop.ScreenSaver) stand in for the one screen-saver
// switch of the design. UI thread only.
#ifndef WIDGETS_SCREEN_SAVER_H_
#define WIDGETS_SCREEN_SAVER_H_

#include "core/kit/base/time.h"

// Gets a running screen saver out of the way and keeps it from starting
// again: the X server's screen saver is reset and its timeout set to 0 (the
// timeout it had is kept in a process-wide value), and a desktop screen saver
// on the session bus is told of user activity. Then blocks the calling
// thread for `wait`, so that the screen is back before the caller draws.
// With neither an X display nor a screen-saver service it returns at once.
// Failures are ignored.
void StopScreenSaver(base::TimeDelta wait);

// With `on`, asks the desktop's screen saver on the session bus to hold off
// (Inhibit) and keeps the cookie it answers; calling it again while held
// takes no second hold. Without `on`, releases exactly the hold taken
// (UnInhibit with that cookie). Without such a service nothing happens.
void KeepDisplayOn(bool on);

// The X screen-saver timeout (seconds) that the last StopScreenSaver found
// before switching it off, or -1 when it found no X display.
int SavedScreenSaverTimeout();

#endif  // WIDGETS_SCREEN_SAVER_H_
