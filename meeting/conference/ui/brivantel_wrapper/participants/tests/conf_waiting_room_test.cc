// The waiting room page in a loopback room (offscreen): chair (this
// process) hosts as an administrator with "bob" in the room, then locks
// the room, so that every further peer waits to enter. The page lists the
// waiting peers with the names they gave, admits and refuses them one by
// one and all at once, and sends them texts; a departure from the waiting
// room takes the row away.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QTextEdit>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "meeting/common/error_codes.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_waiting_room_page.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/waiting_list_operation_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_tool_tip.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

// Bit 1 of the run state's mode_flags, value 2: flags of 3 read as locked, flags of 1 do not.
constexpr uint32_t kLocked = 1u << 1;

// One room, one window and one server serve the whole suite, so each test has to leave the room as
// it found it, with chair and bob inside and nobody waiting. SetUp() refuses to run a test when
// the shared start did not finish, and TearDown() clears what a test left behind.
class WaitingRoomTest : public testing::Test {
 protected:
  // Each step needs the one before it, so a failed step returns early and leaves started_ false;
  // SetUp() then fails every test with error_ as the message.
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    if (!room_->Start(&error_))
      return;
    // Installed before the window is asked for below, and taken out again in TearDownTestSuite().
    InstallParticipantsWindowMaker(true);
    room_->center()->GetAccountInfo("chair");
    if (!room_->center()->CreateParticipantsWindow()) {
      error_ = "no window";
      return;
    }
    // The entry is announced by hand: the signal for those listening to the control center, then
    // the window's own handler, called directly.
    emit room_->center()->control_center()->sig_EnterConference(true);
    window()->OnEnterConference(0);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_))
      return;
    // Bob is added before this step because a peer that comes after the lock is held in the
    // waiting room. The server changes at once but chair learns of it through the UI loop, so the
    // lock is awaited in chair's own run state.
    if (!room_->server()->SetRoomAttribute(0, 1) ||
        !PumpUntil([] { return (RunFlags() & kLocked) != 0; })) {
      error_ = "the room did not lock";
      return;
    }
    // The two rows are chair and bob.
    started_ = PumpUntil([] { return tree()->row_count() == 2; });
  }
  static void TearDownTestSuite() {
    // The window goes first, while the room whose center made it still exists.
    delete window();
    InstallParticipantsWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }
  // Clears both kinds of leftovers: peers still waiting are killed, and peers that a test admitted
  // are removed as attendees. The tests reuse the same names, so a dave left in the room by one
  // would disturb the next one's arrival.
  void TearDown() override {
    // Nobody waits between the cases.
    for (const std::string& account : room_->server()->WaitingAccounts())
      room_->KillPeer(account);
    // The server's list and the page's rows empty at different times; the page follows only while
    // the UI loop runs.
    EXPECT_TRUE(PumpUntil([] { return page()->row_count() == 0; }));
    for (const char* account : {"dave", "erin", "fred", "gina"}) {
      // Most tests admit only some of these accounts or none, so those that are not attendees are
      // passed over.
      if (room_->center()->FindAttendee(account)) {
        std::string error;
        EXPECT_TRUE(room_->RemovePeer(account, &error)) << error;
      }
    }
  }

  static ConfParticipantsWindow* window() {
    return ConfParticipantsWindow::GetInstance(false);
  }
  static ConfParticipantsTree* tree() { return window()->participants_tree(); }
  static ConfWaitingRoomPage* page() { return window()->waiting_room_page(); }
  static ConfWaitingList* list() { return page()->waiting_list(); }
  // Found by object name, as is the text edit below: renaming the widget in the page makes the
  // lookup return null.
  static QComboBox* combo() {
    return page()->findChild<QComboBox*>("waiting_list_combo");
  }
  static QTextEdit* text_edit() {
    return page()->findChild<QTextEdit*>("waiting_room_text");
  }
  // Gives 0 when there is no run state yet, which a caller waiting for a flag simply reads as "not
  // set" and keeps pumping.
  static uint32_t RunFlags() {
    const std::optional<QConfRunState> state = room_->center()->GetRunState();
    return state ? state->Get().mode_flags() : 0;
  }
  // Returns only once the peer has its row in the list, so successive calls fix the order of the
  // rows. False means that the peer could not be added or that its row never came.
  static bool Wait(const std::string& account, const std::string& name) {
    std::string error;
    if (!room_->AddWaitingPeer(account, name, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return PumpUntil([&] { return list()->FindRow(account) >= 0; });
  }
  // Reads the account kept as item data, not the label. The entry for all receivers has an empty
  // account, so with dave and erin waiting the result is "", "dave", "erin".
  static std::vector<std::string> ComboAccounts() {
    std::vector<std::string> accounts;
    for (int i = 0; i < combo()->count(); ++i)
      accounts.push_back(combo()->itemData(i).toString().toStdString());
    return accounts;
  }
  // The buttons sit in column 1 of the account's row. Null when the account has no row, so a test
  // calls Wait() before it clicks one.
  static WaitingListOperationWidget* Buttons(const std::string& account) {
    const int row = list()->FindRow(account);
    return row < 0 ? nullptr
                   : dynamic_cast<WaitingListOperationWidget*>(
                         list()->cellWidget(row, 1));
  }
  // Asks the server, not the page, so it tells whether the entry has been decided regardless of
  // what the list shows.
  static bool Waits(const std::string& account) {
    for (const std::string& waiting : room_->server()->WaitingAccounts()) {
      if (waiting == account)
        return true;
    }
    return false;
  }
  // Once the server decided (chair's request has gone out on the UI
  // loop), the peer's answer.
  static bool EntryAnswer(const std::string& account, int32_t result) {
    // False when the account has no peer, when the server keeps holding it, or when no event with
    // this very result comes. A result of 0 is an admission.
    integration::ClientProcess* peer = room_->peer(account);
    return peer && PumpUntil([&] { return !Waits(account); }) &&
           peer->WaitFor(
               integration::Event("entry_result", {{"result", result}}));
  }
  // Pumps until the access server has received `count` waiting-room texts
  // in all.
  static bool TextsSent(size_t count) {
    // The count runs over the server's whole event log, so callers add to a starting count taken
    // with Received831(). An excess also passes here; an exact total needs Received831()
    // afterwards.
    return PumpUntil([count] {
      return room_->server()->events().Count(
                 [](const testserver::ServerEvent& e) {
                   return e.type == testserver::ServerEvent::kReceived &&
                          e.command == testserver::kWaitingRoomTextRequest;
                 }) >= count;
    });
  }
  static size_t Received831() {
    // The same count as in TextsSent(), read at once without pumping.
    return room_->server()->events().Count(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kReceived &&
                 e.command == testserver::kWaitingRoomTextRequest;
        });
  }
  // Matches on the account, so "" chooses the entry for all. An account that is not listed leaves
  // the selection as it was.
  static void SelectReceiver(const std::string& account) {
    for (int i = 0; i < combo()->count(); ++i) {
      if (combo()->itemData(i).toString().toStdString() == account)
        combo()->setCurrentIndex(i);
    }
  }

  // Static because SetUpTestSuite() and TearDownTestSuite() run without a test object.
  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* WaitingRoomTest::room_ = nullptr;
bool WaitingRoomTest::started_ = false;
std::string WaitingRoomTest::error_;

TEST_F(WaitingRoomTest, RowsFollowArrivalsAnswersAndDepartures) {
  EXPECT_TRUE(window()->waiting_room_button()->isHidden());
  ASSERT_TRUE(Wait("dave", "Dave"));
  ASSERT_TRUE(Wait("erin", "<b>x</b>"));
  ASSERT_TRUE(Wait("fred", "Fred"));
  EXPECT_EQ((std::vector<std::string>{"dave", "erin", "fred"}),
            list()->Accounts());
  EXPECT_EQ((std::vector<std::string>{"", "dave", "erin", "fred"}),
            ComboAccounts());
  EXPECT_EQ("Waiting room(3)",
            window()->waiting_room_button()->text().toStdString());
  EXPECT_FALSE(window()->waiting_room_button()->isHidden());
  // A peer's name shows as it stands, never as markup.
  const QTableWidgetItem* erin = list()->item(list()->FindRow("erin"), 0);
  EXPECT_EQ("<b>x</b>", erin->text().toStdString());
  // Qt shows a tool tip that looks like markup as rich text, so the name has to be checked as it
  // is displayed and not only as it is stored.
  EXPECT_EQ("<b>x</b>", ShownToolTip(erin->toolTip()));
  // Index 2 is erin: 0 is the entry for all and 1 is dave.
  EXPECT_EQ("<b>x</b>", combo()->itemText(2).toStdString());

  // "Allow" admits: the peer enters and its row goes.
  Buttons("dave")->allow_button()->click();
  EXPECT_TRUE(EntryAnswer("dave", 0));
  EXPECT_TRUE(PumpUntil([] {
    return list()->FindRow("dave") < 0 && tree()->FindItem("dave") != nullptr;
  }));
  // "Reject" refuses.
  Buttons("erin")->reject_button()->click();
  EXPECT_TRUE(EntryAnswer("erin", common::REFUSED_ENTRY_LOCK_STATE));
  EXPECT_TRUE(PumpUntil([] { return list()->FindRow("erin") < 0; }));
  // A refused peer must not turn up among the attendees.
  EXPECT_EQ(nullptr, tree()->FindItem("erin"));
  // Giving up leaves the waiting room too.
  room_->KillPeer("fred");
  EXPECT_TRUE(PumpUntil([] { return list()->rowCount() == 0; }));
  EXPECT_EQ((std::vector<std::string>{""}), ComboAccounts());
  EXPECT_TRUE(window()->waiting_room_button()->isHidden());
  // A refused peer neither waits nor attends, so TearDown() would pass over it; erin is ended here
  // because later tests add an erin again.
  room_->KillPeer("erin");
}

TEST_F(WaitingRoomTest, AnArrivalIsToldAndItsRowShowsItsButtonsWhole) {
  // Another test's dave may have left the same notice on the screen; closing it first means that
  // the toast found below belongs to this arrival.
  CloseNotices();
  ASSERT_TRUE(Wait("dave", "Dave"));
  // The host is told of the arrival, the name in its isolate.
  const QString told = QObject::tr("%1 is waiting in the waiting room.")
                           .arg(QString::fromUtf8("\u2068Dave\u2069"));
  EXPECT_TRUE(PumpUntil([&] { return ToastShows(told); }));
  // No row numbers; each row's buttons fit their cell, texts whole.
  EXPECT_TRUE(list()->verticalHeader()->isHidden());
  WaitingListOperationWidget* buttons = Buttons("dave");
  ASSERT_NE(nullptr, buttons);
  // The size hint is the room a button needs for its whole text, so the cell is measured against
  // the need and not against the size the button happens to have.
  const QSize reject = buttons->reject_button()->sizeHint();
  const QSize allow = buttons->allow_button()->sizeHint();
  EXPECT_GE(list()->columnWidth(1), reject.width() + allow.width());
  EXPECT_GE(list()->rowHeight(list()->FindRow("dave")),
            std::max(reject.height(), allow.height()));
  // The message box holds a few lines, across the page's width.
  EXPECT_GE(text_edit()->height(),
            text_edit()->fontMetrics().lineSpacing() * 3);
  constexpr int kPanelWidth = 290;
  // Lays the page out at a fixed width without resizing the window. The text edit must then take
  // at least 290 * 3 / 4 = 217 pixels.
  page()->layout()->setGeometry(QRect(0, 0, kPanelWidth, 600));
  EXPECT_GE(text_edit()->width(), kPanelWidth * 3 / 4);
  room_->KillPeer("dave");
}

TEST_F(WaitingRoomTest, AllowAllAndRejectAllAnswerEveryRow) {
  // On an empty list nothing is sent.
  QPushButton* reject_all =
      page()->findChild<QPushButton*>("reject_all_button");
  QPushButton* allow_all = page()->findChild<QPushButton*>("allow_all_button");
  ASSERT_NE(nullptr, reject_all);
  ASSERT_NE(nullptr, allow_all);
  // No row exists yet, and the click must not carry over: dave and erin, who come next, still wait
  // and are refused below.
  allow_all->click();
  ASSERT_TRUE(Wait("dave", "Dave"));
  ASSERT_TRUE(Wait("erin", "Erin"));
  reject_all->click();
  EXPECT_TRUE(EntryAnswer("dave", common::REFUSED_ENTRY_LOCK_STATE));
  EXPECT_TRUE(EntryAnswer("erin", common::REFUSED_ENTRY_LOCK_STATE));
  EXPECT_TRUE(PumpUntil([] { return list()->rowCount() == 0; }));
  // Refused peers are not covered by TearDown(), so they are ended here.
  room_->KillPeer("dave");
  room_->KillPeer("erin");

  ASSERT_TRUE(Wait("fred", "Fred"));
  ASSERT_TRUE(Wait("gina", "Gina"));
  allow_all->click();
  EXPECT_TRUE(EntryAnswer("fred", 0));
  EXPECT_TRUE(EntryAnswer("gina", 0));
  // Both effects are awaited together, as the rows and the tree need not change at the same
  // moment. TearDown() removes the two new attendees.
  EXPECT_TRUE(PumpUntil([] {
    return list()->rowCount() == 0 && tree()->FindItem("fred") &&
           tree()->FindItem("gina");
  }));
}

TEST_F(WaitingRoomTest, TextsGoToAllOrToTheChosenReceiver) {
  ASSERT_TRUE(Wait("dave", "Dave"));
  ASSERT_TRUE(Wait("erin", "Erin"));
  QPushButton* send = page()->findChild<QPushButton*>("send_button");
  ASSERT_NE(nullptr, send);
  EXPECT_FALSE(text_edit()->acceptRichText());
  // Starting point for the exact counts below, as the log may already hold texts.
  size_t sent = Received831();
  struct Case {
    const char* receiver;  // "" for "All"
    const char* text;
    std::vector<std::string> readers;
  } const kCases[] = {
      {"", "Please wait", {"dave", "erin"}},
      {"erin", "<i>Only Erin</i>", {"erin"}},
      {"dave", "Only Dave", {"dave"}},
      {"", "Nearly there", {"dave", "erin"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    SelectReceiver(c.receiver);
    text_edit()->setPlainText(QString::fromUtf8(c.text));
    send->click();
    // The edit is already empty when click() returns, before the server is known to have the text.
    EXPECT_TRUE(text_edit()->toPlainText().isEmpty()) << "sent and cleared";
    ++sent;
    EXPECT_TRUE(TextsSent(sent));
  }
  // Each peer's texts arrive in order: exactly those addressed to it.
  for (const char* account : {"dave", "erin"}) {
    // For dave this gives "Please wait", "Only Dave", "Nearly there"; erin gets her own text, tags
    // included, in the middle.
    std::vector<std::string> expected;
    for (const Case& c : kCases) {
      for (const std::string& reader : c.readers) {
        if (reader == account)
          expected.push_back(c.text);
      }
    }
    for (const std::string& text : expected) {
      EXPECT_TRUE(room_->peer(account)->WaitFor(
          integration::Event("waiting_room_text", {{"text", text}})))
          << account << " " << text;
    }
  }
  // The texts a peer skipped never come later.
  SelectReceiver("");
  text_edit()->setPlainText("Last");
  send->click();
  EXPECT_TRUE(TextsSent(++sent));
  for (const char* account : {"dave", "erin"}) {
    // Matches any text, so a text meant for the other peer that came late would be caught here in
    // place of "Last".
    std::optional<nlohmann::json> next =
        room_->peer(account)->WaitFor(integration::Event("waiting_room_text"));
    ASSERT_TRUE(next) << account;
    EXPECT_EQ("Last", next->value("text", std::string())) << account;
  }
  // An empty text sends nothing and leaves the edit as it is.
  text_edit()->clear();
  send->click();
  SelectReceiver("dave");
  text_edit()->setPlainText("Again");
  send->click();
  EXPECT_TRUE(TextsSent(++sent));
  // Four cases, "Last" and "Again" make six over the starting count. The check comes after "Again"
  // has arrived, so a request from the earlier empty click would show as a seventh.
  EXPECT_EQ(sent, Received831()) << "the empty text went nowhere";
  std::optional<nlohmann::json> next =
      room_->peer("dave")->WaitFor(integration::Event("waiting_room_text"));
  ASSERT_TRUE(next);
  EXPECT_EQ("Again", next->value("text", std::string()));
  // The receiver list follows the departures.
  room_->KillPeer("dave");
  EXPECT_TRUE(PumpUntil([] {
    return ComboAccounts() == std::vector<std::string>{"", "erin"};
  }));
}

TEST_F(WaitingRoomTest, TheWaitingListAnswerReplacesTheRows) {
  ASSERT_TRUE(Wait("dave", "Dave"));
  // Zoe exists only in this made-up answer and the server knows nothing of her, so her row shows
  // that the answer replaces the list and is not merged with dave's.
  QConfWaitEntryAttendee stale;
  stale.Mutable()->set_account("zoe");
  stale.Mutable()->set_name("Zoe");
  window()->OnGetWaitingListResult(0, {stale});
  EXPECT_EQ((std::vector<std::string>{"zoe"}), list()->Accounts());
  EXPECT_EQ((std::vector<std::string>{"", "zoe"}), ComboAccounts());
  // A refused answer changes nothing.
  window()->OnGetWaitingListResult(-2008, {});
  EXPECT_EQ((std::vector<std::string>{"zoe"}), list()->Accounts());
  // The room's own answer puts the real waiting room back.
  ASSERT_EQ(
      0, room_->center()->business_wrapper()->business()->QueryWaitingRoom());
  // The call above only sends the request; the rows change when the server's answer comes in
  // through the UI loop.
  EXPECT_TRUE(PumpUntil(
      [] { return list()->Accounts() == std::vector<std::string>{"dave"}; }));
  EXPECT_EQ("Dave", list()->item(0, 0)->text().toStdString());
  // An accepted empty answer does clear the rows, unlike the refused one above, though the server
  // still holds dave until TearDown().
  window()->OnGetWaitingListResult(0, {});
  EXPECT_EQ(0, list()->rowCount());
  EXPECT_EQ((std::vector<std::string>{""}), ComboAccounts());
  EXPECT_TRUE(window()->waiting_room_button()->isHidden());
}

TEST_F(WaitingRoomTest, AnAttendeeWithoutTheRoleSeesNoWaitingRoom) {
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 0));
  // The role changes on the server first; this is how the test sees that chair's side has learned
  // of it, before dave arrives.
  ASSERT_TRUE(
      PumpUntil([] { return !room_->center()->IsSelfSpeechUnrestricted(); }));
  std::string error;
  // Added directly and not through Wait(), which would pump for a row that must not appear.
  ASSERT_TRUE(room_->AddWaitingPeer("dave", "Dave", &error)) << error;
  // bob, still in the room, hears of nothing either way; chair's list
  // stays empty while the server holds dave.
  EXPECT_EQ((std::vector<std::string>{"dave"}),
            room_->server()->WaitingAccounts());
  room_->KillPeer("dave");
  EXPECT_TRUE(
      PumpUntil([] { return room_->server()->WaitingAccounts().empty(); }));
  EXPECT_EQ(0, list()->rowCount());
  EXPECT_TRUE(window()->waiting_room_button()->isHidden());
  // Gives chair the role back, since the room is shared and the other tests need a host who sees
  // the waiting room.
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 2));
  ASSERT_TRUE(
      PumpUntil([] { return room_->center()->IsSelfSpeechUnrestricted(); }));
}

}  // namespace
}  // namespace conf
