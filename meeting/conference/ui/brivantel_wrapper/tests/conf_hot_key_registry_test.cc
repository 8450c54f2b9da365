/*
 * Checks the registry's bookkeeping and its conflict probe against a real X server. The fixture
 * brings up one virtual display for the suite, and a second xcb connection plays the other program
 * that competes for chords there. Whether a chord is held is judged from that second connection,
 * because the server refuses it a grab the registry already has.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"

#include <stdlib.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "core/jrtc/render/tests/support/lsan_suppressions.h"
#include "gtest/gtest.h"
#include "hotkey/qhotkey.h"

namespace conf {
namespace {

// Another program on the display, holding a chord of its own.
class ChordHolder {
 public:
  // A null display name makes xcb read the DISPLAY variable, so the fixture's display has to be up
  // before a holder is built.
  ChordHolder() : connection_(xcb_connect(nullptr, nullptr)) {}
  ~ChordHolder() { xcb_disconnect(connection_); }
  // Tries to grab the chord on the root window and returns whether the server accepted it; the
  // tests read false as "somebody else holds it". A grab that succeeds lasts until the destructor
  // closes the connection.
  bool Grab(uint16_t modifiers, xcb_keysym_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    const xcb_keycode_t code = codes ? codes[0] : 0;
    free(codes);
    xcb_key_symbols_free(symbols);
    const xcb_window_t root =
        xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    // The checked request together with xcb_request_check waits for the server's verdict, so the
    // grab is settled before the test takes its next step.
    xcb_generic_error_t* error = xcb_request_check(
        connection_,
        xcb_grab_key_checked(connection_, 1, root, modifiers, code,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    free(error);
    return error == nullptr;
  }

 private:
  xcb_connection_t* connection_;
};

class ConfHotKeyRegistryTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt's offscreen platform keeps objects for the life of the process.
    jrtc::testing::KeepLeakSuppressions();
    display_ = new jrtc::testing::XvfbDisplay(320, 240);
    // Has to come before the QApplication is created, because Qt chooses its platform plugin
    // there.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they are static and
    // outlast this function.
    static int argc = 1;
    static char name[] = "hot_key_registry";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
      new QApplication(argc, argv);
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(display_->ok()); }

  static jrtc::testing::XvfbDisplay* display_;
};

jrtc::testing::XvfbDisplay* ConfHotKeyRegistryTest::display_ = nullptr;

TEST_F(ConfHotKeyRegistryTest, ObjectsCarryTheirActionAndReplaceEarlierOnes) {
  ConfHotKeyRegistry registry;
  QWidget window;
  // A QPointer turns null when its object is deleted, which shows the replacement without touching
  // the dead object.
  QPointer<QHotkey> first = registry.CreateHotKey(3);
  QHotkey* second = registry.CreateHotKey(3);
  EXPECT_TRUE(first.isNull()) << "the replaced hot key is deleted";
  EXPECT_EQ(registry.GetHotKey(3), second);
  EXPECT_EQ(second->property(kHotKeyTypeProperty).toInt(), 3);
  EXPECT_EQ(registry.GetHotKey(4), nullptr);

  QShortcut* shortcut = registry.CreateShortcut(5, &window);
  EXPECT_EQ(shortcut->property(kHotKeyTypeProperty).toInt(), 5);
  EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut);
  EXPECT_EQ(registry.GetShortcut(5), shortcut);

  registry.RemoveHotKey(3);
  // The second removal finds nothing under 3 and has to be harmless.
  registry.RemoveHotKey(3);
  EXPECT_EQ(registry.GetHotKey(3), nullptr);
  registry.RemoveShortcut(5);
  EXPECT_EQ(registry.GetShortcut(5), nullptr);
  EXPECT_TRUE(window.findChildren<QShortcut*>().isEmpty());

  // A shortcut that goes with its widget leaves the registry.
  auto other = std::make_unique<QWidget>();
  registry.CreateShortcut(6, other.get());
  other.reset();
  EXPECT_EQ(registry.GetShortcut(6), nullptr);
}

TEST_F(ConfHotKeyRegistryTest, ConflictsWithOtherActionsAndOtherPrograms) {
  ConfHotKeyRegistry registry;
  QWidget window;
  QHotkey* hot_key = registry.CreateHotKey(1);
  ASSERT_TRUE(hot_key->setShortcut(QKeySequence("Ctrl+Alt+S"), true));
  registry.CreateShortcut(2, &window)->setKey(QKeySequence("Ctrl+Shift+P"));
  ChordHolder other_program;
  // XCB_MOD_MASK_1 is the modifier that Alt normally sits on, so this is the Ctrl+Alt+Q of the
  // table below.
  ASSERT_TRUE(other_program.Grab(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 'q'));

  struct Case {
    int32_t id;
    const char* sequence;
    bool conflict;
  } kCases[] = {
      {1, "Ctrl+Alt+S", false},  // the same action keeps its key
      {7, "Ctrl+Alt+S", true},   // another action's hot key
      {2, "Ctrl+Shift+P", false},
      {7, "Ctrl+Shift+P", true},  // another action's shortcut
      {7, "Ctrl+Alt+Q", true},    // another program holds it
      {7, "Ctrl+Alt+W", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sequence);
    EXPECT_EQ(registry.FindHotKeyConflict(c.id, QKeySequence(c.sequence)),
              c.conflict);
  }
  // The test left no grab behind.
  EXPECT_TRUE(other_program.Grab(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 'w'));
  // Probing Ctrl+Alt+S, for its own action and for action 7, must not cost the live hot key its
  // registration.
  EXPECT_TRUE(hot_key->isRegistered());
}

TEST_F(ConfHotKeyRegistryTest, RemovingAHotKeyReleasesItsChord) {
  ConfHotKeyRegistry registry;
  ASSERT_TRUE(
      registry.CreateHotKey(1)->setShortcut(QKeySequence("Ctrl+Alt+R"), true));
  ChordHolder other_program;
  // The same grab fails before RemoveHotKey and succeeds after it, which shows that the chord is
  // given back to the server and not merely forgotten by the registry.
  EXPECT_FALSE(other_program.Grab(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 'r'));
  registry.RemoveHotKey(1);
  EXPECT_TRUE(other_program.Grab(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, 'r'));
}

TEST_F(ConfHotKeyRegistryTest, AShortcutFiresInTheApplication) {
  ConfHotKeyRegistry registry;
  QWidget window;
  QShortcut* shortcut = registry.CreateShortcut(9, &window);
  shortcut->setKey(QKeySequence("Ctrl+K"));
  QSignalSpy spy(shortcut, &QShortcut::activated);
  // The shortcut's own window must be shown, as the main window is.
  window.show();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  // Application-wide: the key reaches it from another window too.
  QTest::keyClick(&other, Qt::Key_J, Qt::ControlModifier);
  QTest::keyClick(&other, Qt::Key_K, Qt::ControlModifier);
  // Ctrl+J went out first and must not count, so the single activation belongs to Ctrl+K.
  EXPECT_EQ(spy.count(), 1);
}

}  // namespace
}  // namespace conf
