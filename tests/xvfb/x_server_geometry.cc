#include "tests/xvfb/x_server_geometry.h"

#include <stdlib.h>
#include <xcb/xcb.h>

#include <QWindow>

namespace conf {

QRect XServerGeometry(const QWindow* window) {
  QRect placed;
  if (!window || !window->handle())
    return placed;
  // A connection of its own: Qt's answers its own events on the UI thread.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return placed;
  }
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
      connection, xcb_get_geometry(connection, id), nullptr);
  xcb_translate_coordinates_reply_t* origin = nullptr;
  if (geometry) {
    origin = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, id, geometry->root, 0, 0),
        nullptr);
  }
  if (geometry && origin) {
    placed =
        QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
  }
  free(origin);
  free(geometry);
  xcb_disconnect(connection);
  return placed;
}

}  // namespace conf
