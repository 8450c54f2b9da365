#include "hotkey/qhotkey.h"

#include <X11/keysym.h>
#include <stdlib.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"

// Each test has an application of its own, so that the hot keys' X
// connection, which goes with the application, is made anew; Qt's offscreen
// platform keeps some objects of every application it served for the life
// of the process, which is not this code's memory.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libqoffscreen.so\n";
}

namespace {

// Another X client on the test display: it presses keys through XTest and
// grabs chords as a competing program would.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    symbols_ = xcb_key_symbols_alloc(connection_);
  }
  ~OtherClient() {
    xcb_key_symbols_free(symbols_);
    xcb_disconnect(connection_);
  }
  bool ok() const { return !xcb_connection_has_error(connection_); }

  xcb_keycode_t Keycode(uint32_t keysym) {
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols_, keysym);
    const xcb_keycode_t first = codes ? codes[0] : 0;
    free(codes);
    return first;
  }
  // Presses the modifiers in order, taps the key, releases the modifiers.
  void Tap(const std::vector<uint32_t>& modifiers, uint32_t key) {
    for (uint32_t m : modifiers)
      Fake(XCB_KEY_PRESS, Keycode(m));
    Fake(XCB_KEY_PRESS, Keycode(key));
    Fake(XCB_KEY_RELEASE, Keycode(key));
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
      Fake(XCB_KEY_RELEASE, Keycode(*it));
    Sync();
  }
  // Whether this client got the grab of the chord (without lock keys).
  bool Grab(uint16_t modifiers, uint32_t key) {
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_grab_key_checked(connection_, 1, root_, modifiers, Keycode(key),
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    free(error);
    return error == nullptr;
  }
  void Ungrab(uint16_t modifiers, uint32_t key) {
    xcb_ungrab_key(connection_, Keycode(key), root_, modifiers);
    Sync();
  }

 private:
  void Fake(uint8_t type, xcb_keycode_t code) {
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
  }
  // A round trip: the server has handled everything sent before it.
  void Sync() {
    free(xcb_get_input_focus_reply(connection_,
                                   xcb_get_input_focus(connection_), nullptr));
  }

  xcb_connection_t* connection_;
  xcb_window_t root_ = 0;
  xcb_key_symbols_t* symbols_ = nullptr;
};

constexpr uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

class QHotkeyTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new jrtc::testing::XvfbDisplay(640, 480);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(display_->ok());
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    other_ = std::make_unique<OtherClient>();
    ASSERT_TRUE(other_->ok());
  }
  void TearDown() override {
    other_.reset();
    app_.reset();
  }

  static jrtc::testing::XvfbDisplay* display_;
  int argc_ = 1;
  char name_[8] = "hotkey";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  std::unique_ptr<OtherClient> other_;
};

jrtc::testing::XvfbDisplay* QHotkeyTest::display_ = nullptr;

TEST_F(QHotkeyTest, ItsChordActivatesItOnceAndOtherChordsDoNot) {
  struct Case {
    const char* shortcut;
    std::vector<uint32_t> modifiers;
    uint32_t key;
    std::vector<std::vector<uint32_t>> other_modifiers;  // tapped first
    std::vector<uint32_t> other_keys;
    bool caps_lock;
  } kCases[] = {
      {"Ctrl+Alt+K",
       {XK_Control_L, XK_Alt_L},
       XK_k,
       {{XK_Control_L, XK_Alt_L}, {XK_Control_L}},
       {XK_j, XK_k},
       false},
      {"Shift+F5",
       {XK_Shift_L},
       XK_F5,
       {{}, {XK_Control_L}},
       {XK_F5, XK_F5},
       false},
      // Caps Lock on does not change the chord.
      {"Ctrl+Alt+K", {XK_Control_L, XK_Alt_L}, XK_k, {}, {}, true},
      {"Meta+Home", {XK_Super_L}, XK_Home, {{XK_Super_L}}, {XK_End}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shortcut);
    QHotkey hotkey(QKeySequence(c.shortcut), true);
    ASSERT_TRUE(hotkey.isRegistered());
    QSignalSpy spy(&hotkey, &QHotkey::activated);
    if (c.caps_lock)
      other_->Tap({}, XK_Caps_Lock);
    for (size_t i = 0; i < c.other_keys.size(); ++i)
      other_->Tap(c.other_modifiers[i], c.other_keys[i]);
    other_->Tap(c.modifiers, c.key);
    // Events come in order: a wrong chord would have been read first.
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(spy.count(), 1);
    if (c.caps_lock)
      other_->Tap({}, XK_Caps_Lock);
  }
}

TEST_F(QHotkeyTest, AChordAnotherClientHoldsIsNotRegistered) {
  ASSERT_TRUE(other_->Grab(kCtrlAlt, XK_g));
  QHotkey hotkey;
  EXPECT_FALSE(hotkey.setShortcut(QKeySequence("Ctrl+Alt+G"), true));
  EXPECT_FALSE(hotkey.isRegistered());
  // Nothing of the failed attempt is left: the other client keeps its grab
  // and this one can take the chord once it is free.
  EXPECT_FALSE(hotkey.setRegistered(true));
  other_->Ungrab(kCtrlAlt, XK_g);
  EXPECT_TRUE(hotkey.setRegistered(true));
  EXPECT_TRUE(hotkey.isRegistered());
  EXPECT_FALSE(other_->Grab(kCtrlAlt, XK_g));
}

TEST_F(QHotkeyTest, ReleasingAChordFreesItForOthers) {
  struct Case {
    const char* name;
    void (*release)(std::unique_ptr<QHotkey>& hotkey);
  } kCases[] = {
      {"deleted", [](std::unique_ptr<QHotkey>& h) { h.reset(); }},
      {"unregistered",
       [](std::unique_ptr<QHotkey>& h) {
         EXPECT_TRUE(h->setRegistered(false));
       }},
      {"given another chord",
       [](std::unique_ptr<QHotkey>& h) {
         EXPECT_TRUE(h->setShortcut(QKeySequence("Ctrl+Alt+J"), true));
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto hotkey = std::make_unique<QHotkey>(QKeySequence("Ctrl+Alt+H"), true);
    ASSERT_TRUE(hotkey->isRegistered());
    EXPECT_FALSE(other_->Grab(kCtrlAlt, XK_h));
    c.release(hotkey);
    EXPECT_TRUE(other_->Grab(kCtrlAlt, XK_h));
    other_->Ungrab(kCtrlAlt, XK_h);
  }
}

TEST_F(QHotkeyTest, ChordsThatCannotBeGrabbedAreNotRegistered) {
  QHotkey first(QKeySequence("Ctrl+Alt+L"), true);
  ASSERT_TRUE(first.isRegistered());
  struct Case {
    QKeySequence shortcut;
  } kCases[] = {
      {QKeySequence("Ctrl+Alt+L")},  // already held by this program
      {QKeySequence()},
      {QKeySequence(
          static_cast<int>(Qt::CTRL) |
          static_cast<int>(Qt::Key_Launch0))},  // no key on the keyboard
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shortcut.toString().toStdString());
    QHotkey hotkey;
    EXPECT_FALSE(hotkey.setShortcut(c.shortcut, true));
    EXPECT_FALSE(hotkey.isRegistered());
  }
  EXPECT_TRUE(first.isRegistered());
}

TEST_F(QHotkeyTest, WithoutAnXDisplayNothingRegisters) {
  const std::string display = getenv("DISPLAY");
  unsetenv("DISPLAY");
  QHotkey hotkey;
  EXPECT_FALSE(hotkey.setShortcut(QKeySequence("Ctrl+Alt+M"), true));
  EXPECT_FALSE(hotkey.isRegistered());
  setenv("DISPLAY", display.c_str(), 1);
}

}  // namespace
