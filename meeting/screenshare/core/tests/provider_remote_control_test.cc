// Remote control through the provider on a private Xvfb: records go through
// InjectInputEvent and XTest, and a second X client checks what reached the
// server: the pointer's position, and the button and key events on a
// window of its own that covers the screen and holds the focus.
#include <X11/keysym.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "core/vv/desktop_capturer/desktop_capture_impl.h"
#include "gtest/gtest.h"
#include "input/tests/support/x_held_input.h"
#include "meeting/screenshare/core/provider_interface.h"
#include "meeting/screenshare/core/remote_input.h"
#include "meeting/screenshare/core/tests/support/remote_input_records.h"

namespace ss {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

class NullClient final : public ProviderInterface::Client {
 public:
  void OnDesktopFrameEncoded(std::unique_ptr<DesktopFrame>, bool) override {}
  bool OnVideoFrameEncoded(scoped_refptr<base::WrappedMemory>, bool) override {
    return true;
  }
};

// The X client that watches: one window over the whole screen.
class Watcher {
 public:
  explicit Watcher(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {
    if (xcb_connection_has_error(connection_))
      return;
    xcb_screen_t* screen =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    root_ = screen->root;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {
        1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
               XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0,
                      kScreenWidth, kScreenHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(connection_, window_);
    xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window_,
                        XCB_CURRENT_TIME);
    symbols_ = xcb_key_symbols_alloc(connection_);
    Take();
  }
  ~Watcher() {
    if (symbols_)
      xcb_key_symbols_free(symbols_);
    xcb_disconnect(connection_);
  }

  bool ok() const { return symbols_ != nullptr; }

  xcb_keycode_t Keycode(uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t first = codes ? codes[0] : 0;
    free(codes);
    return first;
  }

  // Where the pointer is on the screen.
  std::pair<int, int> Pointer() {
    xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(
        connection_, xcb_query_pointer(connection_, root_), nullptr);
    std::pair<int, int> at{-1, -1};
    if (reply)
      at = {reply->root_x, reply->root_y};
    free(reply);
    return at;
  }

  // The window's button and key events since the last call, as
  // "press 1 at 160 120" or "key+ 38": a round trip first, so that every
  // event the server made before it has arrived.
  std::vector<std::string> Take() {
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
    std::vector<std::string> events;
    while (xcb_generic_event_t* event =
               xcb_poll_for_queued_event(connection_)) {
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
        const auto* button = reinterpret_cast<xcb_button_press_event_t*>(event);
        if (button->event == window_) {
          events.push_back(
              std::string(type == XCB_BUTTON_PRESS ? "press " : "release ") +
              std::to_string(button->detail) + " at " +
              std::to_string(button->event_x) + " " +
              std::to_string(button->event_y));
        }
      } else if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
        const auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event == window_) {
          events.push_back((type == XCB_KEY_PRESS ? "key+ " : "key- ") +
                           std::to_string(key->detail));
        }
      }
      free(event);
    }
    return events;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_window_t window_ = 0;
  xcb_key_symbols_t* symbols_ = nullptr;
};

std::vector<uint8_t> Mouse(uint16_t code, int16_t data = 0) {
  return test::MouseRecord(code, kScreenWidth / 2, kScreenHeight / 2, data);
}

class ProviderRemoteControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen_.ok()) << "Xvfb did not start";
    watcher_ = std::make_unique<Watcher>(screen_.display());
    ASSERT_TRUE(watcher_->ok());
    device_ =
        vv::CreateDesktopScreenCapture(nullptr, jrtc::DesktopCaptureOptions());
    provider_ = CreateProvider(device_.get());
    // JPEG mode: the device hands its images to the provider's callback.
    provider_->SetVideoMode(0);
  }

  void TearDown() override {
    provider_.reset();
    device_.reset();
    base::RunLoop().RunUntilIdle();
  }

  int Inject(const std::vector<uint8_t>& record) {
    return provider_->InjectInputEvent(record.data(),
                                       static_cast<int>(record.size()));
  }

  jrtc::testing::XvfbDisplay screen_{kScreenWidth, kScreenHeight};
  // The device's notices come back to the thread that made it.
  base::MessageLoop loop_;
  std::unique_ptr<Watcher> watcher_;
  std::unique_ptr<vv::DesktopCaptureInterface> device_;
  std::unique_ptr<ProviderInterface> provider_;
  NullClient client_;
};

TEST_F(ProviderRemoteControlTest, MouseAndKeysReachTheDisplay) {
  ASSERT_TRUE(provider_->SetClient(&client_, false));
  // The server starts the pointer in the middle: away first, then back.
  ASSERT_EQ(Inject(test::MouseRecord(101, 10, 20)), 0);
  EXPECT_EQ(watcher_->Pointer(), std::make_pair(10, 20));
  ASSERT_EQ(Inject(Mouse(101)), 0);
  EXPECT_EQ(watcher_->Pointer(),
            std::make_pair(kScreenWidth / 2, kScreenHeight / 2));

  const std::string a = std::to_string(watcher_->Keycode(XK_a));
  using Events = std::vector<std::string>;
  struct Case {
    std::vector<uint8_t> record;
    Events events;
  } kCases[] = {
      {Mouse(102), {"press 1 at 160 120"}},
      {Mouse(103), {"release 1 at 160 120"}},
      {Mouse(104),
       {"press 1 at 160 120", "release 1 at 160 120", "press 1 at 160 120",
        "release 1 at 160 120"}},
      {Mouse(105), {"press 3 at 160 120"}},
      {Mouse(106), {"release 3 at 160 120"}},
      {Mouse(100, 120), {"press 4 at 160 120", "release 4 at 160 120"}},
      {Mouse(100, -120), {"press 5 at 160 120", "release 5 at 160 120"}},
      {test::KeyRecord(130, 0x41), {"key+ " + a}},
      {test::KeyRecord(131, 0x41), {"key- " + a}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::PrintToString(c.events));
    EXPECT_EQ(Inject(c.record), 0);
    EXPECT_EQ(watcher_->Take(), c.events);
  }

  // Beyond the screen: clamped to its last pixel.
  ASSERT_EQ(Inject(test::MouseRecord(101, 5000, 5000)), 0);
  EXPECT_EQ(watcher_->Pointer(),
            std::make_pair(kScreenWidth - 1, kScreenHeight - 1));
}

TEST_F(ProviderRemoteControlTest, RefusedRecordsPlayNothing) {
  // Stopped: refused.
  EXPECT_EQ(Inject(Mouse(102)), -1);
  ASSERT_TRUE(provider_->SetClient(&client_, false));
  std::vector<uint8_t> short_record = Mouse(102);
  short_record.pop_back();
  EXPECT_EQ(Inject(short_record), -1);
  EXPECT_EQ(provider_->InjectInputEvent(Mouse(102).data(), -1), -1);
  EXPECT_TRUE(watcher_->Take().empty());
  EXPECT_TRUE(provider_->SetClient(nullptr, false));
  EXPECT_EQ(Inject(test::KeyRecord(130, 0x41)), -1);
  EXPECT_TRUE(watcher_->Take().empty());
}

TEST_F(ProviderRemoteControlTest, AWindowCaptureTakesNoInput) {
  std::unique_ptr<vv::DesktopCaptureInterface> window =
      vv::CreateDesktopWindowCapture(nullptr, jrtc::DesktopCaptureOptions());
  std::unique_ptr<ProviderInterface> provider = CreateProvider(window.get());
  ASSERT_TRUE(provider->SetClient(&client_, false));
  const std::vector<uint8_t> record = Mouse(102);
  EXPECT_EQ(provider->InjectInputEvent(record.data(),
                                       static_cast<int>(record.size())),
            -1);
  EXPECT_TRUE(watcher_->Take().empty());
  EXPECT_TRUE(provider->SetClient(nullptr, false));
}

TEST_F(ProviderRemoteControlTest, NothingPressedStaysHeld) {
  input_test::XHeldInput held(screen_.display());
  ASSERT_TRUE(held.ok());
  const std::vector<std::vector<uint8_t>> kPresses = {
      test::KeyRecord(130, 0x10),  // Shift
      test::KeyRecord(130, 0x11),  // Ctrl
      test::KeyRecord(130, 0x12),  // Alt
      test::KeyRecord(130, 0x41),  // A
      Mouse(102),                  // left
      Mouse(105),                  // right
  };
  // Released on request, and by the share's stop.
  for (bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "released");
    ASSERT_TRUE(provider_->SetClient(&client_, false));
    for (const std::vector<uint8_t>& press : kPresses)
      ASSERT_EQ(Inject(press), 0);
    ASSERT_EQ(held.Keys().size(), 4u);
    ASSERT_EQ(held.Buttons(), (std::vector<int>{1, 3}));
    if (stop) {
      EXPECT_TRUE(provider_->SetClient(nullptr, false));
    } else {
      provider_->ReleaseRemoteInput();
    }
    EXPECT_EQ(held.Keys(), std::vector<int>());
    EXPECT_EQ(held.Buttons(), std::vector<int>());
    if (!stop) {
      EXPECT_TRUE(provider_->SetClient(nullptr, false));
    }
  }
  // A key the local user holds is not released by a record.
  ASSERT_TRUE(provider_->SetClient(&client_, false));
  watcher_->Take();
  EXPECT_EQ(Inject(test::KeyRecord(131, 0x41)), 0);
  EXPECT_TRUE(watcher_->Take().empty());
  EXPECT_TRUE(provider_->SetClient(nullptr, false));
}

}  // namespace
}  // namespace ss
