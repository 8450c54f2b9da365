// The primary frame's bars on the offscreen platform with the program's
// engine in a loopback room: chair (this client, an ordinary participant)
// and bob (a test client, the room's administrator). The tool bar's
// controls and clocks, the control bar's speech, keynote and video buttons
// with the server's answers and bob's grants, the main menu's entries and
// dialogs, the title bar and the layout dialog, and the room's sign-in
// and voting prompts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_count_down_timer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_open_folder_tip_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_openers.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_network_signal_window.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_switch_server_window.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_bar_timings.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_layout_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_main_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_title_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_tool_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_object_button.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_live_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_record_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_select_record_user_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

using nlohmann::json;

// These masks are tested against the flags word the room keeps for an attendee. kSpeaking is bit
// 1, so its value is 2; bit 0 is written out as 1u where a test waits for a pending speech
// application. A wait for a set bit passes the mask twice, a wait for a cleared one passes 0 as
// the value.
constexpr uint32_t kSpeaking = 1u << 1;
constexpr uint32_t kKeynote = 1u << 20;
constexpr uint32_t kApplyingKeynote = 1u << 19;
// The room attributes of the server's triggers.
constexpr int32_t kLockKind = 0;
// A kind goes to SetRoomAttribute with 1 to switch the attribute on and 0 to switch it off. A test
// that switches on one of these three may leave it so, because BarsRoomTest::TearDown switches
// them off again. Other attributes have to be reset by the test that sets them.
constexpr int32_t kFreeSpeechKind = 1;
constexpr int32_t kSpeechProhibitedKind = 5;

// Deletes what was closed or given to deleteLater. Qt holds DeferredDelete events back until
// control returns to an event loop of the right level, so processEvents alone would leave the
// objects alive inside a test body. Sending them by type destroys them now, and the second call
// then runs whatever their destruction posted.
void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Both strings have to match one and the same prompt exactly. It looks at what shows now and does
// not consume the prompt, so a prompt left by an earlier step matches too; steps that expect a
// repeated or a single prompt call CloseNotices first.
bool PromptShown(const QString& title, const QString& text) {
  for (const ShownPrompt& prompt : ShownPrompts()) {
    if (prompt.title == title && prompt.text == text)
      return true;
  }
  return false;
}

// Pumps events until the prompt shows, for at most 10 seconds, and returns false when it did not
// come in time. A prompt that already shows satisfies the wait at once.
bool WaitPrompt(const QString& title, const QString& text) {
  return PumpUntil([&] { return PromptShown(title, text); },
                   base::TimeDelta::FromSeconds(10));
}

// Finds the first visible top-level widget of type T, or null. A hidden window does not count, so
// a dialog that was rejected but not yet deleted is no longer found. When two windows of one type
// may be open, this cannot tell; such a test counts the widgets itself.
template <typename T>
T* TopLevel() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<T*>(widget); found && found->isVisible())
      return found;
  }
  return nullptr;
}

// A room whose chair has `chair_role`; bob administers it.
class BarsRoom {
 public:
  // The roles go into the room's description before Start uses it. The two fixtures differ in
  // nothing but chair_role here: 0 for the ordinary participant and 1 for the restricted one.
  explicit BarsRoom(uint32_t chair_role) : room_(1) {
    room_.description().roles["chair"] = chair_role;
    room_.description().roles["bob"] = 2;
  }
  // The factories are installed once the room runs and before a test calls CreateMainframe, whose
  // result the fixture casts to ConfMainframe on the strength of them. On failure the error text
  // is filled and no factory is installed; the fixture's SetUp then reports that text for each
  // test.
  bool Start(std::string* error) {
    if (!room_.Start(error))
      return false;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    return true;
  }
  // Undoes Start in reverse order: the frames go first, then the video area and the frame factory.
  // The room itself is a member and so is destroyed after this body, which keeps the data center
  // and the engine alive while the frames are torn down.
  ~BarsRoom() {
    CloseFrames();
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
  }
  // Closes what frames there are, between tests and before the room goes. With no data center
  // there is nothing to close, so it may be called in any state.
  static void CloseFrames() {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      // The leaving flag spans the closes and the flush, so the frames' deferred destruction also
      // runs while it is set. It is cleared afterwards because the next test creates its frame in
      // the same data center.
      center->SetLeavingConference(true);
      for (int key : center->GetMainframeKeys()) {
        // The keys were collected before the first close, and closing one frame may take another
        // with it. Each key is therefore looked up again, and one without a frame is passed over.
        if (ConfMainframeHost* frame = center->FindMainframe(key))
          frame->window()->close();
      }
      FlushDeletes();
      center->SetLeavingConference(false);
    }
  }
  VideoAreaRoom* room() { return &room_; }

 private:
  VideoAreaRoom room_;
};

// The room is expensive to start and lives as long as the test suite, while the frame is created
// and closed for each test. The derived fixtures hold the room in static members and hand it over
// through the three virtual functions, which lets both share the frame handling and the helpers.
class BarsRoomTestBase : public testing::Test {
 protected:
  // The frame has to be created after the room has started, as its bars read the entered room.
  // Notices left on the screen are closed first, so that a test counting prompts or toasts starts
  // from none. A failed assertion here makes googletest skip the test body but still run TearDown.
  void SetUp() override {
    ASSERT_TRUE(started()) << error();
    CloseNotices();
    // Key 0 is the primary frame, the one with a title bar and a control bar. The cast to
    // ConfMainframe is valid because BarsRoom::Start installed the factory; a null result stays
    // null through it and stops the test at the next line.
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->show();
  }
  // The layout dialog is taken down before the frames. The false argument asks for an existing
  // instance without creating one, so in tests that opened none this deletes a null pointer, which
  // does nothing. Notices come last, since closing the frames may still run code that shows one.
  void TearDown() override {
    delete ConfLayoutDialog::GetInstance(nullptr, false);
    BarsRoom::CloseFrames();
    CloseNotices();
  }

  // Supplied by the derived fixture from its static members. SetUp checks started() before it
  // touches bars_room(), whose data center exists once the room has started.
  virtual bool started() const = 0;
  virtual const std::string& error() const = 0;
  virtual BarsRoom* bars_room() const = 0;

  VideoAreaRoom* room() const { return bars_room()->room(); }
  ConfDataCenter* center() const { return room()->center(); }
  ConfControlCenter* cc() const { return center()->control_center(); }
  testserver::TestServer* server() const { return room()->server(); }
  // The flags of chair as this client's data center lists them, which may run ahead of what bob's
  // client knows. An unlisted chair reads as 0, so a wait for cleared bits is also satisfied while
  // chair is not in the list.
  uint32_t OwnFlags() const {
    std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own ? own->Get().flags() : 0;
  }
  // Compares just the masked bits. With mask kKeynote | kApplyingKeynote and value 0 it waits
  // until both bits are gone; with kSpeaking as mask and value it waits until chair speaks,
  // whatever the other bits are.
  bool WaitOwnFlags(uint32_t mask, uint32_t value) const {
    return PumpUntil([&] { return (OwnFlags() & mask) == value; },
                     base::TimeDelta::FromSeconds(10));
  }
  // Runs one step on bob's client and returns its answer. A step without an answer fails the test
  // with the error text but does not stop it, and the caller gets a null json. The answer tells
  // that bob's client took the step, not that chair has heard of the result, so callers wait for
  // the effect separately.
  json Bob(const json& step) const {
    std::string error;
    std::optional<json> answer = room()->PeerStep("bob", step, &error);
    EXPECT_TRUE(answer) << error;
    return answer ? *answer : json();
  }
  // Waits until bob's client lists chair with `value` in the `mask` bits:
  // bob's client checks a withdrawal or a refusal against the flags it last
  // heard of, which may come after chair's own.
  bool WaitBobSeesChair(uint32_t mask, uint32_t value) const {
    // Asks bob's client again at each poll, since its list is filled by messages that arrive while
    // the events are pumped.
    return PumpUntil(
        [&] {
          const json state = Bob({{"op", "state"}, {"accounts", {"chair"}}});
          const json attendees = state.value("attendees", json::array());
          // An empty list means that bob does not list chair, which counts as not yet seen even
          // when the value waited for is 0. WaitOwnFlags differs here, as it reads an unlisted
          // chair as flags 0.
          return !attendees.empty() &&
                 (attendees[0].value("flags", 0u) & mask) == value;
        },
        base::TimeDelta::FromSeconds(10));
  }
  ConfMainframeToolBar* tool_bar() const { return frame_->tool_bar(); }
  ConfMainframeControlBar* control_bar() const { return frame_->control_bar(); }
  // Looks a button up by its id in the control bar's group, null for an unknown id. The tests use
  // the numbers directly: 1 speaks, 3 applies for the keynote role, 4 shares the video, 5 picks
  // the video device, 10 shares the screen, 11 records and 12 exits. ControlBarButtons pins each
  // id to its object name.
  QAbstractButton* Action(int id) const {
    return control_bar()->action_buttons()->button(id);
  }

  // Not owned by the fixture. SetUp stores a new frame for each test and CloseFrames closes it,
  // after which the pointer must not be used until the next SetUp.
  ConfMainframe* frame_ = nullptr;
};

// The fixture of the ordinary participant. Its tests share one room and one data center, so what a
// test changes in the room, the settings or the screen layout is seen by the next one unless it is
// put back.
class BarsRoomTest : public BarsRoomTestBase {
 protected:
  // Runs once for each test suite built on this fixture. BarsRecordTest inherits it, so that suite
  // starts a room of its own in the same static members after the earlier suite has deleted its
  // room.
  static void SetUpTestSuite() {
    // Shortened times that the floating-bar test counts on. The timings are set before a frame
    // exists. A hide takes at most about 80 + 300 = 380 ms once the pointer is noticed outside,
    // which is why that test rests the pointer for 400 ms before it concludes that the bars stay.
    SetBarTimingsForTesting(
        {.slide_ms = 300, .mouse_check_ms = 40, .hide_delay_ms = 80});
    room_ = new BarsRoom(0);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    // Deleting the room closes the remaining frames and uninstalls the factories through its
    // destructor. The pointer is cleared because the static member outlives the suite and may be
    // filled again by the next one.
    delete room_;
    room_ = nullptr;
  }
  // The room is put back while the frame still exists, and the base class closes the frame at the
  // end. Waiting here matters as much as sending: the next test's frame reads the room's state as
  // it is created, and a late change would reach it in the middle of its test.
  void TearDown() override {
    // Nobody speaks, holds the keynote role or a locked room between the
    // tests.
    if (OwnFlags() & kSpeaking)
      cc()->ApplySpeak(false);
    // One withdrawal covers both the granted role and a pending application, since the
    // administrator's refusal ends either.
    if (OwnFlags() & (kKeynote | kApplyingKeynote)) {
      std::string error;
      // Uses PeerStep directly instead of Bob, so that a missing answer during the clean-up is not
      // reported as a failure of the test that just ran.
      room()->PeerStep("bob",
                       {{"op", "authorize_keynote_speaker"},
                        {"account", "chair"},
                        {"grant", false}},
                       &error);
    }
    WaitOwnFlags(kSpeaking | kKeynote | kApplyingKeynote, 0);
    server()->SetRoomAttribute(kFreeSpeechKind, 0);
    server()->SetRoomAttribute(kSpeechProhibitedKind, 0);
    server()->SetRoomAttribute(kLockKind, 0);
    // The attributes were changed on the server and reach this client as messages. The wait ends
    // when the data center's own run state shows none of the three, which is what the bars of the
    // next frame go by.
    PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && !state->IsLocked() && !state->IsFreeSpeech() &&
             !state->IsSpeechDisabled();
    });
    BarsRoomTestBase::TearDown();
  }
  bool started() const override { return started_; }
  const std::string& error() const override { return error_; }
  BarsRoom* bars_room() const override { return room_; }

  static BarsRoom* room_;
  static bool started_;
  static std::string error_;
};

BarsRoom* BarsRoomTest::room_ = nullptr;
bool BarsRoomTest::started_ = false;
std::string BarsRoomTest::error_;

// --- Title bar. ---

TEST_F(BarsRoomTest, TitleBarShowsTheRoomTitleAndItsButtons) {
  ConfMainframeTitleBar* bar = frame_->title_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "mainframe_title_bar");
  auto* icon = bar->findChild<QLabel*>("title_icon");
  ASSERT_NE(icon, nullptr);
  // The icon label has a fixed size and scales its picture to it, so the size of the image
  // resource does not affect the bar's layout.
  EXPECT_EQ(icon->size(), QSize(20, 20));
  EXPECT_TRUE(icon->hasScaledContents());
  auto* title = bar->findChild<QLabel*>("title_label");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), frame_->windowTitle());
  EXPECT_EQ(title->text(), center()->GetRoomTitle());
  // The expected texts are the untranslated ones, so the test relies on the program running
  // without a translation loaded. Only the maximise button is checkable, because it stands for two
  // states.
  struct Case {
    const char* name;
    const char* tip;
    bool checkable;
  } const kCases[] = {
      {"min_btn", "Minimize", false},
      {"max_btn", "Maximize", true},
      {"close_btn", "Close", false},
  };
  for (const Case& c : kCases) {
    auto* button = bar->findChild<QPushButton*>(c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(button->toolTip(), c.tip) << c.name;
    EXPECT_EQ(button->isCheckable(), c.checkable) << c.name;
    EXPECT_TRUE(button->text().isEmpty()) << c.name;
  }
  // The close button asks the frame to leave; the frame asks first.
  QSignalSpy exit(cc(), &ConfControlCenter::sig_Exit);
  UiScript script;
  QString box_text;
  // The answer is armed before the click, since the frame shows its question box as a result of
  // it. Answer 2 leaves the frame open: the minimise click below still works on the same frame.
  script.AnswerBox(&box_text, 2);
  QTest::mouseClick(bar->findChild<QPushButton*>("close_btn"), Qt::LeftButton);
  EXPECT_EQ(exit.count(), 1);
  PumpUntil([&] { return script.done(); });
  // The minimise button minimises the frame.
  QTest::mouseClick(bar->findChild<QPushButton*>("min_btn"), Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([&] { return frame_->isMinimized(); }));
}

TEST_F(BarsRoomTest, TitleBarFollowsTheRoomsTitle) {
  auto* title = frame_->title_bar()->findChild<QLabel*>("title_label");
  ASSERT_NE(title, nullptr);
  const QString before = title->text();
  // A free-speech room is titled so.
  ASSERT_TRUE(server()->SetRoomAttribute(kFreeSpeechKind, 1));
  // The title changes when the server's message arrives, so the test waits for a text that differs
  // from the one before. Comparing it with both the window title and the room title then proves
  // that the label took the new title and not an intermediate one.
  ASSERT_TRUE(PumpUntil([&] { return title->text() != before; }));
  EXPECT_EQ(title->text(), frame_->windowTitle());
  EXPECT_EQ(title->text(), center()->GetRoomTitle());
}

// Both signals are counted after each double click. Maximise 1 and restore 0, then 1 and 1, shows
// that a double click sends the one request that fits the frame's present state and not both.
TEST_F(BarsRoomTest, TitleBarDoubleClickToggles) {
  ConfMainframeTitleBar* bar = frame_->title_bar();
  auto* max = bar->findChild<QPushButton*>("max_btn");
  QSignalSpy maximize(cc(), &ConfControlCenter::sig_Maximization);
  QSignalSpy restore(cc(), &ConfControlCenter::sig_Restore);
  // The point lies on the bar's free area. A double click that hit one of the buttons would go to
  // the button and not to the bar.
  QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
  EXPECT_EQ(maximize.count(), 1);
  EXPECT_EQ(restore.count(), 0);
  EXPECT_TRUE(frame_->isMaximized());
  EXPECT_TRUE(max->isChecked());
  EXPECT_EQ(max->toolTip(), "Restore");
  QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
  EXPECT_EQ(restore.count(), 1);
  EXPECT_EQ(maximize.count(), 1);
  EXPECT_FALSE(frame_->isMaximized());
  EXPECT_FALSE(max->isChecked());
  EXPECT_EQ(max->toolTip(), "Maximize");
  // The maximise button toggles itself first; the window decides.
  QTest::mouseClick(max, Qt::LeftButton);
  // A checkable button flips its own check before anyone hears of the click. Its state must still
  // agree with the window afterwards; a second flip by the window's change would leave the button
  // unchecked on a maximised frame.
  EXPECT_TRUE(frame_->isMaximized());
  EXPECT_TRUE(max->isChecked());
  // Full screen hides the title bar; leaving shows it again.
  cc()->FullScreen(0, true);
  // isHidden tells whether the widget itself was hidden, whereas isVisible also depends on its
  // parents. The tests of the bars use it to check the bar's own decision independently of the
  // frame's state on the platform.
  EXPECT_TRUE(bar->isHidden());
  cc()->FullScreen(0, false);
  EXPECT_FALSE(bar->isHidden());
}

// --- Tool bar. ---

TEST_F(BarsRoomTest, ToolBarWidgetsAndStart) {
  ConfMainframeToolBar* bar = tool_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "mainframe_tool_bar");
  // Each row gives the state a fresh frame starts with. A tip names what the next click does, not
  // the present state, so the panel boxes start with "Hide". Widgets with id -1 report something
  // and take no part in the button group.
  struct Case {
    const char* name;
    int id;  // -1: not in the group
    const char* tip;
    bool hidden;
  } const kCases[] = {
      {"switch_layout_button", 0, "Switch layout", false},
      {"network_signal_button", 1, "", false},
      {"lock_button", -1, "The current conference room is locked", true},
      {"remain_time_label", -1, "", true},
      {"pinning_button", 2, "Auto hide", true},
      {"fullscreen_button", 3, "Fullscreen", false},
      {"left_panel_button", 4, "Hide video panel", false},
      {"right_panel_button", 5, "Hide right panel", false},
  };
  for (const Case& c : kCases) {
    auto* widget = bar->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr) << c.name;
    EXPECT_EQ(widget->toolTip(), c.tip) << c.name;
    EXPECT_EQ(widget->isHidden(), c.hidden) << c.name;
    if (c.id >= 0) {
      EXPECT_EQ(bar->button_group()->button(c.id), widget) << c.name;
    }
  }
  // These four keep a state and are check boxes, unlike the layout and network buttons of the same
  // group. The cast is what verifies it, as the group hands them out as plain abstract buttons.
  for (int id : {2, 3, 4, 5}) {
    EXPECT_NE(qobject_cast<QCheckBox*>(bar->button_group()->button(id)),
              nullptr)
        << id;
    // "Auto hide" shows the saved choice; the others start unchecked.
    EXPECT_EQ(
        bar->button_group()->button(id)->isChecked(),
        id == 2 && center()->settings()->general.pinning_bar_when_fullscreen)
        << id;
  }
  // Several of the boxes may be checked at once, for instance full screen together with a folded
  // right panel. An exclusive group would uncheck one when another is checked.
  EXPECT_FALSE(bar->button_group()->exclusive());
  // The meeting time runs since the entry; the network shows its signal.
  auto* meeting = bar->findChild<QLabel*>("meeting_time_label");
  ASSERT_NE(meeting, nullptr);
  EXPECT_EQ(meeting->toolTip(), "Meeting time");
  // The indicator has its look from a style sheet set on the widget itself, so an empty sheet
  // would mean that no signal picture was chosen at the start.
  EXPECT_FALSE(bar->findChild<QWidget*>("network_signal_button")
                   ->styleSheet()
                   .isEmpty());
}

// Drives each box from both sides: a click must send the request through the control center, and a
// change made through the control center must move the box without a click. The tip changes
// together with the check in both directions.
TEST_F(BarsRoomTest, ToolBarFoldsFullScreenAndPinning) {
  ConfMainframeToolBar* bar = tool_bar();
  QButtonGroup* group = bar->button_group();
  QAbstractButton* left = group->button(ConfMainframeToolBar::kLeftPanel);
  QAbstractButton* right = group->button(ConfMainframeToolBar::kRightPanel);
  QAbstractButton* full = group->button(ConfMainframeToolBar::kFullScreen);
  QAbstractButton* pin = group->button(ConfMainframeToolBar::kPinning);
  ASSERT_TRUE(left && right && full && pin);
  // The video panel folds only in the Standard layout, the one with it.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(16));
  EXPECT_FALSE(left->isEnabled());
  // The signal is emitted directly and tells the listeners of layout 1 without asking the control
  // center to switch the frame to it. The left box reacts to the layout named in the signal for
  // frame 0, so this is enough to enable it.
  emit cc()->sig_ChangeLayout(0, static_cast<PvConferenceLayout>(1));
  EXPECT_TRUE(left->isEnabled());
  QSignalSpy folds(cc(), &ConfControlCenter::sig_FoldRightPanel);
  QTest::mouseClick(right, Qt::LeftButton);
  // A single click must give a single request. The signal's first argument is the frame index and
  // the second says whether to fold, so {0, true} folds the primary frame's panel and leaves other
  // frames alone.
  ASSERT_EQ(folds.count(), 1);
  EXPECT_EQ(folds[0][0].toInt(), 0);
  EXPECT_TRUE(folds[0][1].toBool());
  EXPECT_TRUE(right->isChecked());
  EXPECT_EQ(right->toolTip(), "Show right panel");
  // The request comes from elsewhere this time, and the box that the click left checked has to
  // follow it back.
  cc()->FoldRightPanel(0, false);
  EXPECT_FALSE(right->isChecked());
  EXPECT_EQ(right->toolTip(), "Hide right panel");
  cc()->FoldLeftPanel(0, true);
  EXPECT_TRUE(left->isChecked());
  EXPECT_EQ(left->toolTip(), "Show video panel");
  cc()->FoldLeftPanel(0, false);
  // Full screen from the box: the frame goes full screen, the box and
  // "Auto hide" follow.
  QTest::mouseClick(full, Qt::LeftButton);
  EXPECT_TRUE(frame_->IsFullScreen());
  EXPECT_TRUE(center()->primary_frame_full_screen());
  EXPECT_TRUE(full->isChecked());
  EXPECT_EQ(full->toolTip(), "Exit fullscreen");
  EXPECT_FALSE(pin->isHidden());
  // "Auto hide" pins the bars and keeps the choice in the settings file.
  QSignalSpy pins(cc(), &ConfControlCenter::sig_PinningBar);
  const bool saved = center()->settings()->general.pinning_bar_when_fullscreen;
  // The box shows the saved choice as soon as it appears, before it was clicked in this test. The
  // loop below starts from that value.
  EXPECT_EQ(pin->isChecked(), saved);
  // Clicks the box twice. The first click stores the opposite of the saved choice and the second
  // stores the saved one again, so the user's settings are back where they were when the loop
  // ends.
  for (bool pinned : {!saved, saved}) {
    QTest::mouseClick(pin, Qt::LeftButton);
    ASSERT_GE(pins.count(), 1);
    EXPECT_EQ(pins.last()[0].toInt(), 0);
    EXPECT_EQ(pins.last()[1].toBool(), pinned);
    EXPECT_EQ(center()->settings()->general.pinning_bar_when_fullscreen,
              pinned);
    // Saved in the user's settings file.
    std::ifstream file(center()->settings()->user_file().value());
    // Parsing without exceptions turns an unreadable file into a discarded value, which the next
    // check reports as not being an object. The file is read again after each click, since it must
    // have been written by the time the click returns.
    const json saved_file = json::parse(file, nullptr, false);
    ASSERT_TRUE(saved_file.is_object());
    // The fallback is the opposite of what is expected, so an absent key fails the comparison
    // instead of passing by accident. With pinned true, an absent key reads as false.
    EXPECT_EQ(saved_file["general"]["default"].value(
                  "pinning_bar_when_fullscreen", !pinned),
              pinned);
  }
  QTest::mouseClick(full, Qt::LeftButton);
  EXPECT_FALSE(frame_->IsFullScreen());
  EXPECT_FALSE(full->isChecked());
  EXPECT_EQ(full->toolTip(), "Fullscreen");
  EXPECT_TRUE(pin->isHidden());
  // Puts the frame's layout back to 13, the code of free_screen_button in the layout dialog. The
  // data center keeps the layout table and outlives this test's frame.
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(13));
}

// A secondary frame has just a tool bar, hidden at first, with neither a title bar nor a control
// bar. Signals carry a frame index, and the bar must react to its own index 1 and ignore 0;
// signals without an index concern the primary bar's clocks.
TEST_F(BarsRoomTest, ASecondaryFramesToolBarFollowsOnlyItsFrame) {
  ConfMainframeHost* host = cc()->CreateScreenFrame(1);
  ASSERT_NE(host, nullptr);
  auto* second = static_cast<ConfMainframe*>(host);
  ConfMainframeToolBar* bar = second->tool_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isHidden());
  EXPECT_EQ(second->title_bar(), nullptr);
  EXPECT_EQ(second->control_bar(), nullptr);
  QAbstractButton* right =
      bar->button_group()->button(ConfMainframeToolBar::kRightPanel);
  cc()->FoldRightPanel(0, true);
  EXPECT_FALSE(right->isChecked());
  cc()->FoldRightPanel(1, true);
  EXPECT_TRUE(right->isChecked());
  // Both panels are unfolded again, frame 0 included, because the fold for frame 0 did take effect
  // on the primary frame while the second bar ignored it.
  cc()->FoldRightPanel(0, false);
  cc()->FoldRightPanel(1, false);
  // No meeting time, count-down or no-signal look on its bar.
  emit cc()->sig_EndConferenceCountDown(30);
  emit cc()->sig_EnterConference(false);
  const QString signal_style =
      bar->findChild<QWidget*>("network_signal_button")->styleSheet();
  // The same kind of call changes the indicator of the primary frame's bar, as
  // ToolBarLockFollowsTheRoom shows. Here the style sheet has to stay as it was.
  bar->OnConnectionStateChanged(-1);
  EXPECT_EQ(bar->findChild<QWidget*>("network_signal_button")->styleSheet(),
            signal_style);
  EXPECT_TRUE(bar->findChild<QLabel*>("remain_time_label")->isHidden());
  EXPECT_TRUE(bar->findChild<QLabel*>("meeting_time_label")->isHidden());
  // The 30 second count-down emitted above did start on the primary bar, so it is stopped there
  // before the test ends.
  tool_bar()->StopCountDown();
}

// The clock steps are called directly instead of waiting for their timers, which makes the texts
// exact. One call stands for one elapsed second.
TEST_F(BarsRoomTest, ToolBarClocks) {
  ConfMainframeToolBar* bar = tool_bar();
  auto* remain = bar->findChild<QLabel*>("remain_time_label");
  auto* meeting = bar->findChild<QLabel*>("meeting_time_label");
  // 0 shows nothing; 1 s shows once and hides at the next step.
  emit cc()->sig_EndConferenceCountDown(0);
  EXPECT_TRUE(remain->isHidden());
  emit cc()->sig_EndConferenceCountDown(1);
  EXPECT_FALSE(remain->isHidden());
  EXPECT_EQ(remain->text(), "Countdown to the end of the meeting: 00:01");
  // One step takes the remaining second from 1 to 0, and a count-down at 0 hides instead of
  // showing 00:00.
  bar->UpdateCountDown();
  EXPECT_TRUE(remain->isHidden());
  // A second count-down replaces the first at once.
  emit cc()->sig_EndConferenceCountDown(3600);
  // An hour or more is written with the hour and without a leading zero, so 3600 s gives 1:00:00.
  // Below an hour the hour is left out: 90 s gives 01:30.
  EXPECT_EQ(remain->text(), "Countdown to the end of the meeting: 1:00:00");
  emit cc()->sig_EndConferenceCountDown(90);
  EXPECT_EQ(remain->text(), "Countdown to the end of the meeting: 01:30");
  // Replacing a count-down must not leave the former timer behind as a child of the bar. Two
  // running timers would take two seconds off in each second.
  EXPECT_EQ(bar->findChildren<ConfCountDownTimer*>().size(), 1);
  bar->UpdateCountDown();
  EXPECT_EQ(remain->text(), "Countdown to the end of the meeting: 01:29");
  // The meeting time counts from the entry; a group preparation hides the
  // count-down, while the meeting's time goes on through the group and
  // back in the venue.
  emit cc()->sig_EnterConference(false);
  EXPECT_FALSE(meeting->isHidden());
  // Two steps from the entry give 00:02. One more step after the group preparation and one after
  // the second entry signal give 00:04, so neither of those events sets the meeting time back.
  bar->UpdateMeetingTime();
  bar->UpdateMeetingTime();
  EXPECT_EQ(meeting->text(), "00:02");
  emit cc()->sig_PrepareJoinGroupDiscussion(7);
  EXPECT_TRUE(remain->isHidden());
  EXPECT_FALSE(meeting->isHidden());
  bar->UpdateMeetingTime();
  emit cc()->sig_EnterConference(false);
  EXPECT_FALSE(meeting->isHidden());
  bar->UpdateMeetingTime();
  EXPECT_EQ(meeting->text(), "00:04");
  bar->StopCountDown();
}

TEST_F(BarsRoomTest, ToolBarLockFollowsTheRoom) {
  auto* lock = tool_bar()->findChild<QPushButton*>("lock_button");
  ASSERT_NE(lock, nullptr);
  // Relies on the previous test having left the room unlocked, which TearDown waits for before the
  // next frame is created.
  EXPECT_TRUE(lock->isHidden());
  ASSERT_TRUE(server()->SetRoomAttribute(kLockKind, 1));
  EXPECT_TRUE(PumpUntil([&] { return !lock->isHidden(); }));
  ASSERT_TRUE(server()->SetRoomAttribute(kLockKind, 0));
  EXPECT_TRUE(PumpUntil([&] { return lock->isHidden(); }));
  // The connection's loss shows on the primary frame's bar.
  auto* signal = tool_bar()->findChild<QWidget*>("network_signal_button");
  // The look with a signal is kept as the reference. Losing the connection must change the style
  // sheet, and a new entry must bring back exactly the same one.
  const QString with_signal = signal->styleSheet();
  tool_bar()->OnConnectionStateChanged(0);
  EXPECT_NE(signal->styleSheet(), with_signal);
  tool_bar()->OnEnterConference(0);
  EXPECT_EQ(signal->styleSheet(), with_signal);
}

// Resting the pointer on the network signal shows the pop-up below it;
// leaving it starts the pop-up's hide timer.
TEST_F(BarsRoomTest, ToolBarNetworkSignalHoverShowsThePopup) {
  auto* signal = tool_bar()->findChild<QWidget*>("network_signal_button");
  ASSERT_NE(signal, nullptr);
  // The pop-up is a single instance for the whole process. The false argument asks without
  // creating it, so this proves that the one found after the hover came from the hover.
  ASSERT_EQ(ConfNetworkSignalWindow::GetInstance(nullptr, false), nullptr);
  // The enter and leave events are sent straight to the indicator, so the test does not depend on
  // where the platform's pointer is.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(signal, &enter);
  ConfNetworkSignalWindow* popup =
      ConfNetworkSignalWindow::GetInstance(nullptr, false);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  // The pop-up's top left corner sits 10 pixels below the indicator's lower edge and lines up with
  // its left edge. For an indicator 20 pixels high that is 30 pixels below its top.
  EXPECT_EQ(popup->pos(),
            signal->mapToGlobal(QPoint(0, signal->height() + 10)));
  EXPECT_EQ(popup->findChild<QLabel*>("delay_label")->text(), "0 ms");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(signal, &leave);
  auto* hide = popup->findChild<QTimer*>("hide_timer");
  ASSERT_NE(hide, nullptr);
  EXPECT_TRUE(hide->isActive());
  // Back on the indicator before the timer fires: the same pop-up stays.
  QApplication::sendEvent(signal, &enter);
  // Coming back stops the pending hide. Without that, the timer started on leaving would close the
  // pop-up under the resting pointer.
  EXPECT_FALSE(hide->isActive());
  EXPECT_EQ(ConfNetworkSignalWindow::GetInstance(nullptr, false), popup);
  // Deleted here so that the next test finds no instance. Once it is gone the data center counts
  // no auxiliary session user, so the pop-up gives back on destruction what it took when it
  // opened.
  delete popup;
  EXPECT_EQ(center()->auxiliary_session_users(), 0);
}

// --- Control bar. ---

TEST_F(BarsRoomTest, ControlBarButtons) {
  ConfMainframeControlBar* bar = control_bar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->objectName(), "mainframe_control_bar");
  // The starting state of the bar for an ordinary participant who is sending video. A text names
  // the action of the next click, which is why the share button already reads Cancel_share while
  // the speak and keynote buttons still offer to apply. The two device buttons are bare arrows
  // without text or tip.
  struct Case {
    int id;
    const char* name;
    bool checkable;
    const char* text;
    const char* tip;
    bool enabled;
  } const kCases[] = {
      {0, "main_menu_button", false, "Main menu", "Main menu", true},
      {1, "apply_speak_button", true, "Apply_speak", "Apply speak", true},
      {2, "audio_device_button", false, "", "", true},
      {3, "apply_keynote_button", true, "Apply_keynote",
       "Apply keynote speaker", true},
      {4, "share_video_button", true, "Cancel_share", "Cancel share video",
       true},
      {5, "video_device_button", false, "", "", true},
      {10, "screen_share_button", false, "Screen share", "Screen share", true},
      {11, "record_button", true, "Conf_record", "Start conference record",
       true},
      {12, "exit_button", false, "Exit", "Exit conference", true},
  };
  for (const Case& c : kCases) {
    QAbstractButton* button = Action(c.id);
    ASSERT_NE(button, nullptr) << c.id;
    EXPECT_EQ(button->objectName(), c.name) << c.id;
    EXPECT_EQ(button->isCheckable(), c.checkable) << c.id;
    EXPECT_EQ(button->text(), c.text) << c.id;
    EXPECT_EQ(button->toolTip(), c.tip) << c.id;
    EXPECT_EQ(button->isEnabled(), c.enabled) << c.id;
  }
  // No data-module windows: no views.
  EXPECT_TRUE(bar->module_buttons()->buttons().isEmpty());
  EXPECT_EQ(Action(12)->cursor().shape(), Qt::PointingHandCursor);
  // Exit asks the frame to leave.
  QSignalSpy exit(cc(), &ConfControlCenter::sig_Exit);
  UiScript script;
  QString box_text;
  script.AnswerBox(&box_text, 2);
  QTest::mouseClick(Action(12), Qt::LeftButton);
  EXPECT_EQ(exit.count(), 1);
  PumpUntil([&] { return script.done(); });
}

// The speak button shows the own microphone muted: the microphone menu's
// "Mute" goes through the control center, and the button takes the
// crossed microphone of its style sheet until the microphone opens again.
TEST_F(BarsRoomTest, TheSpeakButtonShowsTheMutedMicrophone) {
  QAbstractButton* speak = Action(1);
  ASSERT_NE(speak, nullptr);
  // Renders the icon in the state the button is in now, On when checked and Off otherwise. This
  // compares the picture the user would see, as the style sheet may give the two states different
  // images.
  const auto picture = [&] {
    return speak->icon()
        .pixmap(24, QIcon::Normal, speak->isChecked() ? QIcon::On : QIcon::Off)
        .toImage();
  };
  // The microphone may still be muted from before this test, so it is opened first. The test needs
  // the open picture as its reference, and the last comparison expects to return to precisely that
  // picture.
  if (speak->property("microphone_muted").toBool()) {
    ASSERT_EQ(0, cc()->AudioInputMute(false, true));
  }
  ASSERT_FALSE(speak->property("microphone_muted").toBool());
  const QImage open = picture();
  ASSERT_FALSE(open.isNull());
  ASSERT_EQ(0, cc()->AudioInputMute(true, true));
  EXPECT_TRUE(speak->property("microphone_muted").toBool());
  const QImage muted = picture();
  EXPECT_FALSE(muted.isNull());
  EXPECT_NE(open, muted);
  ASSERT_EQ(0, cc()->AudioInputMute(false, true));
  EXPECT_FALSE(speak->property("microphone_muted").toBool());
  EXPECT_EQ(open, picture());
}

// "Screen share" asks for the data-operation right first; with it, the
// source selection opens modally over the frame, one at a time, out of the
// reach of the bar's own button rules: its sources keep their size and
// "Start share" shows whole.
TEST_F(BarsRoomTest, ScreenShareButtonOpensTheSourceSelection) {
  // Chair has no right to operate data in an ordinary room, so the click ends in the prompt. The
  // dialog must not have been created in that case, not even hidden.
  QTest::mouseClick(Action(10), Qt::LeftButton);
  EXPECT_TRUE(WaitPrompt("Error", "No data operation permission."));
  EXPECT_EQ(ConfScreenShareSelectDialog::GetInstance(), nullptr);

  // An ordinary participant operates data in a room of free speech.
  ASSERT_TRUE(server()->SetRoomAttribute(kFreeSpeechKind, 1));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsFreeSpeech();
  }));
  CloseNotices();
  // The dialog exists just while the click below is running. The script copies what is to be
  // checked into these variables, and the assertions follow once the dialog is gone.
  QString title;
  bool modal = false;
  QWidget* parent = nullptr;
  std::vector<QSize> sources;
  QSize start_size;
  QSize start_hint;
  // The selection is modal and keeps the click from returning until it closes. The script is
  // therefore prepared first: its condition recognises the open dialog and its action inspects and
  // cancels it from within the dialog's own event loop.
  UiScript script;
  script.Then(
      [] {
        ConfScreenShareSelectDialog* dialog =
            ConfScreenShareSelectDialog::GetInstance();
        return dialog && dialog->isVisible();
      },
      [&] {
        ConfScreenShareSelectDialog* dialog =
            ConfScreenShareSelectDialog::GetInstance();
        // A source as the dialog lays one out (no screen is captured
        // here), once the style sheets that reach it have sized it.
        auto* source = new ConfScreenShareObjectButton(
            0, 0, dialog->findChild<QWidget*>("desktop_group"));
        source->setFixedSize(ConfScreenShareObjectButton::kWidth,
                             ConfScreenShareObjectButton::kHeight);
        // Applies the style sheets now, without the button having to be shown. A rule inherited
        // from the dialog's parents could override the fixed size set before; the minimum and
        // maximum are read afterwards to catch that.
        source->ensurePolished();
        sources = {source->minimumSize(), source->maximumSize()};
        delete source;
        auto* start = dialog->findChild<QPushButton*>("save_btn");
        start_size = start->size();
        start_hint = start->sizeHint();
        title = dialog->windowTitle();
        modal = dialog->isModal();
        parent = dialog->parentWidget();
        // The hot key's path while the dialog is open opens no second one.
        cc()->ScreenShare();
        // Cancelling lets the click that opened the dialog return, and with it the rest of the
        // test.
        QTest::mouseClick(dialog->findChild<QPushButton*>("cancel_btn"),
                          Qt::LeftButton);
      });
  QTest::mouseClick(Action(10), Qt::LeftButton);
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  // A script can also end because its condition did not come true in time. Without this check the
  // variables would be compared although nothing had filled them.
  EXPECT_FALSE(script.timed_out());
  EXPECT_EQ(title, "Please select what you want to share");
  EXPECT_TRUE(modal);
  EXPECT_EQ(parent, control_bar()->window());
  ASSERT_EQ(2u, sources.size());
  for (const QSize& size : sources) {
    EXPECT_EQ(QSize(ConfScreenShareObjectButton::kWidth,
                    ConfScreenShareObjectButton::kHeight),
              size);
  }
  // A button narrower than its size hint would cut its text off. The comparison holds for whatever
  // font the platform uses.
  EXPECT_GE(start_size.width(), start_hint.width());
  EXPECT_EQ(ConfScreenShareSelectDialog::GetInstance(), nullptr);
  // The prompt of the refused first click was closed above, so a prompt here would mean that the
  // permitted request was refused as well.
  EXPECT_TRUE(ShownPrompts().empty());
}

TEST_F(BarsRoomTest, ApplySpeechRefusedInASpeechProhibitedRoom) {
  ASSERT_TRUE(server()->SetRoomAttribute(kSpeechProhibitedKind, 1));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsSpeechDisabled();
  }));
  QTest::mouseClick(Action(1), Qt::LeftButton);
  // The button is checkable and checks itself on the click. A refused request has to take that
  // back, or the button would claim that chair speaks.
  EXPECT_FALSE(Action(1)->isChecked());
  EXPECT_EQ(Action(1)->text(), "Apply_speak");
  EXPECT_TRUE(WaitPrompt("Error", "Current conference room prohibit speech."));
}

TEST_F(BarsRoomTest, ApplySpeechGrantedInAFreeSpeechRoom) {
  ASSERT_TRUE(server()->SetRoomAttribute(kFreeSpeechKind, 1));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsFreeSpeech();
  }));
  QTest::mouseClick(Action(1), Qt::LeftButton);
  // The click's state stays until the answer.
  EXPECT_TRUE(Action(1)->isChecked());
  // The flags tell that the room has granted the speech. The button is waited for separately
  // because it follows a notice of its own, which may be handled after the data center's list has
  // changed.
  ASSERT_TRUE(WaitOwnFlags(kSpeaking, kSpeaking));
  EXPECT_TRUE(PumpUntil([&] { return Action(1)->text() == "Cancel_speak"; }));
  EXPECT_TRUE(Action(1)->isChecked());
  EXPECT_EQ(Action(1)->toolTip(), "Cancel speak");
  QTest::mouseClick(Action(1), Qt::LeftButton);
  ASSERT_TRUE(WaitOwnFlags(kSpeaking, 0));
  EXPECT_TRUE(PumpUntil([&] { return Action(1)->text() == "Apply_speak"; }));
  EXPECT_FALSE(Action(1)->isChecked());
}

TEST_F(BarsRoomTest, TheHostGrantsWithdrawsAndRejectsSpeech) {
  // The same step has three meanings, decided by chair's flags at the time. With grant true chair
  // is set to speak; with grant false a speaking chair loses the right and an applying chair is
  // rejected. Each is told with its own prompt, which is how the test tells them apart.
  auto grant = [&](bool on) {
    return Bob(
        {{"op", "authorize_speak"}, {"account", "chair"}, {"grant", on}});
  };
  // Bob's client checks the grant against chair's flags as it last heard
  // of them: an earlier case's end of chair's speech may still be on its
  // way to him.
  ASSERT_TRUE(WaitBobSeesChair(kSpeaking, 0));
  grant(true);
  EXPECT_TRUE(
      WaitPrompt("Prompt", "You are set to speak by the administrator."));
  EXPECT_TRUE(Action(1)->isChecked());
  EXPECT_EQ(Action(1)->text(), "Cancel_speak");
  ASSERT_TRUE(WaitBobSeesChair(kSpeaking, kSpeaking));
  grant(false);
  EXPECT_TRUE(
      WaitPrompt("Prompt", "Administrator cancelled your right to speak."));
  EXPECT_FALSE(Action(1)->isChecked());
  EXPECT_EQ(Action(1)->text(), "Apply_speak");
  // An application the host turns down.
  QTest::mouseClick(Action(1), Qt::LeftButton);
  // Bit 0 marks the pending application. The room is neither free nor prohibited, so the request
  // stays open until bob decides, and the button keeps its checked state meanwhile.
  ASSERT_TRUE(WaitOwnFlags(1u, 1u));
  EXPECT_TRUE(Action(1)->isChecked());
  ASSERT_TRUE(WaitBobSeesChair(1u, 1u));
  grant(false);
  EXPECT_TRUE(WaitPrompt(
      "Prompt", "Administrator rejected your application for speaking."));
  EXPECT_FALSE(Action(1)->isChecked());
  // A grant whose flags lack the speaking bit changes nothing.
  CloseNotices();
  // Calls the handler directly, which lets the test pass a combination the room itself would
  // hardly send. Notices were closed just before, so the empty list below shows that no prompt
  // came from this call.
  control_bar()->OnSpeakStateChanged("chair", 0, 0, true);
  EXPECT_FALSE(Action(1)->isChecked());
  EXPECT_TRUE(ShownPrompts().empty());
  // Another account's change is not the own.
  control_bar()->OnSpeakStateChanged("bob", 0, kSpeaking, true);
  EXPECT_FALSE(Action(1)->isChecked());
  EXPECT_TRUE(ShownPrompts().empty());
}

TEST_F(BarsRoomTest, TheHostGrantsAndWithdrawsTheKeynoteRole) {
  auto grant = [&](bool on) {
    return Bob({{"op", "authorize_keynote_speaker"},
                {"account", "chair"},
                {"grant", on}});
  };
  grant(true);
  EXPECT_TRUE(WaitPrompt(
      "Prompt", "You are set to keynote speaker by the administrator."));
  EXPECT_TRUE(Action(3)->isChecked());
  EXPECT_EQ(Action(3)->text(), "Cancel_keynote");
  // The keynote speaker renames but applies for nothing.
  {
    // The menu picks its entries when it is constructed, from chair's flags at that moment. A menu
    // built before the grant would not show the difference, so one is made here and dropped at the
    // end of the block.
    ConfMainMenu menu(control_bar());
    EXPECT_NE(menu.FindAction(ConfMainMenu::kModifyNickname), nullptr);
    EXPECT_EQ(menu.FindAction(ConfMainMenu::kApplyTempAdministrator), nullptr);
  }
  ASSERT_TRUE(WaitBobSeesChair(kKeynote, kKeynote));
  grant(false);
  EXPECT_TRUE(WaitPrompt(
      "Prompt", "Administrator cancelled your right to keynote speaker."));
  EXPECT_FALSE(Action(3)->isChecked());
  EXPECT_EQ(Action(3)->text(), "Apply_keynote");
  // The own application keeps the button's state until the answer.
  QTest::mouseClick(Action(3), Qt::LeftButton);
  // The room does not grant a keynote application by itself, so the applying bit stays until
  // somebody acts. Bob does nothing here; the second click withdraws the application and must
  // bring the button back.
  ASSERT_TRUE(WaitOwnFlags(kApplyingKeynote, kApplyingKeynote));
  EXPECT_TRUE(Action(3)->isChecked());
  EXPECT_EQ(Action(3)->text(), "Cancel_keynote");
  QTest::mouseClick(Action(3), Qt::LeftButton);
  ASSERT_TRUE(WaitOwnFlags(kApplyingKeynote, 0));
  EXPECT_TRUE(PumpUntil([&] { return !Action(3)->isChecked(); }));
  // The administrator's rejection of an application, as the room tells it.
  CloseNotices();
  // Told to the bar directly: the applying bit was set before and no bit is set after, which is an
  // application that ended without the role. The button is already unchecked and has to stay so.
  control_bar()->OnKeynoteSpeakerChanged("chair", kApplyingKeynote, 0, false);
  EXPECT_TRUE(WaitPrompt(
      "Prompt",
      "Administrator rejected your application for keynote speaker."));
  EXPECT_FALSE(Action(3)->isChecked());
}

TEST_F(BarsRoomTest, ShareVideoStartsAndStopsSending) {
  const uint32_t camera = room()->CameraOf("chair");
  // Bob must have chair's camera open and a viewer on it before his client counts received frames,
  // the measure this test goes by. The viewer's result is checked, since without it the count
  // would stay at 0 and the later waits would just time out.
  Bob({{"op", "open_remote_video"}, {"account", "chair"}, {"device", camera}});
  ASSERT_EQ(
      Bob({{"op", "add_viewer"}, {"account", "chair"}, {"device", camera}})
          .value("result", -1),
      0);
  // Reads how many of chair's frames bob's client has received so far. The count grows over the
  // whole test, so the steps compare it with an earlier reading; no entry for chair reads as 0.
  auto frames = [&] {
    return Bob({{"op", "media_stats"}})["frames"].value("chair", int64_t{0});
  };
  // More than three frames prove a running stream and not a single picture in transit.
  ASSERT_TRUE(PumpUntil([&] { return frames() > 3; }));
  ASSERT_TRUE(Action(4)->isChecked());
  EXPECT_TRUE(Action(5)->isEnabled());
  QTest::mouseClick(Action(4), Qt::LeftButton);
  // Stopping is confirmed in three places: the room marks chair's video as closed, the share
  // button unchecks and offers to share, and the device button is disabled because there is no
  // sent video to choose a camera for.
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own && own->Get().video_closed();
  }));
  EXPECT_TRUE(PumpUntil([&] { return !Action(4)->isChecked(); }));
  EXPECT_EQ(Action(4)->text(), "Share_video");
  EXPECT_FALSE(Action(5)->isEnabled());
  // The viewer gets no new pictures once the last sent ones are in.
  int64_t before = frames();
  const base::TimeTicks quiet_from = base::TimeTicks::Now();
  PumpUntil(
      [&] {
        const int64_t now = frames();
        if (now != before) {
          before = now;
          return false;
        }
        return base::TimeTicks::Now() - quiet_from >
               base::TimeDelta::FromMilliseconds(1500);
      },
      base::TimeDelta::FromSeconds(10));
  const int64_t stopped = frames();
  QTest::mouseClick(Action(4), Qt::LeftButton);
  EXPECT_TRUE(PumpUntil([&] { return Action(4)->isChecked(); }));
  EXPECT_EQ(Action(4)->text(), "Cancel_share");
  EXPECT_TRUE(Action(5)->isEnabled());
  // Bob opens the video again, as chair's stop ended the earlier one. The count then has to pass
  // the reading taken while stopped by more than three: with 40 frames at that point, 44 are
  // needed.
  Bob({{"op", "open_remote_video"}, {"account", "chair"}, {"device", camera}});
  EXPECT_TRUE(PumpUntil([&] { return frames() > stopped + 3; }));
}

TEST_F(BarsRoomTest, TheRecordModulesFailuresAreToldInToasts) {
  using Notice = void (RecordObserver::*)(const RecordOutputResult&);
  // Each row picks one notice of the recording module by member pointer. Kind 1 is a file that
  // cannot be opened, 2 a stream timeout and 3 a permanent error; 9 and -1 are outside the known
  // kinds and must both read as unknown. The leading space of the kind separates the two halves of
  // the toast.
  struct Case {
    Notice notice;
    int32_t error_kind;
    const char* output;
    const char* kind;
  } kCases[] = {
      {&RecordObserver::OnScreenRecordOpened, 1, "Screen recording failed!",
       " Open file error!"},
      {&RecordObserver::OnScreenRecordClosed, 3, "Screen recording failed!",
       " Permanent error!"},
      {&RecordObserver::OnMixRecordOpened, 1, "Mix recording failed!",
       " Open file error!"},
      {&RecordObserver::OnMixRecordClosed, 9, "Mix recording failed!",
       " Unknown error!"},
      {&RecordObserver::OnScreenLiveOpened, 2, "Screen live failed!",
       " Rtmp timeout!"},
      {&RecordObserver::OnScreenLiveClosed, -1, "Screen live failed!",
       " Unknown error!"},
      {&RecordObserver::OnMixLiveOpened, 2, "Mix live failed!",
       " Rtmp timeout!"},
      {&RecordObserver::OnMixLiveClosed, 3, "Mix live failed!",
       " Permanent error!"},
  };
  // The notices are called through the observer interface, as the recording module would call
  // them, and reach the control bar's overrides.
  RecordObserver* bar = control_bar();
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.output) + c.kind);
    CloseNotices();
    (bar->*c.notice)({false, c.error_kind, "/rec/meeting.mp4"});
    const std::vector<ShownToast> toasts = ShownToasts();
    ASSERT_EQ(toasts.size(), 1u);
    // The two halves are translated separately and then joined, so the expected text is built in
    // the same way and holds in whatever language is loaded.
    EXPECT_EQ(toasts[0].text, QObject::tr(c.output) + QObject::tr(c.kind));
    EXPECT_EQ(toasts[0].duration_ms, 3000);
    // The same notice without an error (a file split by size is closed
    // whole) says nothing.
    CloseNotices();
    (bar->*c.notice)({true, 0, "/rec/meeting.mp4"});
    EXPECT_TRUE(ShownToasts().empty());
  }
  // Saved files are no failures, whatever the kind.
  for (Notice saved :
       {&RecordObserver::OnScreenRecordSaved, &RecordObserver::OnMixRecordSaved,
        &RecordObserver::OnScreenLiveSaved, &RecordObserver::OnMixLiveSaved}) {
    (bar->*saved)({false, 1, "/rec/meeting.mp4"});
  }
  EXPECT_TRUE(ShownToasts().empty());
  EXPECT_TRUE(ShownPrompts().empty());
}

// --- Recording and live requests. ---

// Answers the record and live dialogs as they show (modally, inside the
// request): each shown dialog is logged, then accepted or rejected.
class RecordDialogAnswers {
 public:
  // The dialogs are modal and block the request that opened them, but their nested event loop
  // still fires timers. Polling every 20 ms from here is what answers them and lets the request go
  // on. The object has to exist before the request is made and must live until it returns.
  RecordDialogAnswers() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
    timer_.start(20);
  }

  // The names of the dialogs in the order they were answered. A dialog is hidden once it is
  // answered and so is not found again by the next poll, which keeps one entry for one showing.
  std::vector<std::string> shown;
  bool accept_setting = false;
  // Run once, while the first setting dialog is open.
  std::function<void()> while_setting_open;

 private:
  void Answer() {
    if (auto* dialog = TopLevel<ConfRecordSettingDialog>()) {
      shown.push_back("record setting");
      if (while_setting_open) {
        // The function is moved out and the member cleared before it runs. It may itself pump
        // events and so let the timer come back here, and a second call finds nothing left to run.
        std::function<void()> run = std::move(while_setting_open);
        while_setting_open = nullptr;
        run();
      }
      if (accept_setting)
        dialog->OnRecordClicked();
      else
        dialog->reject();
    }
    // Checked after the setting dialog in the same poll, not as an alternative to it, so a dialog
    // opened in consequence of the first answer can be answered without waiting for another tick.
    if (auto* dialog = TopLevel<ConfLiveSettingDialog>()) {
      shown.push_back("live setting");
      dialog->reject();
    }
    if (auto* dialog = TopLevel<ConfSelectRecordUserDialog>()) {
      shown.push_back("users");
      dialog->reject();
    }
  }

  // A member, so the connection to the lambda that captures this ends together with the object. No
  // poll can run on a destroyed instance.
  QTimer timer_;
};

class BarsRecordTest : public BarsRoomTest {
 protected:
  // The tests overwrite the record, live and mixed-picture settings in the shared data center. The
  // values are taken here and written back in TearDown, so a test may change them freely without
  // restoring them itself.
  void SetUp() override {
    BarsRoomTest::SetUp();
    ConfSettingData* s = center()->settings();
    saved_record_ = s->record;
    saved_live_ = s->live;
    saved_user_mode_ = s->video_source.mix.user_mode;
  }
  // Outputs are stopped first, while the settings they were started with are still in place. Then
  // come the settings, the room's two prohibitions and the folder tip, which the next test expects
  // to be absent. The base class goes last because it closes the frame whose bar follows these
  // changes.
  void TearDown() override {
    cc()->ConfRecord(false);
    cc()->ConfLive(false);
    ConfSettingData* s = center()->settings();
    s->record = saved_record_;
    s->live = saved_live_;
    s->video_source.mix.user_mode = saved_user_mode_;
    server()->SetRoomAttribute(kRecordProhibitedKind, 0);
    server()->SetRoomAttribute(kLiveProhibitedKind, 0);
    PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && !state->IsRecordDisabled() && !state->IsLiveDisabled();
    });
    delete ConfOpenFolderTipDialog::Find(
        ConfOpenFolderTipDialog::kMeetingRecording);
    BarsRoomTest::TearDown();
  }

  static constexpr int32_t kRecordProhibitedKind = 3;
  static constexpr int32_t kLiveProhibitedKind = 8;

  Record* record() const { return center()->engine_holder()->record(); }
  // Returns once the data center has learned of the prohibition. Requests are checked against the
  // client's own run state, so a click right after the server call could still be let through.
  void Prohibit(int32_t kind) {
    ASSERT_TRUE(server()->SetRoomAttribute(kind, 1));
    ASSERT_TRUE(PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && (kind == kRecordProhibitedKind ? state->IsRecordDisabled()
                                                     : state->IsLiveDisabled());
    }));
  }

  ConfSettingData::Record saved_record_;
  ConfSettingData::Live saved_live_;
  int32_t saved_user_mode_ = 0;
};

// The rows follow the order in which a request is examined. The room's prohibition comes first and
// is lifted for a keynote speaker. Then the setting dialog opens if asking is on. Without it, a
// mixed recording with hand-picked participants asks for them, and just after that does the
// recording start.
TEST_F(BarsRecordTest, RecordRequestsRunTheChecksAndTheDialogs) {
  // Values of the record_type setting. The mixed one is also the value that GetRecordState reports
  // for a running mixed recording.
  constexpr int kScreen = 2;
  constexpr int kMix = 4;
  struct Case {
    const char* name;
    bool prohibited;
    bool keynote;
    bool show_setting;
    int record_type;
    int user_mode;
    // The dialogs expected in order, empty when the request must get through or be refused without
    // asking.
    std::vector<std::string> shown;
    // The prompt's title and text, none when empty.
    const char* title;
    const char* text;
    bool recording;
  } const kCases[] = {
      {"a participant in a room that prohibits recording",
       true,
       false,
       true,
       kMix,
       1,
       {},
       "Warning",
       "Conference recording is not allowed in the current conference room.",
       false},
      {"a keynote speaker passes the prohibition, the dialog is rejected",
       true,
       true,
       true,
       kMix,
       1,
       {"record setting"},
       "",
       "",
       false},
      {"asking on: the dialog, rejected",
       false,
       false,
       true,
       kScreen,
       1,
       {"record setting"},
       "",
       "",
       false},
      {"asking off, a mixed recording chosen by hand",
       false,
       false,
       false,
       kMix,
       2,
       {"users"},
       "",
       "",
       false},
      {"asking off, a mixed recording of everybody starts",
       false,
       false,
       false,
       kMix,
       1,
       {},
       "",
       "",
       true},
      // The offscreen platform has no desktop to record.
      {"asking off, the screen recording fails to start",
       false,
       false,
       false,
       kScreen,
       1,
       {},
       "Error",
       "Screen recording failure! %1(Error code %2)",
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CloseNotices();
    if (c.prohibited)
      Prohibit(kRecordProhibitedKind);
    if (c.keynote) {
      Bob({{"op", "authorize_keynote_speaker"},
           {"account", "chair"},
           {"grant", true}});
      ASSERT_TRUE(WaitOwnFlags(kKeynote, kKeynote));
      // The grant's own prompt is no answer to the request.
      ASSERT_TRUE(WaitPrompt(
          "Prompt", "You are set to keynote speaker by the administrator."));
      CloseNotices();
    }
    // The settings are written into the live data center before the click, since the request reads
    // them at that time. User mode 1 takes everybody and 2 lets the user choose.
    ConfSettingData* s = center()->settings();
    s->record.show_setting = c.show_setting;
    s->record.record_type = c.record_type;
    s->video_source.mix.user_mode = c.user_mode;
    RecordDialogAnswers answers;
    QTest::mouseClick(Action(11), Qt::LeftButton);
    // The click returns after the dialogs have been answered, so the log, the button and the
    // recording state can be compared without waiting.
    EXPECT_EQ(answers.shown, c.shown);
    EXPECT_EQ(Action(11)->isChecked(), c.recording);
    // The button is held against the recording module's own state, so it cannot show a recording
    // that did not start or hide one that did.
    EXPECT_EQ(record()->GetRecordState() != 0, c.recording);
    const std::vector<ShownPrompt> prompts = ShownPrompts();
    if (*c.text) {
      ASSERT_EQ(prompts.size(), 1u);
      // Exactly one prompt is expected. The failure text is a template with two placeholders,
      // filled by ErrorCodeText for code -2000; the warning of the prohibited room is plain text
      // and is compared as it stands.
      EXPECT_EQ(prompts[0].title, c.title);
      EXPECT_EQ(prompts[0].text, prompts[0].title == "Error"
                                     ? ErrorCodeText(c.text, -2000)
                                     : QString(c.text));
    } else {
      EXPECT_TRUE(prompts.empty());
    }
    // Clicked again, the button stops what runs.
    if (c.recording) {
      QTest::mouseClick(Action(11), Qt::LeftButton);
      EXPECT_FALSE(Action(11)->isChecked());
      EXPECT_EQ(record()->GetRecordState(), 0);
    }
    // The role is taken back before the next row, which would otherwise pass a prohibition it is
    // meant to run into and skip checks it is meant to meet.
    if (c.keynote) {
      Bob({{"op", "authorize_keynote_speaker"},
           {"account", "chair"},
           {"grant", false}});
      ASSERT_TRUE(WaitOwnFlags(kKeynote, 0));
    }
    // Lifted after each row and waited for, so that a following row with prohibited false really
    // starts in a room that allows recording.
    server()->SetRoomAttribute(kRecordProhibitedKind, 0);
    ASSERT_TRUE(PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && !state->IsRecordDisabled();
    }));
  }
}

TEST_F(BarsRecordTest, ASecondRecordRequestWhileTheDialogIsOpenIsIgnored) {
  center()->settings()->record.show_setting = true;
  center()->settings()->record.record_type = 4;
  center()->settings()->video_source.mix.user_mode = 1;
  RecordDialogAnswers answers;
  answers.accept_setting = true;
  // The start value -1 and the empty optional mean that the function never ran. That keeps a
  // dialog that did not open from being mistaken for a count of 0 or an unchecked button.
  int open_while_asked = -1;
  std::optional<bool> checked_while_asked;
  answers.while_setting_open = [&] {
    // Nothing records yet: the button shows no stop square.
    checked_while_asked = Action(11)->isChecked();
    // Sent as a signal, because the modal dialog keeps the frame's buttons from being clicked. The
    // handler must notice that a request is already being asked about and return.
    emit cc()->sig_ConfRecord(true);
    open_while_asked = 0;
    // Counts the visible setting dialogs by hand, as TopLevel would stop at the first and could
    // not reveal a second one. The expected number is 1, the dialog already open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (dynamic_cast<ConfRecordSettingDialog*>(widget) &&
          widget->isVisible()) {
        ++open_while_asked;
      }
    }
  };
  QTest::mouseClick(Action(11), Qt::LeftButton);
  EXPECT_EQ(open_while_asked, 1);
  EXPECT_EQ(checked_while_asked, std::optional<bool>(false));
  EXPECT_EQ(answers.shown, std::vector<std::string>{"record setting"});
  // Accepted: the mixed recording of everybody runs.
  EXPECT_TRUE(Action(11)->isChecked());
  // 0x4 alone is the mixed recording; other outputs would add their own bits.
  EXPECT_EQ(record()->GetRecordState(), 0x4);
  // A request while one runs changes nothing.
  cc()->ConfRecord(true);
  EXPECT_EQ(answers.shown.size(), 1u);
  EXPECT_TRUE(Action(11)->isChecked());
}

// A mixed picture already sent or recorded keeps its participants: the
// other mixed output asks for none.
TEST_F(BarsRecordTest, TheOtherMixedOutputAsksForNoParticipants) {
  // User mode 2 normally asks who is to be in the mixed picture, for the recording and for the
  // stream. Asking by setting dialog is off for both, so the participants' dialog is the one thing
  // that could show up.
  ConfSettingData* s = center()->settings();
  s->video_source.mix.user_mode = 2;
  s->record.show_setting = false;
  s->record.record_type = 4;
  s->live.show_setting = false;
  s->live.live_type = 4;
  // Nobody listens there; the stream opens only once media comes, and
  // nobody speaks.
  s->live.mix.address = "rtmp://127.0.0.1:1/live";
  s->live.mix.code = "x";
  {
    RecordDialogAnswers answers;
    // Starts the stream directly with an empty participant list, past the checks and dialogs of a
    // live request, so that one mixed output runs before the record button is clicked.
    ASSERT_EQ(0, cc()->StartMixLive({}));
    ASSERT_TRUE(record()->IsRecordActive());
    QTest::mouseClick(Action(11), Qt::LeftButton);
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_TRUE(Action(11)->isChecked());
    EXPECT_EQ(record()->GetRecordState(), 0x4);
  }
  cc()->ConfLive(false);
  // IsRecordActive follows the live stream, not the file recording: it is false here although the
  // mixed recording started above still runs. GetRecordState is what reports the recording.
  ASSERT_FALSE(record()->IsRecordActive());
  {
    // The mixed recording runs: the live request asks for nobody either.
    RecordDialogAnswers answers;
    cc()->ConfLive(true);
    EXPECT_TRUE(answers.shown.empty());
    EXPECT_TRUE(record()->IsRecordActive());
  }
  cc()->ConfLive(false);
  cc()->ConfRecord(false);
  {
    // Neither runs: both ask.
    RecordDialogAnswers answers;
    // With both outputs stopped the shared picture is gone, so each request opens the
    // participants' dialog again. Both are rejected, which gives two entries in the log and leaves
    // nothing running.
    QTest::mouseClick(Action(11), Qt::LeftButton);
    cc()->ConfLive(true);
    EXPECT_EQ(answers.shown, (std::vector<std::string>{"users", "users"}));
    EXPECT_FALSE(Action(11)->isChecked());
    EXPECT_EQ(record()->GetRecordState(), 0);
    EXPECT_FALSE(record()->IsRecordActive());
  }
}

// A live stream and a video round tour show on the tool bar while they
// run, as the record button shows a recording.
TEST_F(BarsRecordTest, TheToolBarShowsALiveStreamAndARoundTour) {
  ConfMainframeToolBar* bar = tool_bar();
  auto* live = bar->findChild<QLabel*>("live_state_label");
  auto* tour = bar->findChild<QLabel*>("round_tour_state_label");
  ASSERT_TRUE(live && tour);
  EXPECT_TRUE(live->isHidden());
  EXPECT_TRUE(tour->isHidden());
  ConfSettingData* s = center()->settings();
  s->live.mix.address = "rtmp://127.0.0.1:1/live";
  s->live.mix.code = "x";
  ASSERT_EQ(0, cc()->StartMixLive({}));
  EXPECT_FALSE(live->isHidden());
  // Looks for the translated word inside the text, since the label may hold more than the word
  // itself.
  EXPECT_TRUE(live->text().contains(QObject::tr("Live")));
  cc()->ConfLive(false);
  EXPECT_TRUE(live->isHidden());
  // The tour of another frame is not this bar's.
  emit cc()->sig_VideoRoundTour(1, true);
  EXPECT_TRUE(tour->isHidden());
  // The first argument is the frame index. Index 1 just before left the label hidden; index 0 is
  // the frame this bar belongs to.
  emit cc()->sig_VideoRoundTour(0, true);
  EXPECT_FALSE(tour->isHidden());
  EXPECT_TRUE(tour->text().contains(QObject::tr("Video round tour")));
  emit cc()->sig_VideoRoundTour(0, false);
  EXPECT_TRUE(tour->isHidden());
}

// A failed output must be stopped and reported without disturbing the others. The record button
// stands for them together: it stays checked while some recording runs and unchecks with the last
// one.
TEST_F(BarsRecordTest, FailuresStopTheirOutputAndTheButtonFollows) {
  center()->settings()->record.show_setting = false;
  center()->settings()->record.record_type = 4;
  center()->settings()->video_source.mix.user_mode = 1;
  QTest::mouseClick(Action(11), Qt::LeftButton);
  ASSERT_TRUE(Action(11)->isChecked());
  ASSERT_EQ(0, cc()->StartModuleRecord({}));
  // Two recordings run at once: 0x4 for the mixed one and 0x1 for the module's give 0x5. The rows
  // below take this state apart.
  ASSERT_EQ(record()->GetRecordState(), 0x5);
  QSignalSpy live_stops(cc(), &ConfControlCenter::sig_ConfLive);
  // The rows depend on each other and must keep their order. The mixed failure takes the state
  // from 0x5 to 0x1. The screen failure finds no such recording and leaves 0x1. The third row
  // stops the rest itself and reaches 0, and the live failure then asks once for the stream to
  // stop.
  struct Case {
    const char* name;
    void (RecordObserver::*notice)(const RecordOutputResult&);
    int32_t error_kind;
    // Run before the notice.
    std::function<void()> before;
    QString toast;
    int32_t state_after;
    bool button_after;
    int live_stops;
  } const kCases[] = {
      {"the mixed file fails to open while the module record runs",
       &RecordObserver::OnMixRecordOpened, 1, nullptr,
       "Mix recording failed! Open file error!", 0x1, true, 0},
      {"the screen recording fails for good",
       &RecordObserver::OnScreenRecordClosed, 3, nullptr,
       "Screen recording failed! Permanent error!", 0x1, true, 0},
      {"nothing else runs any more", &RecordObserver::OnMixRecordClosed, 9,
       [this] { record()->StopConfRecord(); },
       "Mix recording failed! Unknown error!", 0, false, 0},
      {"the mixed live stream times out", &RecordObserver::OnMixLiveOpened, 2,
       nullptr, "Mix live failed! Rtmp timeout!", 0, false, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CloseNotices();
    // Stops the recording at the engine, behind the bar's back. The button therefore still shows
    // it and is corrected by the notice that follows.
    if (c.before)
      c.before();
    // Cleared after the preparation, so the count covers just the stop requests that the notice
    // itself causes.
    live_stops.clear();
    (control_bar()->*c.notice)({false, c.error_kind, "/rec/day/a.mp4"});
    const std::vector<ShownToast> toasts = ShownToasts();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].text, c.toast);
    EXPECT_EQ(toasts[0].duration_ms, 3000);
    EXPECT_EQ(record()->GetRecordState(), c.state_after);
    EXPECT_EQ(Action(11)->isChecked(), c.button_after);
    EXPECT_EQ(live_stops.count(), c.live_stops);
    if (c.live_stops > 0) {
      // The argument false asks to stop, the same request as switching the live stream off by
      // hand.
      EXPECT_EQ(live_stops[0][0].toBool(), false);
    }
  }
}

TEST_F(BarsRecordTest, AFileClosedForGoodOffersItsFolderASplitDoesNot) {
  // Finds the folder tip of meeting recordings and treats a hidden one as absent, since the dialog
  // object may outlive its showing.
  auto tip = [] {
    ConfOpenFolderTipDialog* found = ConfOpenFolderTipDialog::Find(
        ConfOpenFolderTipDialog::kMeetingRecording);
    return found && found->isVisible() ? found : nullptr;
  };
  ASSERT_EQ(tip(), nullptr);
  center()->settings()->record.show_setting = false;
  center()->settings()->record.record_type = 4;
  center()->settings()->video_source.mix.user_mode = 1;
  QTest::mouseClick(Action(11), Qt::LeftButton);
  ASSERT_EQ(record()->GetRecordState(), 0x4);
  // The recording goes on in its next file.
  control_bar()->OnMixRecordClosed({true, 0, "/rec/day/a.mp4"});
  EXPECT_EQ(tip(), nullptr);
  // Live streams have no folder.
  control_bar()->OnMixLiveClosed({true, 0, "rtmp://127.0.0.1/live/x"});
  EXPECT_EQ(tip(), nullptr);
  // The same kind of notice as above is given again once the recording has stopped. What makes the
  // difference is the recording state at that time: 0x4 means that a next file follows, 0 means
  // that this was the last one.
  QTest::mouseClick(Action(11), Qt::LeftButton);
  ASSERT_EQ(record()->GetRecordState(), 0);
  struct Case {
    void (RecordObserver::*notice)(const RecordOutputResult&);
    const char* path;
    const char* folder;
  } const kCases[] = {
      {&RecordObserver::OnMixRecordClosed, "/rec/day/a.mp4", "/rec/day"},
      {&RecordObserver::OnScreenRecordClosed, "/rec/other/b.flv", "/rec/other"},
  };
  // The tip takes the folder part of the path, so /rec/day/a.mp4 offers /rec/day. In the second
  // row the tip from the first is still open and has to move on to the new folder.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    (control_bar()->*c.notice)({true, 0, c.path});
    ASSERT_NE(tip(), nullptr);
    EXPECT_EQ(tip()->folder.value(), c.folder);
  }
  EXPECT_TRUE(ShownToasts().empty());
  EXPECT_TRUE(ShownPrompts().empty());
}

// The prohibition is checked before a dialog is considered. After that the setting dialog opens
// either because asking is on or because the chosen mixed output has no address to send to, which
// makes it appear in the second row although asking is off.
TEST_F(BarsRecordTest, LiveRequestsRunTheChecksAndTheDialog) {
  struct Case {
    const char* name;
    bool prohibited;
    bool show_setting;
    int live_type;
    const char* mix_address;
    std::vector<std::string> shown;
    const char* text;
  } const kCases[] = {
      {"a participant in a room that prohibits live",
       true,
       false,
       4,
       "rtmp://127.0.0.1:1/live/x",
       {},
       "Conference live is not allowed in the current conference room."},
      {"asking off without a mixed live address",
       false,
       false,
       4,
       "",
       {"live setting"},
       ""},
      {"asking on",
       false,
       true,
       4,
       "rtmp://127.0.0.1:1/live/x",
       {"live setting"},
       ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CloseNotices();
    if (c.prohibited)
      Prohibit(kLiveProhibitedKind);
    ConfSettingData* s = center()->settings();
    s->live.show_setting = c.show_setting;
    s->live.live_type = c.live_type;
    s->live.mix.address = c.mix_address;
    RecordDialogAnswers answers;
    cc()->ConfLive(true);
    EXPECT_EQ(answers.shown, c.shown);
    // No row may leave a stream running: one is refused and the other two have their dialog
    // rejected.
    EXPECT_FALSE(record()->IsRecordActive());
    const std::vector<ShownPrompt> prompts = ShownPrompts();
    if (*c.text) {
      ASSERT_EQ(prompts.size(), 1u);
      EXPECT_EQ(prompts[0].title, "Warning");
      EXPECT_EQ(prompts[0].text, c.text);
    } else {
      EXPECT_TRUE(prompts.empty());
    }
    server()->SetRoomAttribute(kLiveProhibitedKind, 0);
    ASSERT_TRUE(PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && !state->IsLiveDisabled();
    }));
  }
}

TEST_F(BarsRoomTest, ALayoutForAnotherFrameChangesNothing) {
  // Views exist only with data-module windows; the layout signal for
  // another frame is ignored either way.
  emit cc()->sig_ChangeLayout(3, static_cast<PvConferenceLayout>(1));
  emit cc()->sig_CurrentModule(3, PV_DATA_MODULE_WHITEBOARD);
  EXPECT_TRUE(control_bar()->module_buttons()->buttons().isEmpty());
  // A button of the bar itself keeps its text as well, so the foreign layout has not switched the
  // bar to another look.
  EXPECT_EQ(Action(12)->text(), "Exit");
}

// --- Main menu. ---

TEST_F(BarsRoomTest, MainMenuEntriesOfAnOrdinaryParticipant) {
  ConfMainMenu menu(control_bar());
  std::vector<int> codes;
  // Each entry carries its code in the action's data; separators have none and are skipped. The
  // expected list is in the order of display, not of the numbers. Comparing the whole list also
  // proves that no conditional entry, such as the one refusing synchronisation, is there.
  for (QAction* action : menu.actions()) {
    if (!action->isSeparator())
      codes.push_back(action->data().toInt());
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 4, 5, 3, 7, 8}));
  // "Conference monitoring", "Switch server" and "System setting" are
  // there to open.
  for (int code : {1, 2, 7}) {
    EXPECT_TRUE(menu.FindAction(code)->isEnabled()) << code;
    EXPECT_NE(menu.FindAction(code)->toolTip(),
              "Not available in this version");
  }
  // Monitoring shows the own account's window, and server switching the
  // process's window.
  InstallDiagnosticsWindowOpeners();
  menu.FindAction(1)->trigger();
  ConfMonitorWindow* monitor =
      ConfMonitorWindow::Find(center()->GetSelfAccount());
  // The window is registered under an account, and it must be found under chair's own one.
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(monitor->isVisible());
  menu.FindAction(2)->trigger();
  ASSERT_NE(ConfSwitchServerWindow::instance(), nullptr);
  EXPECT_TRUE(ConfSwitchServerWindow::instance()->isVisible());
  // Both windows outlive the menu and are deleted by hand. The openers are then uninstalled, as
  // they are set for the whole process and later tests should not inherit them.
  delete monitor;
  delete ConfSwitchServerWindow::instance();
  InstallDiagnosticsWindowOpeners(false);
  EXPECT_TRUE(ShownPrompts().empty());
  EXPECT_EQ(menu.FindAction(3)->text(), "More function");
  EXPECT_EQ(menu.FindAction(8)->text(), "Exit conference");
  // "Exit conference" asks the frame to leave.
  QSignalSpy exit(cc(), &ConfControlCenter::sig_Exit);
  UiScript script;
  QString box_text;
  script.AnswerBox(&box_text, 2);
  menu.FindAction(8)->trigger();
  EXPECT_EQ(exit.count(), 1);
  PumpUntil([&] { return script.done(); });
  // "More function" opens the dialog over the frame.
  menu.FindAction(3)->trigger();
  // The entry opens the dialog without blocking, so it can be looked up right after the trigger.
  // Closing it and flushing the deletes removes it before the frame, its parent, is taken down.
  ConfMoreFunctionsDialog* more = TopLevel<ConfMoreFunctionsDialog>();
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->parentWidget(), frame_);
  more->close();
  FlushDeletes();
}

// The entry depends on the room at the time the menu is constructed, so a new menu is built for
// each state. It takes another account's synchronisation that is not forced; the two menus in the
// middle also show that the refusal is remembered outside the menu.
TEST_F(BarsRoomTest, MainMenuRefusesSynchronisationOnlyWhileAnotherSyncs) {
  {
    ConfMainMenu menu(control_bar());
    EXPECT_EQ(menu.FindAction(ConfMainMenu::kRefuseSync), nullptr);
  }
  Bob({{"op", "apply_sync_right"}, {"apply", true}});
  // Waits for the engine's state, which is what the new menu consults. Bob's answer just says that
  // his client has sent the application.
  ASSERT_TRUE(PumpUntil([&] {
    const QConfSyncState state = center()->GetEngine()->GetConfSyncState();
    return state.Get().syncing() && state.Get().syncer() == "bob";
  }));
  QAction* refuse = nullptr;
  {
    ConfMainMenu menu(control_bar());
    refuse = menu.FindAction(ConfMainMenu::kRefuseSync);
    ASSERT_NE(refuse, nullptr);
    EXPECT_TRUE(refuse->isCheckable());
    EXPECT_FALSE(refuse->isChecked());
    // Triggering a checkable action flips its check first. Refusing lets chair edit the whiteboard
    // alone, and taking the refusal back below ends that again.
    refuse->trigger();
    EXPECT_TRUE(center()->whiteboard_editable());
  }
  {
    ConfMainMenu menu(control_bar());
    refuse = menu.FindAction(ConfMainMenu::kRefuseSync);
    ASSERT_NE(refuse, nullptr);
    EXPECT_TRUE(refuse->isChecked());
    refuse->trigger();
    EXPECT_FALSE(center()->whiteboard_editable());
  }
  // Forced synchronisation cannot be refused.
  ASSERT_TRUE(server()->SetRoomAttribute(9, 1));
  // The wait shows what attribute 9 does: the run state reports forced synchronisation while it is
  // 1.
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsForceSync();
  }));
  {
    ConfMainMenu menu(control_bar());
    EXPECT_EQ(menu.FindAction(ConfMainMenu::kRefuseSync), nullptr);
  }
  // Reset here, since the fixture's TearDown clears the speech, keynote and lock state but neither
  // this attribute nor bob's synchronisation.
  server()->SetRoomAttribute(9, 0);
  Bob({{"op", "apply_sync_right"}, {"apply", false}});
  PumpUntil([&] {
    return !center()->GetEngine()->GetConfSyncState().Get().syncing();
  });
}

// The main menu's input dialogs open over the frame, out of the reach of
// the control bar's button rules: the title's close button keeps the
// frame's size.
void ExpectOverTheFrame(CustomInputDialog* dialog) {
  // The parent has to be a window itself. Were it the control bar, the bar's style sheet rules
  // would reach the dialog's buttons and widen its close button beyond the title bar's height.
  ASSERT_NE(dialog->parentWidget(), nullptr);
  EXPECT_EQ(dialog->parentWidget(), dialog->parentWidget()->window());
  auto* close = dialog->findChild<QPushButton*>("close_btn");
  ASSERT_NE(close, nullptr);
  EXPECT_LE(close->width(), CustomDialog::kTitleBarHeight);
}

TEST_F(BarsRoomTest, MainMenuRenamesTheOwnUser) {
  // Kept so that the name can be restored, and compared with what the dialog offers as its
  // starting text.
  const std::string old_name = center()->FindAttendee("chair")->Get().name();
  ConfMainMenu menu(control_bar());
  UiScript script;
  CustomInputDialog* dialog = nullptr;
  script.Then(
      [&] { return (dialog = TopLevel<CustomInputDialog>()) != nullptr; },
      [&] {
        ExpectOverTheFrame(dialog);
        auto* save = dialog->findChild<QPushButton*>("save_btn");
        auto* edit = dialog->findChild<QLineEdit*>();
        EXPECT_EQ(edit->text(), QString::fromStdString(old_name));
        // Saving is possible while the text differs from the present name. The edits go through
        // it: the old name disables the button, Chairman enables it, the old name disables it
        // again, and Chairman is entered once more to be saved.
        EXPECT_FALSE(save->isEnabled());
        EXPECT_EQ(save->text(), "Modify");
        EXPECT_GE(dialog->minimumWidth(), 320);
        edit->setText("Chairman");
        EXPECT_TRUE(save->isEnabled());
        edit->setText(QString::fromStdString(old_name));
        EXPECT_FALSE(save->isEnabled());
        edit->setText("Chairman");
        QTest::mouseClick(save, Qt::LeftButton);
      });
  menu.FindAction(ConfMainMenu::kModifyNickname)->trigger();
  // The trigger returns after the modal dialog has closed, so the script has to be finished by
  // now. The new name itself comes back from the room and is waited for.
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(PumpUntil([&] {
    return center()->FindAttendee("chair")->Get().name() == "Chairman";
  }));
  // The name goes back for the other tests.
  ASSERT_EQ(cc()->ChangeNickname(old_name), 0);
  EXPECT_TRUE(PumpUntil([&] {
    return center()->FindAttendee("chair")->Get().name() == old_name;
  }));
}

TEST_F(BarsRoomTest, MainMenuSendsTheApplicationCodeMaskedEvenEmpty) {
  // Counts the requests from chair that the server has received. The event log covers the whole
  // suite, so the test compares with the count taken before and expects one more.
  auto requests = [&] {
    return server()->events().Count([](const testserver::ServerEvent& e) {
      return e.type == testserver::ServerEvent::kReceived &&
             e.command == testserver::kApplyTempAdministratorRequest &&
             e.account == "chair";
    });
  };
  const size_t before = requests();
  ConfMainMenu menu(control_bar());
  UiScript script;
  CustomInputDialog* dialog = nullptr;
  script.Then(
      [&] { return (dialog = TopLevel<CustomInputDialog>()) != nullptr; },
      [&] {
        ExpectOverTheFrame(dialog);
        auto* save = dialog->findChild<QPushButton*>("save_btn");
        auto* edit = dialog->findChild<QLineEdit*>();
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(edit->text().isEmpty());
        // An empty code may be sent, in contrast to the renaming dialog, whose button is disabled
        // until something changes. What is typed is masked.
        EXPECT_TRUE(save->isEnabled());
        EXPECT_EQ(save->text(), "OK");
        QTest::mouseClick(save, Qt::LeftButton);
      });
  menu.FindAction(ConfMainMenu::kApplyTempAdministrator)->trigger();
  EXPECT_TRUE(script.done());
  EXPECT_TRUE(PumpUntil([&] { return requests() == before + 1; }));
}

// --- Layout dialog. ---

TEST_F(BarsRoomTest, LayoutDialogOnOneScreen) {
  QTest::mouseClick(
      tool_bar()->button_group()->button(ConfMainframeToolBar::kSwitchLayout),
      Qt::LeftButton);
  ConfLayoutDialog* dialog = ConfLayoutDialog::GetInstance(nullptr, false);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  auto* list = dialog->findChild<QListWidget*>("screen_list");
  ASSERT_NE(list, nullptr);
  // With a single screen there is nothing to choose from. The list still holds its one row and has
  // it selected, so the page in the stack matches the selection, but neither the list nor its
  // separator is shown.
  EXPECT_TRUE(list->isHidden());
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), "1 screen");
  EXPECT_EQ(list->currentRow(), 0);
  EXPECT_EQ(dialog->findChild<QWidget*>("v_split_bar"), nullptr);
  auto* stack = dialog->findChild<QStackedLayout*>("stacked_layout");
  ASSERT_NE(stack, nullptr);
  ASSERT_EQ(stack->count(), 1);
  auto* page = dynamic_cast<ConfLayoutPage*>(stack->widget(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->start_group()->button(0), nullptr);
  // No data-module windows: no Standard or Training row.
  EXPECT_EQ(page->findChild<QPushButton*>("standard_button"), nullptr);
  // The codes are the values given to ChangeLayout. The buttons fill the grid in rows of five in
  // this order, so the one at position 9, counted from 0, is l_screen_button in row 1, column 4,
  // and the last at position 17 sits in row 3, column 2.
  struct Case {
    const char* name;
    int code;
    int row;
    int column;
  } const kCases[] = {
      {"self_adaption_screen_button", 20, 0, 0},
      {"one_screen_button", 14, 0, 1},
      {"two_screen_button", 15, 0, 2},
      {"four_screen_button", 16, 0, 3},
      {"nine_screen_button", 17, 0, 4},
      {"sixteen_screen_button", 18, 1, 0},
      {"twentyfive_screen_button", 19, 1, 1},
      {"positive_triangle_button", 7, 1, 2},
      {"inverted_triangle_button", 8, 1, 3},
      {"l_screen_button", 3, 1, 4},
      {"reverse_l_screen_button", 4, 2, 0},
      {"ring_screen_button", 5, 2, 1},
      {"pip_screen_button", 6, 2, 2},
      {"main_screen_left_button", 9, 2, 3},
      {"main_screen_right_button", 10, 2, 4},
      {"one_to_n_screen_button", 11, 3, 0},
      {"two_to_n_screen_button", 12, 3, 1},
      {"free_screen_button", 13, 3, 2},
  };
  QButtonGroup* group = page->screen_layout_group();
  EXPECT_EQ(group->buttons().size(), 18);
  auto* grid = page->findChild<QGridLayout*>();
  ASSERT_NE(grid, nullptr);
  for (const Case& c : kCases) {
    auto* button = page->findChild<QPushButton*>(c.name);
    ASSERT_NE(button, nullptr) << c.name;
    EXPECT_EQ(group->id(button), c.code) << c.name;
    EXPECT_TRUE(button->isCheckable()) << c.name;
    int row = -1, column = -1, rows = 0, columns = 0;
    // A button outside the grid has index -1 and leaves the row and column at their starting value
    // -1, which the two comparisons then report.
    grid->getItemPosition(grid->indexOf(button), &row, &column, &rows,
                          &columns);
    EXPECT_EQ(row, c.row) << c.name;
    EXPECT_EQ(column, c.column) << c.name;
  }
  // The frame's current screen layout is checked; a click changes it; a
  // change made elsewhere checks its button.
  const int current = center()->screen_tables().GetFrameMainLayout(0);
  ASSERT_NE(group->button(current), nullptr) << current;
  EXPECT_TRUE(group->button(current)->isChecked());
  std::vector<std::pair<int, int>> layouts;
  // Records frame index and layout as two numbers. One click must give precisely {0, 16}, which
  // also catches a second signal sent in answer to the first.
  QMetaObject::Connection seen =
      QObject::connect(cc(), &ConfControlCenter::sig_ChangeLayout,
                       [&](int frame_index, PvConferenceLayout layout) {
                         layouts.emplace_back(frame_index, layout);
                       });
  QTest::mouseClick(page->findChild<QPushButton*>("four_screen_button"),
                    Qt::LeftButton);
  // The lambda refers to the local list, and the change to layout 17 below would add to it. The
  // connection is therefore ended right after the click it was made for.
  QObject::disconnect(seen);
  EXPECT_EQ(layouts, (std::vector<std::pair<int, int>>{{0, 16}}));
  EXPECT_EQ(center()->screen_tables().GetFrameMainLayout(0), 16);
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(17));
  EXPECT_TRUE(group->button(17)->isChecked());
  // A later click shows the same dialog; a screen share in the room closes
  // it.
  QTest::mouseClick(
      tool_bar()->button_group()->button(ConfMainframeToolBar::kSwitchLayout),
      Qt::LeftButton);
  EXPECT_EQ(ConfLayoutDialog::GetInstance(nullptr, false), dialog);
  dialog->OnScreenShareStarted("bob");
  // The dialog closes with a deferred delete, so the instance is gone once that has been carried
  // out.
  FlushDeletes();
  EXPECT_EQ(ConfLayoutDialog::GetInstance(nullptr, false), nullptr);
  // Reopened, it shows the layout the frame has now.
  QTest::mouseClick(
      tool_bar()->button_group()->button(ConfMainframeToolBar::kSwitchLayout),
      Qt::LeftButton);
  dialog = ConfLayoutDialog::GetInstance(nullptr, false);
  ASSERT_NE(dialog, nullptr);
  page = dynamic_cast<ConfLayoutPage*>(
      dialog->findChild<QStackedLayout*>("stacked_layout")->widget(0));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->screen_layout_group()->checkedId(), 17);
  // A failed request for a share leaves the dialog open, and the flush proves that no delete is
  // pending either. Result 0 means that the share started, and the dialog closes as it does for a
  // share by somebody else.
  dialog->OnRequestScreenShareResult(-1);
  FlushDeletes();
  EXPECT_EQ(ConfLayoutDialog::GetInstance(nullptr, false), dialog);
  dialog->OnRequestScreenShareResult(0);
  FlushDeletes();
  EXPECT_EQ(ConfLayoutDialog::GetInstance(nullptr, false), nullptr);
  cc()->ChangeLayout(0, static_cast<PvConferenceLayout>(13));
}

// --- Full screen's floating bars (the offscreen platform's pointer). ---

TEST_F(BarsRoomTest, FloatingBarsSlideWithThePointer) {
  ConfSettingData* settings = center()->settings();
  const bool saved = settings->general.pinning_bar_when_fullscreen;
  // The bars float just while they are not pinned. The setting is changed in memory before full
  // screen is entered, where it is read, and restored at the end.
  settings->general.pinning_bar_when_fullscreen = false;
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  QCursor::setPos(s.center());
  // The unfolded video panel takes up the left part of the top edge, which the zone check further
  // down depends on.
  cc()->FoldLeftPanel(0, false);
  cc()->FullScreen(0, true);
  ASSERT_TRUE(frame_->IsFullScreen());
  auto* main_layout =
      static_cast<QVBoxLayout*>(frame_->main_widget()->layout());
  ConfMainframeToolBar* tool = tool_bar();
  ConfMainframeControlBar* control = control_bar();
  // Unpinned (queued): out of the layout, over the workspace.
  ASSERT_TRUE(PumpUntil([&] {
    return main_layout->indexOf(tool) < 0 && main_layout->indexOf(control) < 0;
  }));
  // The pointer moves outside the zones: both slide out and hide.
  QCursor::setPos(s.center() + QPoint(40, 40));
  ASSERT_TRUE(PumpUntil([&] { return tool->isHidden() && control->isHidden(); },
                        base::TimeDelta::FromSeconds(10)));
  // Hidden bars are parked just outside the main widget: the tool bar one full height above it and
  // the control bar directly below its lower edge. The next slide starts from there.
  EXPECT_EQ(tool->pos(), QPoint(0, -tool->height()));
  EXPECT_EQ(control->pos(), QPoint(0, frame_->main_widget()->height()));
  // The top edge beside the unfolded video strip is no zone; past it is.
  QCursor::setPos(QPoint(s.left() + 100, s.top() + 2));
  // Three waits of 60 ms cover several pointer checks at an interval of 40 ms. A zone at this
  // place would have brought the tool bar into view by then.
  for (int i = 0; i < 3; ++i) {
    const base::TimeTicks from = base::TimeTicks::Now();
    PumpUntil([&] {
      return base::TimeTicks::Now() - from >
             base::TimeDelta::FromMilliseconds(60);
    });
  }
  EXPECT_TRUE(tool->isHidden());
  // 90 pixels further right the pointer is past the video strip. Touching the top edge alone
  // brings back both bars, each to its full position at its own edge.
  QCursor::setPos(QPoint(s.left() + 190, s.top() + 2));
  ASSERT_TRUE(PumpUntil([&] {
    return tool->isVisible() && control->isVisible() &&
           tool->pos() == QPoint(0, 0) &&
           control->pos() ==
               QPoint(0, frame_->main_widget()->height() - control->height());
  }));
  // Resting just outside the zone keeps the bars: in at its lower edge,
  // then a few pixels out.
  QCursor::setPos(QPoint(s.left() + 190, s.top() + tool->height() - 1));
  const base::TimeTicks edge_from = base::TimeTicks::Now();
  PumpUntil([&] {
    return base::TimeTicks::Now() - edge_from >
           base::TimeDelta::FromMilliseconds(150);
  });
  // Five pixels below the bar. The rest of 400 ms is longer than the hide delay and a whole slide,
  // 80 + 300 ms, so bars that were on their way out would be hidden by the time they are checked.
  QCursor::setPos(QPoint(s.left() + 190, s.top() + tool->height() + 5));
  const base::TimeTicks rest_from = base::TimeTicks::Now();
  PumpUntil([&] {
    return base::TimeTicks::Now() - rest_from >
           base::TimeDelta::FromMilliseconds(400);
  });
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(control->isVisible());
  // The right end of the bottom edge is the function panel's while it is
  // unfolded: no zone there.
  cc()->FoldRightPanel(0, false);
  QCursor::setPos(QPoint(s.right() - 100, s.bottom() - 2));
  ASSERT_TRUE(PumpUntil([&] { return tool->isHidden() && control->isHidden(); },
                        base::TimeDelta::FromSeconds(10)));
  cc()->FoldRightPanel(0, true);
  // Practically the same spot as before, near the right end of the bottom edge. With the panel
  // folded the place counts as part of the zone and the bars come back.
  QCursor::setPos(QPoint(s.right() - 101, s.bottom() - 1));
  ASSERT_TRUE(
      PumpUntil([&] { return tool->isVisible() && control->isVisible(); }));
  // Pinning during a slide stops it and puts both back, tool bar first and
  // control bar last.
  QCursor::setPos(s.center());
  // A negative position means that the slide has begun. Pinning has to come within its 300 ms,
  // which is the case this step is after.
  ASSERT_TRUE(PumpUntil([&] { return tool->pos().y() < 0; }));
  cc()->PinningBar(0, true);
  ASSERT_TRUE(PumpUntil([&] { return main_layout->indexOf(tool) == 0; }));
  EXPECT_EQ(main_layout->indexOf(control), main_layout->count() - 1);
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(control->isVisible());
  // The position right after pinning is the reference. A slide that went on after being stopped
  // would move the bar up or hide it within the following 400 ms.
  const QPoint pinned_at = tool->pos();
  const base::TimeTicks pin_from = base::TimeTicks::Now();
  PumpUntil([&] {
    return base::TimeTicks::Now() - pin_from >
           base::TimeDelta::FromMilliseconds(400);
  });
  EXPECT_TRUE(tool->isVisible());
  EXPECT_TRUE(control->isVisible());
  EXPECT_GE(tool->pos().y(), pinned_at.y());
  // Leaving full screen pins them as well.
  cc()->PinningBar(0, false);
  cc()->FullScreen(0, false);
  ASSERT_TRUE(PumpUntil([&] {
    return main_layout->indexOf(tool) == 0 &&
           main_layout->indexOf(control) == main_layout->count() - 1;
  }));
  settings->general.pinning_bar_when_fullscreen = saved;
}

// --- The room's sign-in and voting prompts. ---

// The button of `text` on a visible top-level T that shows `message`.
template <typename T>
QPushButton* NoticeButton(const QString& message, const QString& text) {
  // Goes on to the next window when a notice is hidden, shows another message or lacks the wanted
  // button, and returns null when none fits. Callers use it both to test whether a notice shows
  // and to get the button to click.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* notice = dynamic_cast<T*>(widget);
    if (!notice || !notice->isVisible())
      continue;
    bool shows = false;
    // Since notice depends on T, the compiler needs the word template here to read findChildren as
    // a member template.
    for (QLabel* label : notice->template findChildren<QLabel*>())
      shows = shows || label->text() == message;
    // A prompt shows its text in a read-only text edit.
    for (QTextEdit* edit : notice->template findChildren<QTextEdit*>())
      shows = shows || edit->toPlainText() == message;
    if (!shows)
      continue;
    for (QPushButton* button : notice->template findChildren<QPushButton*>()) {
      if (button->text() == text)
        return button;
    }
  }
  return nullptr;
}

// The window opener is a lambda without captures and can count just in something global. The
// number is not reset, so a test compares it with the value it read before.
int g_vote_windows_opened = 0;

// The sign-in periods' starts and stops as they reach the frame's observers.
class SignInPeriods : public ConfBusinessWrapper::Observer {
 public:
  void OnSigninStateChanged(const std::string& /*account*/,
                            bool start,
                            const base::Time& /*time*/) override {
    // Records starts and stops in the order heard. The test waits for the list to grow by one
    // after each of bob's steps, which is how it knows that this client has caught up.
    changes.push_back(start);
  }
  void OnSigninResult(int32_t result) override { results.push_back(result); }
  std::vector<bool> changes;
  std::vector<int32_t> results;
};

// One notice however often bob starts a period; "Sign in" puts chair on
// the room's list; a sign-in after the period stopped is refused by the
// room, and the refusal is told.
TEST_F(BarsRoomTest, TheSignInNoticeShowsOnceAndTheRoomsRefusalIsTold) {
  const QString notice = QObject::tr("The current meeting is being signed in.");
  const QString sign_in = QObject::tr("Sign in");
  // The result code with which the room refuses a sign-in outside a period. It appears in the
  // error prompt at the end.
  constexpr int32_t kNotSigningIn = -2403;
  SignInPeriods periods;
  // The observer is a local variable, so it is removed again before the test ends and the data
  // center goes on without it.
  center()->business_wrapper()->AddObserver(&periods);
  // The deletes are carried out first, so that a notice already closed does not count. The result
  // is 1 or 0 for a notice that shows or not; it does not tell two from one, which is why the
  // windows are counted separately further down.
  const auto notices = [&] {
    FlushDeletes();
    return NoticeButton<MessageBoxWidget>(notice, sign_in) ? 1 : 0;
  };
  // Lets bob start or stop a period and returns true once chair has heard of exactly one more
  // change. The notice may come a little later and is waited for by itself.
  const auto period = [&](bool start) {
    const size_t heard = periods.changes.size();
    Bob({{"op", "set_sign_in"}, {"start", start}});
    return PumpUntil([&] { return periods.changes.size() == heard + 1; });
  };
  ASSERT_TRUE(period(true));
  ASSERT_TRUE(PumpUntil([&] { return notices() == 1; }));
  // A stop leaves the notice; the next start while it shows adds none.
  ASSERT_TRUE(period(false));
  ASSERT_TRUE(period(true));
  EXPECT_EQ(1, notices());
  int shown = 0;
  // Adds up the visible boxes of this kind, each true condition counting as 1.
  for (QWidget* widget : QApplication::topLevelWidgets())
    shown += dynamic_cast<MessageBoxWidget*>(widget) && widget->isVisible();
  EXPECT_EQ(1, shown);

  NoticeButton<MessageBoxWidget>(notice, sign_in)->click();
  ASSERT_TRUE(PumpUntil([&] { return notices() == 0; }));
  // Bob asks over his own connection: only once the room has answered
  // chair's sign-in does his list have to hold it.
  ASSERT_TRUE(PumpUntil([&] { return !periods.results.empty(); }));
  EXPECT_EQ(0, periods.results.front());
  Bob({{"op", "sign_in_records"}});
  // The records come as a separate line from bob's client and not in the answer to the step, so
  // the test waits for the line with that event name.
  const std::optional<json> records =
      room()->peer("bob")->WaitFor([](const json& line) {
        return line.value("event", "") == "sign_in_records";
      });
  ASSERT_TRUE(records);
  EXPECT_EQ(json::array({"chair"}), (*records)["accounts"]);

  // The next period shows the notice again; chair answers only after it
  // stopped, and the room refuses.
  ASSERT_TRUE(period(false));
  ASSERT_TRUE(period(true));
  ASSERT_TRUE(PumpUntil([&] { return notices() == 1; }));
  // The stop has to be heard before the click. The notice of the ended period is still open and
  // its button still sends the sign-in, which the room now refuses.
  ASSERT_TRUE(period(false));
  NoticeButton<MessageBoxWidget>(notice, sign_in)->click();
  EXPECT_TRUE(WaitPrompt(
      QObject::tr("Error"),
      ErrorCodeText(
          QT_TRANSLATE_NOOP("QObject", "Sign in failure! %1(Error code %2)"),
          kNotSigningIn)));
  center()->business_wrapper()->RemoveObserver(&periods);
}

// A started vote asks chair to vote until it stops or is deleted; "View
// now" opens the vote window; after chair's own answer an entry's check
// asks no more, while a start still does.
TEST_F(BarsRoomTest, TheVotingPromptFollowsTheRoomsVotes) {
  const QString voting =
      QObject::tr("The conference room is currently voting.");
  const QString view_now = QObject::tr("View now");
  // Replaces the opener for the vote window with a counter, so the click can be checked without a
  // real window. It is taken away again at the end of the test, as it is set for the whole
  // process.
  ConfControlCenter::SetWindowOpener(ConfWindow::kVote,
                                     [] { ++g_vote_windows_opened; });
  ConfVoteGroupRecords& records = center()->vote_group_records();
  // Bob creates and starts a vote; its id once chair lists it running.
  const auto start_vote = [&](const std::string& topic) -> uint64_t {
    std::set<uint64_t> known;
    for (const QConfVote& vote : records.votes())
      known.insert(vote.Get().vote_id());
    Bob({{"op", "create_vote"},
         {"id", 0},
         {"topic", topic},
         {"options", {"yes", "no"}}});
    uint64_t id = 0;
    PumpUntil([&] {
      for (const QConfVote& vote : records.votes()) {
        if (!known.count(vote.Get().vote_id()))
          id = vote.Get().vote_id();
      }
      return id != 0;
    });
    if (id == 0)
      return 0;
    Bob({{"op", "start_vote"}, {"id", id}});
    PumpUntil([&] {
      const std::optional<QConfVote> vote = records.FindVote(id);
      return vote && vote->Get().state() == 1;
    });
    return id;
  };
  const auto prompts = [&] { return PromptCount(voting); };

  const uint64_t first = start_vote("Lunch");
  ASSERT_NE(0u, first);
  ASSERT_TRUE(PumpUntil([&] { return prompts() == 1; }));
  QPushButton* view = NoticeButton<MessagePromptWidget>(voting, view_now);
  ASSERT_TRUE(view);
  // Read just before the click; the prompt's button must open the window once.
  const int opened = g_vote_windows_opened;
  view->click();
  EXPECT_EQ(opened + 1, g_vote_windows_opened);

  // An unanswered running vote asks again at the next entry's check.
  CloseNotices();
  // Called directly in place of a new entry into the room. The vote is still running and
  // unanswered, so the prompt that was closed comes back.
  frame_->CheckVoting();
  EXPECT_TRUE(PumpUntil([&] { return prompts() == 1; }));
  CloseNotices();
  Business* business = EngineBusiness();
  ASSERT_TRUE(business);
  ASSERT_EQ(0, business->SubmitVote(first, {1}));
  // The check goes by the records, which learn of the answer after the submission was accepted.
  // Calling it earlier could still find the vote unanswered.
  ASSERT_TRUE(PumpUntil([&] { return records.HasVoted(first); }));
  frame_->CheckVoting();
  // Carries out pending events first, so a prompt the check had posted would be there to be
  // counted.
  FlushDeletes();
  EXPECT_EQ(0u, prompts());

  // A start asks whatever was answered; the stop closes the prompt.
  const uint64_t second = start_vote("Dinner");
  ASSERT_NE(0u, second);
  ASSERT_TRUE(PumpUntil([&] { return prompts() == 1; }));
  // The first vote is still running at this point, but chair has answered it. It does not keep the
  // prompt open once the second one stops.
  Bob({{"op", "stop_vote"}, {"id", second}});
  EXPECT_TRUE(PumpUntil([&] { return prompts() == 0; }));

  // A deleted vote chair has not answered closes it too.
  const uint64_t third = start_vote("Supper");
  ASSERT_NE(0u, third);
  ASSERT_TRUE(PumpUntil([&] { return prompts() == 1; }));
  // Here the vote disappears while it runs, without a stop before. The prompt has to close on the
  // removal as well, since there is nothing left to vote on.
  Bob({{"op", "delete_vote"}, {"id", third}});
  EXPECT_TRUE(PumpUntil([&] { return prompts() == 0; }));

  // The other two votes are removed so that no later test begins with them. The first was never
  // stopped and would still be a running vote in the room.
  for (uint64_t id : {first, second})
    Bob({{"op", "delete_vote"}, {"id", id}});
  ConfControlCenter::SetWindowOpener(ConfWindow::kVote, nullptr);
}

// --- A participant of role 1. ---

class RestrictedBarsRoomTest : public BarsRoomTestBase {
 protected:
  // A room of its own with chair in role 1, kept in separate static members. The bar timings are
  // not touched, as nothing here depends on the slides, and the one test changes nothing in the
  // room that would need a clean-up.
  static void SetUpTestSuite() {
    room_ = new BarsRoom(1);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  bool started() const override { return started_; }
  const std::string& error() const override { return error_; }
  BarsRoom* bars_room() const override { return room_; }

  static BarsRoom* room_;
  static bool started_;
  static std::string error_;
};

BarsRoom* RestrictedBarsRoomTest::room_ = nullptr;
bool RestrictedBarsRoomTest::started_ = false;
std::string RestrictedBarsRoomTest::error_;

TEST_F(RestrictedBarsRoomTest, SpeechKeynoteAndVideoStartDisabled) {
  // Makes sure the room really gave chair this role. The disabled buttons below would otherwise
  // prove nothing about it.
  ASSERT_EQ(center()->FindAttendee("chair")->Get().role(), 1u);
  for (int id : {1, 3}) {
    ASSERT_NE(Action(id), nullptr) << id;
    EXPECT_FALSE(Action(id)->isEnabled()) << id;
  }
  EXPECT_FALSE(Action(4)->isEnabled());
  // The shared video enables its device button whatever the role.
  EXPECT_EQ(Action(5)->isEnabled(), Action(4)->isChecked());
  EXPECT_TRUE(Action(0)->isEnabled());
  EXPECT_TRUE(Action(12)->isEnabled());
  ConfMainMenu menu(control_bar());
  // Renaming and applying for the temporary administrator's role are left out of the menu
  // altogether and not shown disabled. An entry that does not depend on the role is still there,
  // so the menu was filled.
  EXPECT_EQ(menu.FindAction(ConfMainMenu::kModifyNickname), nullptr);
  EXPECT_EQ(menu.FindAction(ConfMainMenu::kApplyTempAdministrator), nullptr);
  EXPECT_NE(menu.FindAction(ConfMainMenu::kMoreFunction), nullptr);
}

}  // namespace
}  // namespace conf
