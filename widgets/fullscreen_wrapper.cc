#include "widgets/fullscreen_wrapper.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QX11Info>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "widgets/window_manager_handshake.h"

namespace {

// Without desktop composition a window is hidden while its frame and
// rectangle change, so that no half-changed window is drawn. There is no
// composition switch to ask here: it counts as off, whatever the
// "disable-dwm-composition" switch says.
bool CompositionEnabled() {
  return false;
}

// Windows held hidden by switches under way, with the number of holds.
std::map<QWidget*, int>& HideTable() {
  static std::map<QWidget*, int> table;
  return table;
}

// The longest a switch waits for a window manager to take up or let go of
// the window before it goes on regardless.
constexpr int kWindowManagerWaitMs = 1500;

class HideHold {
 public:
  explicit HideHold(QWidget* window) : window_(window) {
    int& count = HideTable()[window];
    if (++count != 1)
      return;
    shown_ = window->isVisible();
    // A window whose map the manager has not taken up yet would be let go
    // of after it: the hide must come after the manager's answer.
    if (shown_)
      WaitForWindowManager(window->winId(), true, kWindowManagerWaitMs);
    window->hide();
  }
  ~HideHold() {
    auto it = HideTable().find(window_);
    if (--it->second > 0)
      return;
    HideTable().erase(it);
    if (!window_)
      return;
    // Mapped again before the manager let it go, it could stay unmapped.
    if (shown_)
      WaitForWindowManager(window_->winId(), false, kWindowManagerWaitMs);
    window_->show();
  }

 private:
  QPointer<QWidget> window_;
  bool shown_ = false;
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr);
  if (reply == nullptr)
    return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// The root of the X screen that holds `window`, XCB_WINDOW_NONE when the
// window is gone.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
  xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, window), nullptr);
  if (reply == nullptr)
    return XCB_WINDOW_NONE;
  const xcb_window_t root = reply->root;
  std::free(reply);
  return root;
}

// Adds or removes _NET_WM_STATE_FULLSCREEN in the window's _NET_WM_STATE.
// The window is unmapped (held hidden), so the property is written directly,
// as a window manager reads it when the window is mapped; Qt keeps hints it
// finds there when it maps the window. Written over Qt's own connection, so
// that it lands after every request Qt has made for the window and before
// the map. Under a window manager only a removal is written: the manager
// may still be letting the unmapped window go, and EWMH has it erase the
// property of a withdrawn window, so an added hint could vanish before the
// map, or reach Qt and then vanish (Qt would report full screen left).
// Such a manager is asked once the window is mapped (RequestState).
void MarkFullscreen(WId window, bool on) {
  if (!QX11Info::isPlatformX11())
    return;
  xcb_connection_t* connection = QX11Info::connection();
  if (connection == nullptr)
    return;
  const xcb_window_t id = static_cast<xcb_window_t>(window);
  if (on && WindowManagerRuns(window))
    return;
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t fullscreen = Atom(connection, "_NET_WM_STATE_FULLSCREEN");
  if (state == XCB_ATOM_NONE || fullscreen == XCB_ATOM_NONE)
    return;
  std::vector<xcb_atom_t> atoms;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
      nullptr);
  if (reply != nullptr) {
    if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
      const auto* data =
          static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
      atoms.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
  }
  atoms.erase(std::remove(atoms.begin(), atoms.end(), fullscreen), atoms.end());
  if (on)
    atoms.push_back(fullscreen);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state,
                      XCB_ATOM_ATOM, 32, static_cast<uint32_t>(atoms.size()),
                      atoms.data());
  xcb_flush(connection);
}

// Asks a running window manager to add the mapped window's `first` state (and
// `second`, when given) to its _NET_WM_STATE or to remove them (the EWMH
// client message to the window's root). Sent over Qt's connection after its
// map, so the manager takes the map first; without a manager nothing is sent.
void RequestState(WId window,
                  bool on,
                  const char* first,
                  const char* second = nullptr) {
  if (!QX11Info::isPlatformX11())
    return;
  xcb_connection_t* connection = QX11Info::connection();
  if (connection == nullptr)
    return;
  const xcb_window_t id = static_cast<xcb_window_t>(window);
  if (!WindowManagerRuns(window))
    return;
  const xcb_window_t root = RootOf(connection, id);
  const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  const xcb_atom_t first_atom = Atom(connection, first);
  const xcb_atom_t second_atom = second != nullptr
                                     ? Atom(connection, second)
                                     : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  if (state == XCB_ATOM_NONE || first_atom == XCB_ATOM_NONE)
    return;
  xcb_client_message_event_t event;
  std::memset(&event, 0, sizeof(event));
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = id;
  event.type = state;
  event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _REMOVE
  event.data.data32[1] = first_atom;
  event.data.data32[2] = second_atom;
  event.data.data32[3] = 1;  // asked by an application
  xcb_send_event(
      connection, 0, root,
      XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
      reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

// Whether the window manager keeps `window` as an icon (ICCCM's WM_STATE
// IconicState), read over Qt's own connection.
bool IconicOnX(WId window) {
  if (!QX11Info::isPlatformX11() || QX11Info::connection() == nullptr)
    return false;
  xcb_connection_t* connection = QX11Info::connection();
  const xcb_atom_t wm_state = Atom(connection, "WM_STATE");
  if (wm_state == XCB_ATOM_NONE)
    return false;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, static_cast<xcb_window_t>(window),
                       wm_state, wm_state, 0, 2),
      nullptr);
  if (reply == nullptr)
    return false;
  constexpr uint32_t kIconicState = 3;
  const bool iconic =
      reply->format == 32 && xcb_get_property_value_length(reply) >= 4 &&
      static_cast<const uint32_t*>(xcb_get_property_value(reply))[0] ==
          kIconicState;
  std::free(reply);
  return iconic;
}

}  // namespace

FullscreenWrapper::FullscreenWrapper() = default;

FullscreenWrapper::~FullscreenWrapper() = default;

void FullscreenWrapper::SetWindow(QWidget* widget) {
  window_ = widget;
  if (widget != nullptr)
    widget->winId();
}

void FullscreenWrapper::Reassert() {
  QWidget* window = window_.data();
  if (!fullscreen_ || window == nullptr || !window->isVisible())
    return;
  RequestState(window->winId(), true, "_NET_WM_STATE_FULLSCREEN");
}

void FullscreenWrapper::SetFullscreen(bool fullscreen) {
  if (fullscreen == fullscreen_)
    return;
  Switch(fullscreen);
}

void FullscreenWrapper::Switch(bool on) {
  QWidget* window = window_.data();
  if (window == nullptr) {
    fullscreen_ = on;
    return;
  }
  // The screen it is on, found before anything moves.
  QScreen* screen = window->screen();
  // Left in its icon by the user, a window leaving full screen stays there;
  // only a minimised state that the manager's icon no longer backs is stale.
  const bool stays_iconic = !on && IconicOnX(window->winId());
  std::unique_ptr<HideHold> hold;
  if (!CompositionEnabled())
    hold = std::make_unique<HideHold>(window);
  if (!fullscreen_) {
    saved_flags_ = window->windowFlags();
    saved_geometry_ = window->geometry();
    // X has no maximised style that the flags would carry: the state is
    // kept apart, with the place a later restore goes back to.
    saved_maximized_ = window->isMaximized();
    saved_normal_geometry_ = window->normalGeometry();
  }
  fullscreen_ = on;
  window->setWindowFlags(on ? saved_flags_ | Qt::FramelessWindowHint
                            : saved_flags_);
  // New flags may give the window a new native window; it stays on its
  // screen.
  window->winId();
  if (screen != nullptr && window->windowHandle() != nullptr)
    window->windowHandle()->setScreen(screen);
  MarkFullscreen(window->winId(), on);
  // A window switched either way is to be seen. Qt may still hold it
  // minimised when a window manager brought it back from its icon (a frame
  // minimised through Qt and maximised keeps the minimised state it asked
  // for), and would map it iconic again: iconic and full screen at once, or
  // back from full screen straight into the icon, nothing on the screen.
  if (!stays_iconic) {
    if (window->windowState() & Qt::WindowMinimized)
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (QWindow* handle = window->windowHandle()) {
      if (handle->windowStates() & Qt::WindowMinimized)
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowMinimized);
    }
  }
  if (on) {
    if (screen != nullptr)
      window->setGeometry(screen->geometry());
  } else {
    // Qt's xcb platform takes the hint into the native window's state (the
    // QWindow's, which the widget's own state does not always follow), as
    // it does when a window manager sets it. With the hint gone that state
    // goes too, or Qt would put the hint back when it maps the window.
    if (QWindow* handle = window->windowHandle()) {
      if (handle->windowStates() & Qt::WindowFullScreen)
        handle->setWindowStates(handle->windowStates() & ~Qt::WindowFullScreen);
    }
    if (saved_maximized_) {
      // Mapped again maximised: the window manager gives it the maximised
      // rectangle, and a restore the normal one.
      window->setGeometry(saved_normal_geometry_);
      window->setWindowState((window->windowState() & ~Qt::WindowFullScreen) |
                             Qt::WindowMaximized);
    } else {
      window->setGeometry(saved_geometry_);
    }
  }
  const bool remapped = hold != nullptr;
  hold.reset();
  if (!window_ || !window->isVisible())
    return;
  // Qt may still map the window as an icon: it follows the manager's
  // WM_STATE through property events that queue while the window is held
  // hidden, and a minimised state they put back after the clear above goes
  // into the map as the icon hint. A switched window that the manager
  // keeps as an icon is mapped again, which ICCCM has the manager
  // answer by showing it.
  if (remapped && !stays_iconic &&
      WaitForWindowManager(window->winId(), true, kWindowManagerWaitMs) &&
      IconicOnX(window->winId())) {
    xcb_connection_t* connection = QX11Info::connection();
    xcb_map_window(connection, static_cast<xcb_window_t>(window->winId()));
    xcb_flush(connection);
  }
  RequestState(window->winId(), on, "_NET_WM_STATE_FULLSCREEN");
  // Qt wrote the maximised hints before the map, but a manager still
  // letting the unmapped window go erases them (as it erases the full
  // screen hint), and would map it at its normal size: asked again, which
  // changes nothing when the hints were kept.
  if (!on && saved_maximized_) {
    RequestState(window->winId(), true, "_NET_WM_STATE_MAXIMIZED_VERT",
                 "_NET_WM_STATE_MAXIMIZED_HORZ");
  }
}
