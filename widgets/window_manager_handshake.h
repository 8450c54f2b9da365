// Waits for an X window manager to take up, or to let go of, a top-level
// window. A manager marks every window it manages with WM_STATE and deletes
// the mark (or sets it to Withdrawn) once it has let the window go back to
// the root. A window that is unmapped and mapped again before its manager
// has let it go can stay withdrawn for good: the manager reads the new map
// as the old window's and then lets the window go, unmapped. Hiding and
// showing a window again therefore waits for the manager in between (ICCCM
// 4.1.4). Without a running manager, or off X, nothing waits.
//
// The wait watches the window over a connection of its own, so that none of
// Qt's events are taken; Qt's requests made so far reach the server first.
// UI thread only.
#ifndef WIDGETS_WINDOW_MANAGER_HANDSHAKE_H_
#define WIDGETS_WINDOW_MANAGER_HANDSHAKE_H_

#include <QWidget>

#include <cstdint>

struct xcb_connection_t;

// Whether a window manager names itself on the root of `window`'s screen.
bool WindowManagerRuns(WId window);

// Waits until the manager holds `window` (`held`: its WM_STATE is Normal or
// Iconic) or has let it go (not `held`: no WM_STATE, or Withdrawn, and the
// window's parent is the root again), at most `timeout_ms`, however busy
// the window's events are. True when that came within the time, and at
// once when no manager runs.
bool WaitForWindowManager(WId window, bool held, int timeout_ms);

// The same two over `connection`, whose server's replies they read as they
// come: whether a manager names itself on the root of `window`, and the
// wait (made whether or not one does).
bool WindowManagerNamedOn(xcb_connection_t* connection, uint32_t window);
bool WaitForWindowManagerOn(xcb_connection_t* connection,
                            uint32_t window,
                            bool held,
                            int timeout_ms);

#endif  // WIDGETS_WINDOW_MANAGER_HANDSHAKE_H_
