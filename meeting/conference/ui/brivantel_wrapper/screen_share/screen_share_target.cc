#include "meeting/conference/ui/brivantel_wrapper/screen_share/screen_share_target.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QX11Info>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"

namespace conf {
namespace {

// The window manager honours activation from a pager without the
// focus-stealing checks an application's own request gets; the sharer
// asking to annotate a window is such a deliberate switch.
constexpr uint32_t kSourcePager = 2;
// ICCCM's WM_STATE of a minimised window.
constexpr uint32_t kIconicState = 3;

struct FreeDeleter {
  void operator()(void* pointer) const { free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The first 32-bit value of the window's `property`, if it has one.
std::optional<uint32_t> FirstValue(xcb_connection_t* connection,
                                   xcb_window_t window,
                                   xcb_atom_t property) {
  Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                             nullptr));
  // The value's length is the server's word; the reply's own length says
  // how much of it came.
  if (!reply || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) < 4 || reply->length < 1)
    return std::nullopt;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// Whether a window manager names itself on the root window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
  return FirstValue(connection, root,
                    Atom(connection, "_NET_SUPPORTING_WM_CHECK"))
      .has_value();
}

// Maps, un-minimises and raises `window`: through the window manager's
// activation when one runs (which also restores a minimised window), else
// by mapping it and putting it on top of its siblings.
void RaiseWindow(xcb_connection_t* connection,
                 xcb_window_t root,
                 xcb_window_t window,
                 const xcb_get_window_attributes_reply_t& attributes) {
  if (attributes.map_state == XCB_MAP_STATE_UNMAPPED) {
    // A withdrawn window is mapped again; a minimised one is left to the
    // activation, which restores it in place.
    const std::optional<uint32_t> state =
        FirstValue(connection, window, Atom(connection, "WM_STATE"));
    if (!state || *state != kIconicState)
      xcb_map_window(connection, window);
  }
  if (WindowManagerRuns(connection, root)) {
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = kSourcePager;
    message.data.data32[1] = XCB_CURRENT_TIME;
    message.data.data32[2] = XCB_WINDOW_NONE;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
  } else {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE,
                         &above);
  }
  xcb_flush(connection);
}

// The shared window's id, or none when the source cannot be one.
xcb_window_t SharedWindow(int64_t source) {
  if (!QX11Info::isPlatformX11() || source <= 0 || source > UINT32_MAX)
    return XCB_WINDOW_NONE;
  return static_cast<xcb_window_t>(source);
}

// The window's rectangle on the root window in device pixels (an X
// rectangle's width and height are the pixels it covers); empty when the
// window is gone.
QRect WindowRect(xcb_connection_t* connection, xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, window), nullptr));
  if (!geometry)
    return QRect();
  Reply<xcb_translate_coordinates_reply_t> origin(
      xcb_translate_coordinates_reply(
          connection,
          xcb_translate_coordinates(connection, window, geometry->root, 0, 0),
          nullptr));
  if (!origin || !origin->same_screen)
    return QRect();
  return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

// The shared window brought up, and its rectangle; empty when it is gone.
QRect RaiseSharedWindow(int64_t source) {
  const xcb_window_t window = SharedWindow(source);
  if (window == XCB_WINDOW_NONE)
    return QRect();
  return RaiseShareWindowOn(QX11Info::connection(), window);
}

// Qt's coordinates of a rectangle in device pixels.
QRect ToLogical(const QRect& device) {
  const qreal ratio = qApp->devicePixelRatio();
  if (ratio == 1.0)
    return device;
  return QRect(qRound(device.x() / ratio), qRound(device.y() / ratio),
               qRound(device.width() / ratio), qRound(device.height() / ratio));
}

bool SharesWholeScreen() {
  SSProvider* provider = EngineSSProvider();
  return provider && provider->IsShareScreen();
}

}  // namespace

QRect RaiseShareWindowOn(xcb_connection_t* connection, uint32_t window) {
  if (xcb_connection_has_error(connection))
    return QRect();
  Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(
          connection, xcb_get_window_attributes(connection, window), nullptr));
  Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, window), nullptr));
  if (!attributes || !geometry)
    return QRect();
  RaiseWindow(connection, geometry->root, window, *attributes);
  return WindowRect(connection, window);
}

QRect ShareWindowRectOn(xcb_connection_t* connection, uint32_t window) {
  if (xcb_connection_has_error(connection))
    return QRect();
  return WindowRect(connection, window);
}

QRect RaiseShareTarget() {
  const int64_t source = DataCenter()->screen_share_source();
  if (SharesWholeScreen()) {
    QScreen* screen = FindScreenByIndex(static_cast<int>(source));
    return screen ? screen->geometry() : QRect();
  }
  return ToLogical(RaiseSharedWindow(source));
}

QRect ShareTargetRect() {
  const int64_t source = DataCenter()->screen_share_source();
  if (SharesWholeScreen()) {
    QScreen* screen = FindScreenByIndex(static_cast<int>(source));
    return screen ? screen->geometry() : QRect();
  }
  const xcb_window_t window = SharedWindow(source);
  if (window == XCB_WINDOW_NONE)
    return QRect();
  return ToLogical(ShareWindowRectOn(QX11Info::connection(), window));
}

QPixmap GrabShareTargetPixmap() {
  const int64_t source = DataCenter()->screen_share_source();
  if (SharesWholeScreen()) {
    QScreen* screen = FindScreenByIndex(static_cast<int>(source));
    if (!screen)
      return QPixmap();
    const QRect area = screen->geometry();
    return screen->grabWindow(0, area.x(), area.y(), area.width(),
                              area.height());
  }
  const QRect area = ToLogical(RaiseSharedWindow(source));
  QScreen* desktop = QGuiApplication::primaryScreen();
  if (area.isEmpty() || !desktop)
    return QPixmap();
  return desktop->grabWindow(0, area.x(), area.y(), area.width(),
                             area.height());
}

ShareTargetWatch::ShareTargetWatch(std::function<void()> changed)
    : changed_(std::move(changed)) {
  if (SharesWholeScreen())
    return;
  window_ = SharedWindow(DataCenter()->screen_share_source());
  if (window_ == XCB_WINDOW_NONE)
    return;
  // Events of another client's window reach a client only when it asks;
  // the mask is this client's own, the owner's stays as it was.
  xcb_connection_t* connection = QX11Info::connection();
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, window_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection);
  qApp->installNativeEventFilter(this);
}

ShareTargetWatch::~ShareTargetWatch() {
  if (window_ == XCB_WINDOW_NONE)
    return;
  qApp->removeNativeEventFilter(this);
  xcb_connection_t* connection = QX11Info::connection();
  const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
  xcb_change_window_attributes(connection, window_, XCB_CW_EVENT_MASK, &none);
  xcb_flush(connection);
}

bool ShareTargetWatch::nativeEventFilter(const QByteArray& type,
                                         void* message,
                                         long* /*result*/) {
  if (type != "xcb_generic_event_t")
    return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  xcb_window_t window = XCB_WINDOW_NONE;
  switch (event->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
      window =
          reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window;
      break;
    case XCB_MAP_NOTIFY:
      window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
      break;
    case XCB_REPARENT_NOTIFY:
      window =
          reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
      break;
    default:
      return false;
  }
  if (window == window_ && changed_)
    changed_();
  // Qt may want these too.
  return false;
}

}  // namespace conf
