#include "input/tests/support/x_held_input.h"

#include <xcb/xcb_keysyms.h>

#include <cstdlib>

namespace input_test {

XHeldInput::XHeldInput(const std::string& display)
    : connection_(xcb_connect(display.c_str(), nullptr)) {
  if (!xcb_connection_has_error(connection_))
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

XHeldInput::~XHeldInput() {
  xcb_disconnect(connection_);
}

bool XHeldInput::ok() const {
  return root_ != 0;
}

std::vector<int> XHeldInput::Keys() {
  std::vector<int> keys;
  xcb_query_keymap_reply_t* reply = xcb_query_keymap_reply(
      connection_, xcb_query_keymap(connection_), nullptr);
  if (!reply)
    return {-1};
  for (int code = 0; code < 256; ++code) {
    if (reply->keys[code / 8] & (1 << (code % 8)))
      keys.push_back(code);
  }
  free(reply);
  return keys;
}

std::vector<int> XHeldInput::Buttons() {
  xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
      connection_, xcb_query_pointer(connection_, root_), nullptr);
  if (!reply)
    return {-1};
  std::vector<int> buttons;
  for (int button = 1; button <= 5; ++button) {
    if (reply->mask & (XCB_BUTTON_MASK_1 << (button - 1)))
      buttons.push_back(button);
  }
  free(reply);
  return buttons;
}

int XHeldInput::Keycode(uint32_t keysym) {
  xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
  xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
  const int first = codes ? codes[0] : 0;
  free(codes);
  xcb_key_symbols_free(symbols);
  return first;
}

}  // namespace input_test
