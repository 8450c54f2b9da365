#include "hotkey/x11_hotkey_connection.h"

#include <stdlib.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QSocketNotifier>

namespace {

// A grab is exact about modifiers, so a chord is grabbed once for each state
// of the two lock keys that should not change its meaning.
constexpr uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                          XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

// The modifiers that make a chord; the locks and the rest are ignored.
constexpr uint16_t kChordModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

QPointer<X11HotkeyConnection>& Instance() {
  static QPointer<X11HotkeyConnection> instance;
  return instance;
}

}  // namespace

X11HotkeyConnection* X11HotkeyConnection::Get() {
  QPointer<X11HotkeyConnection>& instance = Instance();
  if (instance)
    return instance;
  if (!QCoreApplication::instance())
    return nullptr;
  const char* display = getenv("DISPLAY");
  if (!display || !*display)
    return nullptr;
  int screen_number = 0;
  xcb_connection_t* connection = xcb_connect(display, &screen_number);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t it =
      xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screen_number && it.rem; ++i)
    xcb_screen_next(&it);
  if (!it.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  instance = new X11HotkeyConnection(connection, it.data->root);
  return instance;
}

X11HotkeyConnection::X11HotkeyConnection(xcb_connection_t* connection,
                                         xcb_window_t root)
    : QObject(QCoreApplication::instance()),
      connection_(connection),
      root_(root),
      symbols_(xcb_key_symbols_alloc(connection)) {
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_),
                                  QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this,
          &X11HotkeyConnection::ReadEvents);
}

X11HotkeyConnection::~X11HotkeyConnection() {
  // Hot keys that outlive the application keep no grab: the server drops a
  // client's grabs when its connection closes.
  for (auto& [chord, callbacks] : grabs_) {
    if (callbacks.lost)
      callbacks.lost();
  }
  delete notifier_;
  if (symbols_)
    xcb_key_symbols_free(symbols_);
  xcb_disconnect(connection_);
}

xcb_keycode_t X11HotkeyConnection::KeycodeFor(uint32_t keysym) {
  if (!symbols_ || keysym == 0)
    return 0;
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
  if (!codes)
    return 0;
  const xcb_keycode_t first = codes[0];
  free(codes);
  return first == XCB_NO_SYMBOL ? 0 : first;
}

bool X11HotkeyConnection::Grab(xcb_keycode_t keycode,
                               uint16_t modifiers,
                               GrabCallbacks callbacks) {
  if (keycode == 0 || grabs_.count({keycode, modifiers}))
    return false;
  xcb_void_cookie_t cookies[std::size(kLockCombinations)];
  for (size_t i = 0; i < std::size(kLockCombinations); ++i) {
    cookies[i] = xcb_grab_key_checked(
        connection_, 1, root_,
        static_cast<uint16_t>(modifiers | kLockCombinations[i]), keycode,
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  }
  bool refused = false;
  for (xcb_void_cookie_t cookie : cookies) {
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      refused = true;
      free(error);
    }
  }
  if (refused) {
    // Releases only what this client got; another client's grab stays.
    UngrabAllLocks(keycode, modifiers);
    return false;
  }
  grabs_[{keycode, modifiers}] = std::move(callbacks);
  return true;
}

void X11HotkeyConnection::Ungrab(xcb_keycode_t keycode, uint16_t modifiers) {
  if (grabs_.erase({keycode, modifiers}))
    UngrabAllLocks(keycode, modifiers);
}

void X11HotkeyConnection::UngrabAllLocks(xcb_keycode_t keycode,
                                         uint16_t modifiers) {
  for (uint16_t locks : kLockCombinations) {
    xcb_ungrab_key(connection_, keycode, root_,
                   static_cast<uint16_t>(modifiers | locks));
  }
  // A round trip, not only a flush: once this returns the server has let
  // the chord go, so another client's grab right after is not refused.
  free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_),
                                 nullptr));
}

void X11HotkeyConnection::ReadEvents() {
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
      const auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
      auto it =
          grabs_.find({press->detail,
                       static_cast<uint16_t>(press->state & kChordModifiers)});
      if (it != grabs_.end()) {
        // The grab may go away while its callback runs (its owner can be
        // deleted in a slot), so the callback runs from a copy.
        const std::function<void()> pressed = it->second.pressed;
        if (pressed)
          pressed();
      }
    }
    free(event);
  }
  if (xcb_connection_has_error(connection_)) {
    qWarning("Hot keys: the connection to the X display was lost");
    notifier_->setEnabled(false);
  }
}
