// The top-level windows of one process on the X display, found by their
// _NET_WM_PID among the root window's children and, under a window manager
// that frames them, the frames' children.
#ifndef TESTS_SCREEN_PROCESS_WINDOWS_H_
#define TESTS_SCREEN_PROCESS_WINDOWS_H_

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace screen {

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// With `mapped_only`, only the windows the server shows (map state
// viewable).
std::vector<xcb_window_t> WindowsOfProcess(xcb_connection_t* connection,
                                           int pid,
                                           bool mapped_only);

// The window's title (_NET_WM_NAME, else WM_NAME); empty without one.
std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window);

// The 32-bit values of a window's property; empty without it.
std::vector<uint32_t> CardinalProperty(xcb_connection_t* connection,
                                       xcb_window_t window,
                                       xcb_atom_t property);

}  // namespace screen

#endif  // TESTS_SCREEN_PROCESS_WINDOWS_H_
