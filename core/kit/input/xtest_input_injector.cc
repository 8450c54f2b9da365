#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

#include "base/logging.h"
#include "input/input_injector.h"

namespace {

class XTestInputInjector final : public InputInjector {
 public:
  XTestInputInjector() = default;
  XTestInputInjector(const XTestInputInjector&) = delete;
  XTestInputInjector& operator=(const XTestInputInjector&) = delete;
  ~XTestInputInjector() override {
    if (symbols_)
      xcb_key_symbols_free(symbols_);
    if (connection_)
      xcb_disconnect(connection_);
  }

  bool IsAvailable() override { return Connect(); }

  Size DesktopSize() override {
    if (!Connect())
      return Size();
    return Size{screen_->width_in_pixels, screen_->height_in_pixels};
  }

  void MoveTo(int x, int y) override {
    if (!Connect())
      return;
    Fake(XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(x),
         static_cast<int16_t>(y));
  }

  void Button(int button, bool press) override {
    if (!Connect())
      return;
    Fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
         static_cast<uint8_t>(button), 0, 0);
  }

  bool Key(uint32_t keysym, bool press) override {
    if (!Connect() || keysym == 0)
      return false;
    // The mapping may have changed since the last key.
    xcb_key_symbols_free(symbols_);
    symbols_ = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    if (!codes)
      return false;
    const xcb_keycode_t code = codes[0];
    free(codes);
    if (code == XCB_NO_SYMBOL)
      return false;
    Fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, 0, 0);
    return true;
  }

 private:
  // Connects once; a failure is final and said once.
  bool Connect() {
    if (tried_)
      return screen_ != nullptr;
    tried_ = true;
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_)) {
      LOG(WARNING) << "Remote control: no X display; input is refused";
      return false;
    }
    const xcb_query_extension_reply_t* xtest =
        xcb_get_extension_data(connection_, &xcb_test_id);
    if (!xtest || !xtest->present) {
      LOG(WARNING) << "Remote control: the X server has no XTest extension; "
                      "input is refused";
      return false;
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    symbols_ = xcb_key_symbols_alloc(connection_);
    return screen_ != nullptr;
  }

  // Sends one fake event and waits until the server has handled it.
  void Fake(uint8_t type, uint8_t detail, int16_t x, int16_t y) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? screen_->root : XCB_NONE, x,
                        y, 0);
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
  }

  bool tried_ = false;
  xcb_connection_t* connection_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_key_symbols_t* symbols_ = nullptr;
};

}  // namespace

std::unique_ptr<InputInjector> CreateXTestInputInjector() {
  return std::make_unique<XTestInputInjector>();
}
