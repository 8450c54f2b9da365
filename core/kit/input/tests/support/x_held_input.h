// Test helper: what an X server reports held down, read by a client of its
// own: the keys of the keyboard's key map and the buttons of the pointer's
// state.
#ifndef CORE_KIT_INPUT_TESTS_SUPPORT_X_HELD_INPUT_H_
#define CORE_KIT_INPUT_TESTS_SUPPORT_X_HELD_INPUT_H_

#include <xcb/xcb.h>

#include <string>
#include <vector>

namespace input_test {

class XHeldInput {
 public:
  // Connects to `display`.
  explicit XHeldInput(const std::string& display);
  XHeldInput(const XHeldInput&) = delete;
  XHeldInput& operator=(const XHeldInput&) = delete;
  ~XHeldInput();

  bool ok() const;
  // The key codes held down, ascending.
  std::vector<int> Keys();
  // The buttons (1 to 5) held down, ascending.
  std::vector<int> Buttons();
  // The key code that carries `keysym`; 0 for none.
  int Keycode(uint32_t keysym);

 private:
  xcb_connection_t* const connection_;
  xcb_window_t root_ = 0;
};

}  // namespace input_test

#endif  // CORE_KIT_INPUT_TESTS_SUPPORT_X_HELD_INPUT_H_
