#include "tests/screen/process_windows.h"

#include <cstdlib>
#include <cstring>

namespace screen {

namespace {

std::vector<xcb_window_t> Children(xcb_connection_t* connection,
                                   xcb_window_t window) {
  std::vector<xcb_window_t> children;
  xcb_query_tree_reply_t* reply = xcb_query_tree_reply(
      connection, xcb_query_tree(connection, window), nullptr);
  if (!reply)
    return children;
  const xcb_window_t* list = xcb_query_tree_children(reply);
  children.assign(list, list + xcb_query_tree_children_length(reply));
  free(reply);
  return children;
}

bool IsViewable(xcb_connection_t* connection, xcb_window_t window) {
  xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
      connection, xcb_get_window_attributes(connection, window), nullptr);
  const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
  free(reply);
  return viewable;
}

}  // namespace

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)),
                      name),
      nullptr);
  const xcb_atom_t atom =
      reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

std::vector<uint32_t> CardinalProperty(xcb_connection_t* connection,
                                       xcb_window_t window,
                                       xcb_atom_t property) {
  std::vector<uint32_t> values;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, window, property,
                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
                             nullptr);
  if (reply && reply->format == 32) {
    const auto* data =
        static_cast<const uint32_t*>(xcb_get_property_value(reply));
    values.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  free(reply);
  return values;
}

std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window) {
  for (xcb_atom_t property :
       {InternAtom(connection, "_NET_WM_NAME"), xcb_atom_t{XCB_ATOM_WM_NAME}}) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property,
                         XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    std::string title;
    if (reply && reply->format == 8) {
      title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
    }
    free(reply);
    if (!title.empty())
      return title;
  }
  return std::string();
}

std::vector<xcb_window_t> WindowsOfProcess(xcb_connection_t* connection,
                                           int pid,
                                           bool mapped_only) {
  const xcb_window_t root =
      xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const xcb_atom_t wm_pid = InternAtom(connection, "_NET_WM_PID");
  std::vector<xcb_window_t> candidates;
  for (xcb_window_t top : Children(connection, root)) {
    candidates.push_back(top);
    for (xcb_window_t inner : Children(connection, top))
      candidates.push_back(inner);
  }
  std::vector<xcb_window_t> windows;
  for (xcb_window_t window : candidates) {
    const std::vector<uint32_t> owner =
        CardinalProperty(connection, window, wm_pid);
    if (owner.empty() || owner[0] != static_cast<uint32_t>(pid))
      continue;
    if (mapped_only && !IsViewable(connection, window))
      continue;
    windows.push_back(window);
  }
  return windows;
}

}  // namespace screen
