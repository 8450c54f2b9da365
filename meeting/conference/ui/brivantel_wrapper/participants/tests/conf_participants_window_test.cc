// The participants window in a loopback room (offscreen): chair (this
// process) hosts as an administrator; "bob" and "carl" enter with
// nicknames. The window's management bar changes the room's run state at
// the server and follows it; the name search shows the matching rows and
// keeps them current; the attendee list's departures and replaced
// records reach the trees; the function panel docks the window, pops it
// out and takes it back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_function_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_search_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

// Run-state bits.
constexpr uint32_t kLocked = 1u << 1;
// Bit 6, so a mask of 64. The management bar test reaches the same state through room attribute 6
// at the server.
constexpr uint32_t kAllMuted = 1u << 6;

// The tests share one room, one window and the same two peers. A test that changes a nickname, the
// search text, the run state or who is in the room puts it back before it ends, since later tests
// count on three attendees named Chair, Bob and Carl.
class ParticipantsWindowTest : public testing::Test {
 protected:
  // An early return leaves started_ false, so SetUp then fails every test and prints error_. The
  // window must exist before the peers enter, because the last wait reads its tree.
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    if (!room_->Start(&error_))
      return;
    InstallParticipantsWindowMaker(true);
    room_->center()->GetAccountInfo("chair");
    if (!room_->center()->CreateParticipantsWindow()) {
      error_ = "no window";
      return;
    }
    emit room_->center()->control_center()->sig_EnterConference(true);
    // The window's own entry handler is called directly here, besides the signal sent through the
    // control center.
    window()->OnEnterConference(0);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error_))
      return;
    // Three rows are chair, bob and carl. The wait is on the tree, not on the room's list, so the
    // tests start with the rows in place.
    started_ = PumpUntil([] { return tree()->row_count() == 3; });
  }
  // The window goes first, while the room and its data center still exist. The room goes last
  // because center() and cc() are reached through it.
  static void TearDownTestSuite() {
    delete window();
    InstallParticipantsWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  // The instance is looked up on each call and no pointer is kept in the fixture.
  static ConfParticipantsWindow* window() {
    return ConfParticipantsWindow::GetInstance(false);
  }
  static ConfParticipantsTree* tree() { return window()->participants_tree(); }
  static ConfParticipantsSearchTree* search() {
    return window()->search_tree();
  }
  // This is the client's copy of the run state, not the server's. With no state yet it gives 0, so
  // a wait for a cleared bit also passes then.
  static uint32_t RunFlags() {
    const std::optional<QConfRunState> state = center()->GetRunState();
    return state ? state->Get().mode_flags() : 0;
  }
  // The result of the wait is dropped: a search that never runs shows up in the caller's next
  // expectation.
  static void Search(const std::string& text) {
    window()->search_edit()->setText(QString::fromStdString(text));
    // The search runs queued after the edit's change.
    PumpUntil([&] { return search()->search_text() == text; });
  }
  // The peer itself sends the new nickname. The wait covers both the data center's record and the
  // main tree's row, but not the search tree. Failures use ADD_FAILURE because an ASSERT cannot be
  // used in a function that returns bool.
  static bool Rename(const std::string& account, const std::string& name) {
    std::string error;
    if (!room_->PeerStep(
            account, {{"op", "modify_nickname"}, {"nickname", name}}, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->Get().name() == name &&
             tree()->ItemState(account)->display_name().toStdString() == name;
    });
  }

  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* ParticipantsWindowTest::room_ = nullptr;
bool ParticipantsWindowTest::started_ = false;
std::string ParticipantsWindowTest::error_;

TEST_F(ParticipantsWindowTest, TheWindowIsMadeOnceAndNamed) {
  EXPECT_EQ("participants_window", window()->objectName().toStdString());
  EXPECT_EQ(window(),
            center()->GetDockableWindow(ConfDockableKind::kParticipants));
  // A second request succeeds without making another window, as the next check shows.
  EXPECT_TRUE(center()->CreateParticipantsWindow());
  EXPECT_EQ(window(), ConfParticipantsWindow::GetInstance(true));
  EXPECT_EQ("Participants(3)", window()->windowTitle().toStdString());
}

TEST_F(ParticipantsWindowTest, TheManagementBarChangesTheRoomAndFollowsIt) {
  EXPECT_FALSE(window()->toolbar()->isHidden()) << "chair administers";
  QPushButton* mute =
      window()->tool_button(ConfParticipantsWindow::kAllMuteButton);
  QPushButton* lock =
      window()->tool_button(ConfParticipantsWindow::kLockRoomButton);
  QPushButton* more =
      window()->tool_button(ConfParticipantsWindow::kMoreButton);
  EXPECT_EQ("Mute all", mute->text().toStdString());
  EXPECT_EQ("Lock room", lock->text().toStdString());
  // The text names what the next click will do, so it is the opposite of the state: with bit 6 set
  // the mute button reads "Unmute".
  struct Case {
    QPushButton* button;
    uint32_t bit;
    const char* on_text;
    const char* off_text;
  } const kCases[] = {
      {mute, kAllMuted, "Unmute", "Mute all"},
      {lock, kLocked, "Unlock room", "Lock room"},
  };
  for (const Case& c : kCases) {
    c.button->click();
    EXPECT_TRUE(PumpUntil([&] { return (RunFlags() & c.bit) != 0; }));
    // Waiting for the text as well as the bit makes the second click start from a window that
    // already shows the changed state.
    EXPECT_TRUE(
        PumpUntil([&] { return c.button->text().toStdString() == c.on_text; }));
    c.button->click();
    EXPECT_TRUE(PumpUntil([&] { return (RunFlags() & c.bit) == 0; }));
    EXPECT_TRUE(PumpUntil(
        [&] { return c.button->text().toStdString() == c.off_text; }));
  }
  // Another manager's change (the room's own here) moves the buttons too.
  ASSERT_TRUE(room_->server()->SetRoomAttribute(6, 1));
  EXPECT_TRUE(PumpUntil([&] { return mute->text() == "Unmute"; }));
  ASSERT_TRUE(room_->server()->SetRoomAttribute(6, 0));
  EXPECT_TRUE(PumpUntil([&] { return mute->text() == "Mute all"; }));
  // "More" opens a new room authority dialog each time.
  EXPECT_TRUE(more->isEnabled());
  EXPECT_EQ("More", more->text().toStdString());
  for (int round = 0; round < 2; ++round) {
    more->click();
    ConfRoomAuthorityDialog* dialog = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* found = dynamic_cast<ConfRoomAuthorityDialog*>(widget);
      // The list of top-level widgets holds hidden ones too, so only a visible dialog counts as
      // the one just opened.
      if (found && found->isVisible())
        dialog = found;
    }
    ASSERT_NE(nullptr, dialog) << round;
    EXPECT_EQ("Conference authority", dialog->windowTitle().toStdString());
    QPointer<QWidget> watch = dialog;
    dialog->close();
    // Deferred deletions normally wait for the event loop. Delivering them here makes the check
    // below immediate. After this only the QPointer may be read, as the plain dialog pointer may
    // dangle.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull()) << "deleted on close";
  }
}

TEST_F(ParticipantsWindowTest, TheSearchShowsTheMatchingRows) {
  // Matching is by any part of the nickname and minds case: "ob" is in "Bob", but "bob" finds
  // nothing even though it is an account name.
  struct Case {
    const char* text;
    std::vector<std::string> rows;  // empty: the no-result page
  } const kCases[] = {
      {"ob", {"bob"}},
      {"C", {"carl", "chair"}},
      {"a", {"chair", "carl"}},
      {"bob", {}},
      {"Bobby", {}},
  };
  // Chair's nickname is "Chair".
  for (const Case& c : kCases) {
    Search(c.text);
    if (c.rows.empty()) {
      EXPECT_EQ(window()->no_result_label(), window()->current_page())
          << c.text;
      continue;
    }
    EXPECT_EQ(search(), window()->current_page()) << c.text;
    std::vector<std::string> shown = search()->ShownAccounts();
    std::vector<std::string> expected = c.rows;
    // Both lists are sorted, so the order of the rows is not tested here.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, shown) << c.text;
  }
  // Renaming keeps the result current.
  Search("ob");
  // "Rob" and "Robert" still contain "ob", so bob stays in the result. Carl joins it when renamed
  // "Bob", which makes two rows, and "Bert" then drops bob and leaves carl alone.
  ASSERT_TRUE(Rename("bob", "Rob"));
  EXPECT_EQ((std::vector<std::string>{"bob"}), search()->ShownAccounts());
  ASSERT_TRUE(Rename("bob", "Robert"));
  ASSERT_TRUE(Rename("carl", "Bob"));
  EXPECT_TRUE(PumpUntil([] { return search()->row_count() == 2; }));
  ASSERT_TRUE(Rename("bob", "Bert"));
  EXPECT_EQ((std::vector<std::string>{"carl"}), search()->ShownAccounts());
  // An empty text shows the main tree again.
  Search("");
  EXPECT_EQ(tree(), window()->current_page());
  ASSERT_TRUE(Rename("bob", "Bob"));
  ASSERT_TRUE(Rename("carl", "Carl"));
}

TEST_F(ParticipantsWindowTest, ReplacedRecordsAndDeparturesReachTheTrees) {
  // A record the entry replaced is loaded like an arrival: its row takes
  // the new name.
  std::optional<QConfAttendee> old_record = center()->FindAttendee("carl");
  ASSERT_TRUE(old_record);
  QConfAttendee new_record = *old_record;
  // Only the copy may change: old_record must keep "Carl", since the second update below uses it
  // to restore the row.
  new_record.Mutable()->set_name("Carla");
  // The handler is called directly and the rows are read at once, so the update must be complete
  // when it returns.
  window()->OnAttendeesUpdated({*old_record}, {new_record});
  EXPECT_EQ("Carla", tree()->ItemState("carl")->display_name().toStdString());
  window()->OnAttendeesUpdated({new_record}, {*old_record});
  EXPECT_EQ("Carl", tree()->ItemState("carl")->display_name().toStdString());

  // A departure takes the row from the tree and from the search result.
  Search("arl");
  ASSERT_EQ((std::vector<std::string>{"carl"}), search()->ShownAccounts());
  std::string error;
  ASSERT_TRUE(room_->RemovePeer("carl", &error)) << error;
  // There is no wait here: by the time RemovePeer returns, the departure must have reached both
  // trees.
  EXPECT_EQ(nullptr, tree()->FindItem("carl"));
  EXPECT_EQ(nullptr, search()->FindItem("carl"));
  EXPECT_EQ(window()->no_result_label(), window()->current_page());
  // An arrival whose name matches joins the search result.
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error)) << error;
  EXPECT_TRUE(PumpUntil([] { return tree()->FindItem("carl") != nullptr; }));
  EXPECT_NE(nullptr, search()->FindItem("carl"));
  // The arrival also brings the window back from the no-result page to the search tree.
  EXPECT_EQ(search(), window()->current_page());
  Search("");
}

TEST_F(ParticipantsWindowTest, TheFunctionPanelDocksPopsOutAndTakesBack) {
  ConfFunctionPanel panel(0, nullptr);
  panel.resize(280, 600);
  panel.show();
  QAbstractButton* tab = panel.button(ConfFunctionPanel::kParticipantsButton);
  ASSERT_NE(nullptr, tab);
  EXPECT_TRUE(tab->isEnabled());
  // Constructing the panel is enough to dock the existing window; the test makes no docking call.
  EXPECT_TRUE(panel.isAncestorOf(window()));
  EXPECT_EQ(0, window()->frame_index());
  EXPECT_EQ("Participants(3)", tab->text().toStdString());

  cc()->PopupParticipants(0, true);
  EXPECT_TRUE(window()->isWindow());
  EXPECT_TRUE(window()->isVisible());
  EXPECT_FALSE(panel.isAncestorOf(window()));
  EXPECT_FALSE(tab->isEnabled());
  // The floating window gets a width of its own, 330, not the panel's 280.
  EXPECT_EQ(QSize(330, 600), window()->size());
  // Closing the floating window docks it back.
  window()->close();
  EXPECT_TRUE(panel.isAncestorOf(window()));
  EXPECT_TRUE(tab->isEnabled());
  // The panel is a local object and a Qt parent deletes its children. Still docked, the shared
  // window would be destroyed with it, before TearDownTestSuite deletes it.
  panel.UndockWindow(ConfDockableKind::kParticipants);
}

}  // namespace
}  // namespace conf
