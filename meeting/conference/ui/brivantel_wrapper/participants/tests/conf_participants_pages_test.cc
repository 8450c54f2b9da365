// The room authority dialog, the speaker seats and the participant
// settings menu in a loopback room (offscreen): chair (this process) hosts
// as an administrator; "bob" enters as an ordinary attendee and "carl" as
// a temporary administrator (role 2). The dialog's buttons reach the
// server as room attributes and follow the run state; the seats follow the
// peers' applications and speeches by the seats' rules; the settings menu
// offers what the own role allows and its boxes reach the server.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QDataStream>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidgetItem>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_more_functions_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_more_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_room_authority_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_list.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_menu.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_page.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_speak_seats_select_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_tool_tip.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/server/access_server.h"
#include "tests/server/server_events.h"
#include "tests/server/test_server.h"
#include "widgets/toast_widget.h"

namespace conf {
namespace {

// The accounts whose monitoring window was asked for, in order.
std::vector<std::string>& MonitorOpenings() {
  // Allocated once and left allocated, so no destructor runs for it at process exit.
  // RecordMonitorOpening() is a free function with nothing captured, so the list it fills has to
  // live outside any test object.
  static auto* openings = new std::vector<std::string>();
  return *openings;
}

// Installed as the show_monitor opener around a single click in TheMenuOffersWhatTheRolesAllow.
// The list is cleared before that click, so afterwards it must equal exactly the one account the
// menu was opened for.
void RecordMonitorOpening(const std::string& account) {
  MonitorOpenings().push_back(account);
}

using Seat = ConfSpeakSeatsList::Seat;
using SeatList = std::list<std::pair<std::string, std::string>>;

// Bits of an attendee's flags(). Masked with both bits (value 3), a record reads 2 while speaking,
// 1 while applying and 0 when quiet; the other bits are masked out before a comparison for
// equality.
constexpr uint32_t kSpeaking = 1u << 1;
constexpr uint32_t kApplying = 1u << 0;

// Toasts are windows of their own, so they are looked for among the top-level widgets, and hidden
// ones are skipped. The text comes from the child label with the object name "message_label"; a
// toast without one adds nothing.
std::vector<QString> VisibleToastTexts() {
  std::vector<QString> texts;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* toast = dynamic_cast<ToastWidget*>(widget);
    if (!toast || !toast->isVisible())
      continue;
    if (auto* label = toast->findChild<QLabel*>("message_label"))
      texts.push_back(label->text());
  }
  return texts;
}

// Matches a part of the text, so a caller can ask for a fragment such as "-2027" without knowing
// the whole message.
bool ToastShows(const QString& part) {
  const std::vector<QString> texts = VisibleToastTexts();
  return std::any_of(texts.begin(), texts.end(),
                     [&](const QString& text) { return text.contains(part); });
}

// One room and one participants window serve every test of the suite, which is why the state is
// static. SetUp() resets seats, options and floors, but not roles, nicknames or who is present: a
// test that changes those has to put back chair's role 2, carl's name and both peers before it
// ends.
class ParticipantsPagesTest : public testing::Test {
 protected:
  // Runs once before the first test. A failure here returns early with the reason in error_ and
  // started_ still false; SetUp() then fails every test with that text instead of letting it run
  // into a half-built room.
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    // Set ahead of AddPeer() below, so that carl enters already holding role 2.
    room_->set_peer_role("carl", 2);
    if (!room_->Start(&error_))
      return;
    InstallParticipantsWindowMaker(true);
    room_->center()->GetAccountInfo("chair");
    if (!room_->center()->CreateParticipantsWindow()) {
      error_ = "no window";
      return;
    }
    // The window is told of the entry by hand, through the signal and its own slot, before bob and
    // carl are added. They therefore arrive at a window that already considers itself in the
    // conference.
    emit cc()->sig_EnterConference(true);
    window()->OnEnterConference(0);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error_))
      return;
    // Three rows are chair, bob and carl. The suite counts as started once all of them are in the
    // tree, since the tests use both peers without waiting for them again.
    started_ = PumpUntil([] { return tree()->row_count() == 3; });
  }
  static void TearDownTestSuite() {
    // The window goes before the room, because it works on the data center and control center that
    // the room holds. If the window was not created and the pointer is null, the delete does
    // nothing.
    delete window();
    InstallParticipantsWindowMaker(false);
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    // The peers are quieted before the seats are emptied. An application still open at the
    // emptying could be seated again by a later update of that peer, and the test would start with
    // a seat it did not ask for.
    QuietPeers();
    emit cc()->sig_EmptySpeakSeatsAccountList();
    // The settings outlive each test, so the three options are written back every time: applicants
    // are seated automatically, a finished first speaker moves to the end, and offline seats are
    // kept.
    ConfSettingData::SpeakSeats& options = center()->settings()->speak_seats;
    options.auto_add_apply_speakers = true;
    options.position_after_speech = 0;
    options.auto_remove_offline = false;
  }

  // These accessors look their object up on each call instead of caching it, and they are static,
  // so lambdas without captures, as handed to PumpUntil(), can use them.
  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  static ConfParticipantsWindow* window() {
    return ConfParticipantsWindow::GetInstance(false);
  }
  static ConfParticipantsTree* tree() { return window()->participants_tree(); }
  static ConfSpeakSeatsList* seats() {
    return window()->speak_seats_page()->seats_list();
  }
  // Yields 0 when there is no run state, the same as a room with every bit clear. A test that must
  // tell the two apart asks GetRunState() itself, as the authority button test does.
  static uint32_t RunFlags() {
    const std::optional<QConfRunState> state = center()->GetRunState();
    return state ? state->Get().mode_flags() : 0;
  }
  static integration::ClientProcess* peer(const std::string& account) {
    return room_->peer(account);
  }
  // Records the failure with ADD_FAILURE and returns false, because gtest's ASSERT macros need a
  // function returning void. Callers wrap the call in ASSERT_TRUE to stop the test there.
  static bool Step(const std::string& account, const nlohmann::json& step) {
    std::string error;
    if (!room_->PeerStep(account, step, &error)) {
      ADD_FAILURE() << error;
      return false;
    }
    return true;
  }
  // Reads chair's record of the account, whereas OwnFlagsOf() asks the peer for its own; the two
  // can differ for a while after a change. An account that is not in the room gives 0 and so reads
  // as quiet.
  static uint32_t FlagsOf(const std::string& account) {
    const std::optional<QConfAttendee> attendee =
        center()->FindAttendee(account);
    return attendee ? attendee->Get().flags() : 0;
  }
  // The accounts come in row order, so comparing this with an expected vector checks the places as
  // well as the members.
  static std::vector<std::string> SeatAccounts() {
    std::vector<std::string> accounts;
    for (const Seat& seat : seats()->Seats())
      accounts.push_back(seat.account);
    return accounts;
  }
  // Counts every such request logged by the server, whoever sent it, with no starting point.
  // Callers therefore take the count before their action and look for growth, as SentSince() does.
  static size_t Received(uint16_t command) {
    return room_->server()->events().Count(
        [command](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kReceived &&
                 e.command == command;
        });
  }
  // Pumps until the server has received `command` more often than
  // `before` (the request went out on the UI loop).
  static bool SentSince(uint16_t command, size_t before) {
    return PumpUntil([&] { return Received(command) > before; });
  }
  // The peer's flags as its own record has them, which it hears of after
  // chair may have; 0 when it does not answer.
  static uint32_t OwnFlagsOf(const std::string& account) {
    std::string error;
    // The error text is dropped, because the callers poll this and report with the peer's
    // transcript once they give up. A missing "own" object or "flags" field falls back to 0 as
    // well.
    const std::optional<nlohmann::json> state =
        room_->PeerStep(account, {{"op", "state"}}, &error);
    return state ? state->value("own", nlohmann::json::object())
                       .value("flags", 0u)
                 : 0;
  }
  // Waits until the peer's own record shows the floor chair just gave
  // (`speaking`) or took back. Chair's answer and the push to the peer
  // travel apart, and the peer may answer a step before that push reached
  // its record: a peer given the floor and quiet again could still show
  // the record from before both, apply on it, and be refused when the late
  // pushes land. So every change chair makes to a peer's floor waits here,
  // and the peer's record is current for the next step.
  static bool PeerHearsFloor(const std::string& account, bool speaking) {
    // The applying bit is part of the comparison. A peer given the floor must read exactly 2, so
    // one whose record still shows its application (3) has to be polled further.
    const uint32_t expected = speaking ? kSpeaking : 0;
    if (PumpUntil([&] {
          return (OwnFlagsOf(account) & (kSpeaking | kApplying)) == expected;
        })) {
      return true;
    }
    ADD_FAILURE() << account << " never heard that its floor is " << speaking
                  << ": own flags " << OwnFlagsOf(account) << "\n"
                  << peer(account)->Transcript();
    return false;
  }
  // The peer applies for speech or withdraws once its own record allows it
  // (neither speaking nor applying, or applying), and waits for its answer.
  static bool Apply(const std::string& account, bool apply) {
    integration::ClientProcess* process = peer(account);
    // To apply, the masked flags must be 0; to withdraw, they must be exactly kApplying. A
    // speaking peer (2) fits neither, so the call waits until the floor is gone and fails if that
    // does not happen.
    const uint32_t allowed = apply ? 0 : kApplying;
    if (!PumpUntil([&] {
          return (OwnFlagsOf(account) & (kSpeaking | kApplying)) == allowed;
        })) {
      ADD_FAILURE() << account << "'s own record never allowed to apply "
                    << apply << ": flags " << OwnFlagsOf(account) << "\n"
                    << process->Transcript();
      return false;
    }
    std::optional<nlohmann::json> answer =
        process->Step({{"op", "apply_speak"}, {"apply", apply}});
    // The default of -1 makes an answer without a "result" field count as a refusal rather than as
    // success.
    if (!answer || answer->value("result", -1) != 0) {
      ADD_FAILURE() << account << " cannot apply " << apply << "\n"
                    << process->Transcript();
      return false;
    }
    // The matching event carries the same `apply` value, so the event of a withdrawal cannot stand
    // in for that of an application, or the other way round.
    return process
        ->WaitFor(integration::Event("apply_speak", {{"apply", apply}}))
        .has_value();
  }
  // Bob takes the floor back to neither speaking nor applying.
  static void QuietPeers() {
    // Each peer gives up the floor first and its application second. PeerHearsFloor() comes in
    // between because Apply() goes by the peer's own record, which must have caught up. The last
    // wait is on chair's record, the one the tests read. An absent peer reads 0 and passes through
    // untouched.
    for (const char* account : {"bob", "carl"}) {
      if (FlagsOf(account) & kSpeaking) {
        cc()->AuthorizeSpeak(account, false);
        PeerHearsFloor(account, false);
      }
      if (FlagsOf(account) & kApplying)
        Apply(account, false);
      EXPECT_TRUE(PumpUntil([account] {
        return (FlagsOf(account) & (kSpeaking | kApplying)) == 0;
      })) << account;
    }
  }

  // Owned by the suite: created in SetUpTestSuite() and deleted in TearDownTestSuite(), after the
  // window.
  static VideoAreaRoom* room_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* ParticipantsPagesTest::room_ = nullptr;
bool ParticipantsPagesTest::started_ = false;
std::string ParticipantsPagesTest::error_;

// --- Room authority.

TEST_F(ParticipantsPagesTest, EveryAuthorityButtonSendsItsAttribute) {
  using Row = ConfRoomAuthorityDialog::Row;
  ConfRoomAuthorityDialog dialog(nullptr);
  EXPECT_EQ("Conference authority", dialog.windowTitle().toStdString());
  // `row` and `id` name the button to click, `kind` and `value` the attribute bob must hear, and
  // `bit` the run state flag that must follow `value`. For {kAllMuteRow, 0, 6, 1, 1u << 6}, button
  // 0 sends kind 6 with value 1 and bit 6 becomes set. The order matters: a click on the checked
  // button sends nothing, so each case picks a button not in force, and each row's last case
  // returns it to where it started.
  struct Case {
    Row row;
    int id;
    int kind;
    int value;
    uint32_t bit;  // 0: the preview permission field
  } const kCases[] = {
      {Row::kSpeechModeRow, 0, 1, 1, 1u << 0},
      {Row::kSpeechModeRow, 1, 1, 0, 1u << 0},
      {Row::kAllMuteRow, 0, 6, 1, 1u << 6},
      {Row::kAllMuteRow, 1, 6, 0, 1u << 6},
      {Row::kSpeakerAuthorityRow, 1, 5, 1, 1u << 5},
      {Row::kSpeakerAuthorityRow, 0, 5, 0, 1u << 5},
      {Row::kPreviewVideoRow, 1, 7, 1, 0},
      {Row::kPreviewVideoRow, 2, 7, 2, 0},
      {Row::kPreviewVideoRow, 3, 7, 3, 0},
      {Row::kPreviewVideoRow, 0, 7, 0, 0},
      {Row::kTextMessageRow, 1, 2, 1, 1u << 2},
      {Row::kTextMessageRow, 0, 2, 0, 1u << 2},
      {Row::kRecordingRow, 1, 3, 1, 1u << 3},
      {Row::kRecordingRow, 0, 3, 0, 1u << 3},
      {Row::kLiveRow, 1, 8, 1, 1u << 15},
      {Row::kLiveRow, 0, 8, 0, 1u << 15},
      {Row::kForceSyncRow, 0, 9, 1, 1u << 17},
      {Row::kForceSyncRow, 1, 9, 0, 1u << 17},
  };
  // The room starts managed, unmuted, with speech, preview of all videos,
  // texts, recording and live allowed and no forced synchronisation.
  const int kStart[] = {1, 1, 0, 0, 0, 0, 0, 1};
  // kStart is indexed by the Row value, so a new row needs its entry at the same position. The
  // dialog takes these ids from the room's state, before anything has been clicked.
  for (int row = 0; row < ConfRoomAuthorityDialog::kRowCount; ++row) {
    ASSERT_NE(nullptr, dialog.group(static_cast<Row>(row))) << row;
    EXPECT_EQ(kStart[row], dialog.group(static_cast<Row>(row))->checkedId())
        << row;
  }
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " id " << c.id);
    QButtonGroup* group = dialog.group(c.row);
    // Taken before the click, because SentSince() looks for a count above this one; read
    // afterwards, it could already include the request.
    const size_t before = Received(testserver::kSetRoomAttributeRequest);
    group->button(c.id)->click();
    ASSERT_TRUE(SentSince(testserver::kSetRoomAttributeRequest, before));
    // Bob hears exactly this attribute next.
    std::optional<nlohmann::json> push =
        peer("bob")->WaitFor(integration::Event("room_attribute_push"));
    ASSERT_TRUE(push);
    EXPECT_EQ(c.kind, push->value("kind", -1));
    EXPECT_EQ(c.value, push->value("value", -1));
    EXPECT_TRUE(PumpUntil([&] {
      const std::optional<QConfRunState> state = center()->GetRunState();
      if (!state)
        return false;
      // The preview permission has a field of its own with values 0 to 3 and is compared as a
      // number. For the other rows the flag must be set for value 1 and clear for value 0.
      if (c.bit == 0)
        return static_cast<int>(state->Get().preview_video_permission()) ==
               c.value;
      return ((state->Get().mode_flags() & c.bit) != 0) == (c.value == 1);
    }));
    EXPECT_TRUE(PumpUntil([&] { return group->checkedId() == c.id; }));
  }
  // A click on the button in force sends nothing: the next attribute bob
  // hears is the one after it.
  const size_t sent = Received(testserver::kSetRoomAttributeRequest);
  dialog.group(Row::kSpeechModeRow)->button(1)->click();
  // The request goes out on the UI loop, so an unchanged count right after the click does not
  // settle the matter alone. The mute click below does: had the speech row sent something, bob's
  // next push would carry kind 1 instead of 6.
  EXPECT_EQ(sent, Received(testserver::kSetRoomAttributeRequest));
  dialog.group(Row::kAllMuteRow)->button(0)->click();
  ASSERT_TRUE(SentSince(testserver::kSetRoomAttributeRequest, sent));
  std::optional<nlohmann::json> push =
      peer("bob")->WaitFor(integration::Event("room_attribute_push"));
  ASSERT_TRUE(push);
  EXPECT_EQ(6, push->value("kind", -1));
  // Takes the mute back, so that the room is in its starting state for the tests that follow.
  dialog.group(Row::kAllMuteRow)->button(1)->click();
  EXPECT_TRUE(PumpUntil([] { return (RunFlags() & (1u << 6)) == 0; }));
}

TEST_F(ParticipantsPagesTest, AnotherManagersChangeMovesTheButtons) {
  using Row = ConfRoomAuthorityDialog::Row;
  ConfRoomAuthorityDialog dialog(nullptr);
  QButtonGroup* mute = dialog.group(Row::kAllMuteRow);
  QButtonGroup* preview = dialog.group(Row::kPreviewVideoRow);
  // The change comes from carl's process, so the dialog can learn of it only through the room.
  // Button ids and values are not the same thing: mute value 1 belongs to button 0, while in the
  // preview row the id equals the value.
  ASSERT_TRUE(
      Step("carl", {{"op", "set_room_attribute"}, {"kind", 6}, {"value", 1}}));
  EXPECT_TRUE(PumpUntil([&] { return mute->checkedId() == 0; }));
  ASSERT_TRUE(
      Step("carl", {{"op", "set_room_attribute"}, {"kind", 7}, {"value", 2}}));
  EXPECT_TRUE(PumpUntil([&] { return preview->checkedId() == 2; }));
  ASSERT_TRUE(
      Step("carl", {{"op", "set_room_attribute"}, {"kind", 6}, {"value", 0}}));
  // Both attributes return to their starting values before the single wait below, which also
  // leaves the room as the next test expects it.
  ASSERT_TRUE(
      Step("carl", {{"op", "set_room_attribute"}, {"kind", 7}, {"value", 0}}));
  EXPECT_TRUE(PumpUntil(
      [&] { return mute->checkedId() == 1 && preview->checkedId() == 0; }));
}

TEST_F(ParticipantsPagesTest, ARefusalIsToldAndTheButtonsReturn) {
  using Row = ConfRoomAuthorityDialog::Row;
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 0));
  // The server changes the role directly, and chair's client hears of it later. Without this wait
  // the click below could still be made with the administrator's role.
  ASSERT_TRUE(PumpUntil([] { return !center()->IsSelfSpeechUnrestricted(); }));
  {
    ConfRoomAuthorityDialog dialog(nullptr);
    QButtonGroup* text = dialog.group(Row::kTextMessageRow);
    ASSERT_EQ(0, text->checkedId());
    text->button(1)->click();
    // Refused by the engine at once or by the server's answer: either way
    // the failure is told and the row shows the room's state again.
    EXPECT_TRUE(PumpUntil([] { return ToastShows("failure"); }))
        << "no refusal shown";
    // Mute is already off, so this leaves the room's state as it is. It provides a later attribute
    // event from a peer who is allowed to send one, after which the text row must stand at button
    // 0 again.
    ASSERT_TRUE(Step(
        "carl", {{"op", "set_room_attribute"}, {"kind", 6}, {"value", 0}}));
    EXPECT_TRUE(PumpUntil([&] { return text->checkedId() == 0; }));
    EXPECT_EQ(0u, RunFlags() & (1u << 2));
  }
  // Chair gets role 2 back, and the wait makes sure its client knows, since the later tests of the
  // suite act as administrator.
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 2));
  ASSERT_TRUE(PumpUntil([] { return center()->IsSelfSpeechUnrestricted(); }));
}

TEST_F(ParticipantsPagesTest, AConnectionChangeClosesTheDialog) {
  // Created on the heap because the dialog deletes itself on closing; a QPointer turns null when
  // that has happened.
  QPointer<ConfRoomAuthorityDialog> dialog =
      new ConfRoomAuthorityDialog(nullptr);
  dialog->show();
  dialog->OnConnectionStateChanged(-1);
  // Deferred deletions are carried out when control returns to an event loop, which does not
  // happen inside a test body. Sending these events explicitly runs them now, so the pointer can
  // be checked on the next line.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST_F(ParticipantsPagesTest, TheMoreFunctionsEntryOpensTheDialog) {
  ConfMoreFunctionsDialog functions(nullptr);
  QAbstractButton* entry =
      functions.button(ConfMoreFunctionsDialog::kAuthority);
  ASSERT_NE(nullptr, entry);
  EXPECT_TRUE(entry->isEnabled());
  EXPECT_EQ("Conf_authority", entry->text().toStdString());
  entry->click();
  ConfRoomAuthorityDialog* dialog = nullptr;
  // The click gives no handle to the dialog it opens, so it is found by type among the top-level
  // widgets, and the visible one is taken.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* found = dynamic_cast<ConfRoomAuthorityDialog*>(widget);
    if (found && found->isVisible())
      dialog = found;
  }
  ASSERT_NE(nullptr, dialog);
  QPointer<QWidget> watch = dialog;
  dialog->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
}

// --- Speaker seats.

TEST_F(ParticipantsPagesTest, ApplicantsTakeAutomaticSeatsUntilTheyStop) {
  // Records each announced number of seats; the checks below look at the last one, argument 0 of
  // the signal.
  QSignalSpy counts(cc(), &ConfControlCenter::sig_SpeakSeatsAccountCount);
  ASSERT_TRUE(Apply("bob", true));
  ASSERT_TRUE(PumpUntil([] { return SeatAccounts().size() == 1; }));
  std::vector<Seat> now = seats()->Seats();
  EXPECT_EQ("bob", now[0].account);
  EXPECT_TRUE(now[0].automatic);
  EXPECT_EQ(ConfSpeakSeatsList::kApplyingIcon, now[0].state);
  ASSERT_FALSE(counts.isEmpty());
  EXPECT_EQ(1, counts.last().at(0).toInt());
  EXPECT_EQ("Speak seats(1)",
            window()->speak_seats_button()->text().toStdString());
  // Automatic seats never go to the selection dialog.
  SeatList listed;
  // The list travels through the signal and is read straight after the emission. Bob's seat exists
  // at this moment but is automatic, so the list must stay empty.
  emit cc()->sig_GetSpeakSeatsAccountList(listed);
  EXPECT_TRUE(listed.empty());
  // The application withdrawn, the automatic seat goes.
  ASSERT_TRUE(Apply("bob", false));
  EXPECT_TRUE(PumpUntil([] { return SeatAccounts().empty(); }));
  EXPECT_EQ(0, counts.last().at(0).toInt());
  EXPECT_EQ("Speak seats",
            window()->speak_seats_button()->text().toStdString());

  // Without automatic seats an application takes none; switching them on
  // seats every applicant at once, switching off takes those seats away.
  center()->settings()->speak_seats.auto_add_apply_speakers = false;
  ASSERT_TRUE(Apply("bob", true));
  // Waiting for the application to reach chair's record gives the empty seat list its meaning: the
  // list had the chance to seat bob and did not.
  ASSERT_TRUE(PumpUntil([] { return FlagsOf("bob") & kApplying; }));
  EXPECT_TRUE(SeatAccounts().empty());
  center()->settings()->speak_seats.auto_add_apply_speakers = true;
  emit cc()->sig_AddApplySpeakerToSeat(true);
  EXPECT_EQ((std::vector<std::string>{"bob"}), SeatAccounts());
  // An explicit list holding an automatic seat's account makes it explicit
  // in place.
  emit cc()->sig_SetSpeakSeatsAccountList(SeatList{{"carl", "Carl"}});
  // The seats before this are bob (automatic) and carl: the selection of carl alone kept the
  // automatic seat and added carl behind it. Switching automatic seats off removes bob and leaves
  // carl. Switching them on again below puts bob, who still applies, at the end.
  emit cc()->sig_AddApplySpeakerToSeat(false);
  EXPECT_EQ((std::vector<std::string>{"carl"}), SeatAccounts());
  emit cc()->sig_AddApplySpeakerToSeat(true);
  now = seats()->Seats();
  ASSERT_EQ(2u, now.size());
  EXPECT_TRUE(now[1].automatic);
  // Seats that stay keep their places whatever the list's order.
  emit cc()->sig_SetSpeakSeatsAccountList(
      SeatList{{"bob", "Bob"}, {"carl", "Carl"}});
  now = seats()->Seats();
  ASSERT_EQ(2u, now.size());
  EXPECT_EQ("carl", now[0].account);
  EXPECT_EQ("bob", now[1].account);
  // Being named in the selection has turned bob's automatic seat into an explicit one without
  // moving it, which is why it outlives his application below.
  EXPECT_FALSE(now[1].automatic);
  // The explicit seat stays when the application ends.
  ASSERT_TRUE(Apply("bob", false));
  ASSERT_TRUE(PumpUntil([] { return (FlagsOf("bob") & kApplying) == 0; }));
  EXPECT_EQ((std::vector<std::string>{"carl", "bob"}), SeatAccounts());
  EXPECT_EQ(ConfSpeakSeatsList::kNoIcon, seats()->Seats()[1].state);
}

TEST_F(ParticipantsPagesTest, TheEndOfASpeechMovesTheFirstSeatByTheOption) {
  // `position` is the option: 0 moves the finished speaker to the end, 1 removes the seat, 2
  // leaves it. In all three cases the selection lands on carl, the next in the queue: row 0 of
  // {carl, bob}, row 0 of {carl} and row 1 of {bob, carl}.
  struct Case {
    int position;
    std::vector<std::string> after;
    int selected_after;
  } const kCases[] = {
      {0, {"carl", "bob"}, 0},
      {1, {"carl"}, 0},
      {2, {"bob", "carl"}, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.position);
    // A new selection keeps existing seats in their places, so the result of the previous case has
    // to go first or bob would not be in row 0.
    emit cc()->sig_EmptySpeakSeatsAccountList();
    center()->settings()->speak_seats.position_after_speech = c.position;
    emit cc()->sig_SetSpeakSeatsAccountList(
        SeatList{{"bob", "Bob"}, {"carl", "Carl"}});
    // A first click only selects; the selected seat shows its state icon.
    seats()->OnCellClicked(0, ConfSpeakSeatsList::kNameColumn);
    ASSERT_EQ(0, seats()->selected_row());
    std::vector<Seat> now = seats()->Seats();
    EXPECT_EQ(ConfSpeakSeatsList::kSelectedIcon, now[0].state);
    EXPECT_TRUE(now[0].remove_icon);
    EXPECT_FALSE(now[1].remove_icon);
    // The state icon gives the floor; the seat follows the room's answer.
    seats()->OnCellClicked(0, ConfSpeakSeatsList::kStateColumn);
    ASSERT_TRUE(PumpUntil([] {
      // The emptiness check comes first, because the list is indexed right after it.
      return !seats()->Seats().empty() &&
             seats()->Seats()[0].state == ConfSpeakSeatsList::kSpeakingIcon;
    }));
    EXPECT_TRUE(FlagsOf("bob") & kSpeaking);
    // Chair's record already shows the floor, but bob's own may lag behind. The floor is taken
    // back only after he has heard of it, so the two changes cannot overlap in his record.
    ASSERT_TRUE(PeerHearsFloor("bob", true));
    // And takes it back: the speech ends and the option applies.
    seats()->OnCellClicked(0, ConfSpeakSeatsList::kStateColumn);
    // With option 1 the seat is removed, so a missing seat counts as finished. Otherwise bob's row
    // is looked up anew, because the option may have moved it.
    EXPECT_TRUE(PumpUntil([] {
      const QTableWidgetItem* bob = seats()->FindSeat("bob");
      const std::vector<Seat> now = seats()->Seats();
      return (FlagsOf("bob") & kSpeaking) == 0 &&
             (!bob ||
              now[bob->row()].state != ConfSpeakSeatsList::kSpeakingIcon);
    }));
    ASSERT_TRUE(PeerHearsFloor("bob", false));
    EXPECT_EQ(c.after, SeatAccounts());
    EXPECT_EQ(c.selected_after, seats()->selected_row());
  }
  QuietPeers();
}

TEST_F(ParticipantsPagesTest, OnlyTheFirstSeatReactsToTheEndOfASpeech) {
  // Option 1 removes the first seat after its speech, which would show plainly if it were applied
  // to bob. He sits in row 1, so nothing may change.
  center()->settings()->speak_seats.position_after_speech = 1;
  emit cc()->sig_SetSpeakSeatsAccountList(
      SeatList{{"carl", "Carl"}, {"bob", "Bob"}});
  cc()->AuthorizeSpeak("bob", true);
  ASSERT_TRUE(PumpUntil([] { return FlagsOf("bob") & kSpeaking; }));
  ASSERT_TRUE(PeerHearsFloor("bob", true));
  cc()->AuthorizeSpeak("bob", false);
  ASSERT_TRUE(PumpUntil([] { return (FlagsOf("bob") & kSpeaking) == 0; }));
  ASSERT_TRUE(PeerHearsFloor("bob", false));
  EXPECT_EQ((std::vector<std::string>{"carl", "bob"}), SeatAccounts());
}

TEST_F(ParticipantsPagesTest, AnOfflineSeatMovesToTheEndOrGoes) {
  // Zoe has a seat but is not in the room. An attempt to give her the floor moves her seat behind
  // bob's, or drops it when offline users are to be removed.
  struct Case {
    bool remove_offline;
    std::vector<std::string> after;
  } const kCases[] = {
      {false, {"bob", "zoe"}},
      {true, {"bob"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.remove_offline);
    emit cc()->sig_EmptySpeakSeatsAccountList();
    center()->settings()->speak_seats.auto_remove_offline = c.remove_offline;
    emit cc()->sig_SetSpeakSeatsAccountList(
        SeatList{{"zoe", "Zoe"}, {"bob", "Bob"}});
    // Two clicks are needed: the first selects the seat, and the second, on the state column of
    // the selected row, tries to give the floor.
    seats()->OnCellClicked(0, ConfSpeakSeatsList::kNameColumn);
    seats()->OnCellClicked(0, ConfSpeakSeatsList::kStateColumn);
    EXPECT_EQ(c.after, SeatAccounts());
    EXPECT_TRUE(ToastShows("The user is offline."));
  }
}

TEST_F(ParticipantsPagesTest, SortingEmptyingAndTheSelectionDialog) {
  QSignalSpy counts(cc(), &ConfControlCenter::sig_SpeakSeatsAccountCount);
  // An empty queue: everything reports 0.
  emit cc()->sig_SortSpeakSeats(true);
  emit cc()->sig_EmptySpeakSeatsAccountList();
  // Emptying a queue that is already empty still announces a count, so listeners get a 0 rather
  // than silence.
  EXPECT_EQ(0, counts.last().at(0).toInt());
  emit cc()->sig_SetSpeakSeatsAccountList(
      SeatList{{"carl", "Carl"}, {"bob", "Bob"}, {"chair", "Chair"}});
  EXPECT_EQ(3, counts.last().at(0).toInt());
  // The order is that of the shown names: Bob, Carl, Chair, with "Ca" before "Ch".
  emit cc()->sig_SortSpeakSeats(true);
  EXPECT_EQ((std::vector<std::string>{"bob", "carl", "chair"}), SeatAccounts());
  emit cc()->sig_SortSpeakSeats(false);
  EXPECT_EQ((std::vector<std::string>{"chair", "carl", "bob"}), SeatAccounts());
  // The table's own sorting has to stay off. With it on, a QTableWidget reorders rows whenever a
  // cell of the sort column changes, and the queue would lose its order.
  EXPECT_FALSE(seats()->isSortingEnabled());
  // A name from a peer is shown as it stands, in its row and its tool tip.
  emit cc()->sig_SetSpeakSeatsAccountList(
      SeatList{{"chair", "Chair"}, {"carl", "<b>C</b>"}, {"bob", "A & B"}});
  const QTableWidgetItem* carl = seats()->FindSeat("carl");
  ASSERT_NE(nullptr, carl);
  EXPECT_EQ("<b>C</b>", carl->text().toStdString());
  // Qt renders tool tip text that looks like markup as rich text, so a name put in unchanged would
  // appear as a bold C. The comparison is with what the user gets to see.
  EXPECT_EQ("<b>C</b>", ShownToolTip(carl->toolTip()));
  const QTableWidgetItem* bob = seats()->FindSeat("bob");
  ASSERT_NE(nullptr, bob);
  EXPECT_EQ("A & B", ShownToolTip(bob->toolTip()));

  // The selection dialog starts from the seats and the room and hands its
  // seats back in its order.
  ConfSpeakSeatsSelectDialog* dialog =
      ConfSpeakSeatsSelectDialog::GetInstance(true);
  // Chair, carl and bob all have seats, so the seat table takes over their order and the table of
  // online accounts starts empty.
  EXPECT_EQ((std::vector<std::string>{"chair", "carl", "bob"}),
            ConfSpeakSeatsSelectDialog::AccountsOf(dialog->seat_table()));
  EXPECT_TRUE(
      ConfSpeakSeatsSelectDialog::AccountsOf(dialog->online_table()).empty());
  dialog->OnMoveButtonClicked(ConfSpeakSeatsSelectDialog::kRemoveAll);
  EXPECT_TRUE(
      ConfSpeakSeatsSelectDialog::AccountsOf(dialog->seat_table()).empty());
  std::vector<std::string> online =
      ConfSpeakSeatsSelectDialog::AccountsOf(dialog->online_table());
  // The order of the online table is not what is checked here, so the accounts are sorted before
  // the comparison.
  std::sort(online.begin(), online.end());
  EXPECT_EQ((std::vector<std::string>{"bob", "carl", "chair"}), online);
  // Double clicks move single accounts; new seats go to the bottom.
  for (const char* account : {"carl", "bob"}) {
    QTableWidget* table = dialog->online_table();
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0)->data(Qt::UserRole).toString() == account) {
        dialog->OnOnlineItemDoubleClicked(table->item(row, 0));
        // The double click takes the row out of the table being walked, so the loop must stop
        // here. The search for the next account starts again from row 0.
        break;
      }
    }
  }
  EXPECT_EQ((std::vector<std::string>{"carl", "bob"}),
            ConfSpeakSeatsSelectDialog::AccountsOf(dialog->seat_table()));
  QPointer<QWidget> watch = dialog;
  dialog->OnOkClicked();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ((std::vector<std::string>{"carl", "bob"}), SeatAccounts());
  EXPECT_EQ(2, counts.last().at(0).toInt());
  emit cc()->sig_EmptySpeakSeatsAccountList();
  EXPECT_TRUE(SeatAccounts().empty());
  EXPECT_EQ(0, counts.last().at(0).toInt());
}

TEST_F(ParticipantsPagesTest, TheMenuKeepsItsOptionsInTheUserSettings) {
  ConfSettingData* settings = center()->settings();
  QSignalSpy adds(cc(), &ConfControlCenter::sig_AddApplySpeakerToSeat);
  QSignalSpy sorts(cc(), &ConfControlCenter::sig_SortSpeakSeats);
  ConfSpeakSeatsMenu menu(window()->speak_seats_page());
  // Finds an entry by the number stored as its data: the option's value in the position group, an
  // enumerator of the menu in the action group. It returns nullptr when the group has no such
  // entry.
  auto action = [&](QActionGroup* group, int data) -> QAction* {
    for (QAction* a : group->actions()) {
      if (a->data().toInt() == data)
        return a;
    }
    return nullptr;
  };
  std::vector<QString> texts;
  for (QAction* a : menu.actions()) {
    if (!a->isSeparator())
      texts.push_back(a->text());
  }
  EXPECT_EQ(
      (std::vector<QString>{
          "Sort by nickname ascending", "Sort by nickname descending",
          "Automatically move to last after speaking",
          "Automatically remove after speaking",
          "Remain position after speaking",
          "Automatically add apply speak user",
          "Automatically remove offline users", "Empty the speaking seats"}),
      texts);
  EXPECT_TRUE(action(menu.position_group(), 0)->isChecked());
  // Descending order is announced as `false`, the argument of sig_SortSpeakSeats() being true for
  // ascending.
  action(menu.action_group(), ConfSpeakSeatsMenu::kSortDescending)->trigger();
  ASSERT_EQ(1, sorts.count());
  EXPECT_FALSE(sorts.last().at(0).toBool());
  // Each choice differs from what SetUp() wrote: the position goes from 0 to 2, automatic seats
  // from on to off, and the removal of offline users from off to on. Only the change of automatic
  // seats emits sig_AddApplySpeakerToSeat(), as the list must react to it at once.
  action(menu.position_group(), 2)->trigger();
  action(menu.action_group(), ConfSpeakSeatsMenu::kAutoAddApplicants)
      ->trigger();
  action(menu.action_group(), ConfSpeakSeatsMenu::kAutoRemoveOffline)
      ->trigger();
  EXPECT_EQ(2, settings->speak_seats.position_after_speech);
  EXPECT_FALSE(settings->speak_seats.auto_add_apply_speakers);
  EXPECT_TRUE(settings->speak_seats.auto_remove_offline);
  ASSERT_EQ(1, adds.count());
  EXPECT_FALSE(adds.last().at(0).toBool());
  // The next start reads them back from the user file.
  ConfSettingData next("7.1", center());
  // `next` shares no memory with `settings`, so what it holds after Load() shows what the menu's
  // choices wrote to the user file.
  ASSERT_TRUE(
      next.Load(settings->user_file(), base::FilePath(), base::FilePath()));
  EXPECT_EQ(2, next.speak_seats.position_after_speech);
  EXPECT_FALSE(next.speak_seats.auto_add_apply_speakers);
  EXPECT_TRUE(next.speak_seats.auto_remove_offline);
  // A second menu starts from them; choosing the checked entry again
  // changes nothing.
  ConfSpeakSeatsMenu again(window()->speak_seats_page());
  EXPECT_TRUE(action(again.position_group(), 2)->isChecked());
  EXPECT_FALSE(
      action(again.action_group(), ConfSpeakSeatsMenu::kAutoAddApplicants)
          ->isChecked());
  // The slot is called directly with the entry already checked. The count of `adds` stays at 1, so
  // neither building the second menu nor this choice announced anything.
  again.OnPositionActionTriggered(action(again.position_group(), 2));
  EXPECT_EQ(2, settings->speak_seats.position_after_speech);
  EXPECT_EQ(1, adds.count());
}

// The seats' rules as a small model: what the list must hold after each
// event of a seeded script over three peers.
class SeatModel {
 public:
  // An automatic seat exists because its account applied and goes once that account is quiet. An
  // explicit one was chosen in a selection and stays until the list, the position option or an
  // emptying removes it.
  struct ModelSeat {
    std::string account;
    bool automatic;
  };
  // The defaults describe somebody who has just entered: present, neither applying nor speaking.
  struct Peer {
    bool applying = false;
    bool speaking = false;
    bool present = true;
  };

  // A copy of the settings, not a view of them. The script must write every option change to both
  // places, or model and list would follow different rules.
  ConfSettingData::SpeakSeats options;
  std::vector<ModelSeat> seats;
  std::map<std::string, Peer> peers;

  // Returns the place in the queue, or -1 without a seat. Update() depends on the number, because
  // the position option concerns place 0 alone.
  int Find(const std::string& account) const {
    for (size_t i = 0; i < seats.size(); ++i) {
      if (seats[i].account == account)
        return static_cast<int>(i);
    }
    return -1;
  }
  // Applies the rules after a change of one peer; `speech_changed` is false when only the
  // application changed. The order of the checks matters. An absent peer changes nothing, an
  // unseated one may gain an automatic seat, and a quiet one loses its automatic seat at any
  // place. Only then can the position option act, on an explicit first seat after a speech. Bob in
  // place 0 who merely withdraws an application therefore stays there.
  void Update(const std::string& account, bool speech_changed) {
    const Peer& peer = peers[account];
    if (!peer.present)
      return;
    const bool quiet = !peer.applying && !peer.speaking;
    const int index = Find(account);
    if (index < 0) {
      if (options.auto_add_apply_speakers && peer.applying)
        seats.push_back({account, true});
      return;
    }
    if (seats[index].automatic && quiet) {
      seats.erase(seats.begin() + index);
      return;
    }
    if (!speech_changed || !quiet || index != 0)
      return;
    // With {bob, carl} and bob's speech over, 0 gives {carl, bob} and 1 gives {carl}. A value of 2
    // matches neither branch and leaves the queue as it is.
    if (options.position_after_speech == 0) {
      // Copied before the erase, which would otherwise put the next seat in the place a reference
      // pointed to.
      ModelSeat first = seats.front();
      seats.erase(seats.begin());
      seats.push_back(first);
    } else if (options.position_after_speech == 1) {
      seats.erase(seats.begin());
    }
  }
  // The peer's flags go with it, so it comes back without an old application. Its automatic seat
  // goes too, while an explicit seat stays for its return.
  void Leave(const std::string& account) {
    peers[account] = Peer{false, false, false};
    const int index = Find(account);
    if (index >= 0 && seats[index].automatic)
      seats.erase(seats.begin() + index);
  }
  // Seats that are automatic or listed stay in their old order, listed automatic ones turn
  // explicit, and new accounts go to the end in the list's order. With bob (automatic) and carl
  // seated, the list {dave, bob} drops carl, makes bob explicit and appends dave, giving {bob,
  // dave}.
  void SetList(const std::vector<std::string>& list) {
    std::vector<ModelSeat> kept;
    for (const ModelSeat& seat : seats) {
      if (seat.automatic ||
          std::find(list.begin(), list.end(), seat.account) != list.end())
        kept.push_back({seat.account, false || seat.automatic});
    }
    for (ModelSeat& seat : kept) {
      if (std::find(list.begin(), list.end(), seat.account) != list.end())
        seat.automatic = false;
    }
    for (const std::string& account : list) {
      bool found = false;
      for (const ModelSeat& seat : kept)
        found = found || seat.account == account;
      if (!found)
        kept.push_back({account, false});
    }
    seats = kept;
  }
};

TEST_F(ParticipantsPagesTest, ASeededScriptFollowsTheSeatRules) {
  std::string error;
  // Dave takes part in this script alone and is removed at its end, so the other tests keep their
  // two peers.
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kDave, "Dave", &error)) << error;
  ASSERT_TRUE(PumpUntil([] { return tree()->FindItem("dave") != nullptr; }));
  const std::vector<std::string> kPeers = {"bob", "carl", "dave"};
  const std::map<std::string, std::string> kNames = {
      {"bob", "Bob"}, {"carl", "Carl"}, {"dave", "Dave"}, {"chair", "Chair"}};
  SeatModel model;
  model.options = center()->settings()->speak_seats;
  for (const std::string& peer : kPeers)
    model.peers[peer] = {};
  // Chair triggers no events here but can be seated by a selection, so the checks below need a
  // record for that account too.
  model.peers["chair"] = {};
  QSignalSpy counts(cc(), &ConfControlCenter::sig_SpeakSeatsAccountCount);
  // The fixed seed makes the draws repeat from run to run, so the event number in a failure
  // message leads back to the same step. An added or removed draw shifts all later events, skipped
  // ones included, because their draws are consumed as well.
  std::mt19937 random(20261219);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  constexpr int kEvents = 200;
  // How often each kind of event ran: the script covers them all.
  std::map<std::string, int> kinds;
  int ran = 0;
  // A `continue` inside the switch skips an event that does not fit the peer's state, without
  // counting it in `ran`. The second condition ends the script after 2000 attempts if too few fit,
  // and the check on `ran` after the loop then fails.
  for (int event = 0; ran < kEvents && event < kEvents * 10; ++event) {
    const std::string& peer = kPeers[pick(kPeers.size())];
    // A reference into the map, which stays valid when other entries are added; writing to it
    // changes the model's own record.
    SeatModel::Peer& state = model.peers[peer];
    std::string what;
    // Two of the twelve numbers lead to applying and two to giving or taking the floor, so these
    // run more often than the housekeeping events.
    switch (pick(12)) {
      case 0:
      case 1:
        if (!state.present || state.applying || state.speaking)
          continue;
        {
          what = "apply " + peer;
          ASSERT_TRUE(Apply(peer, true));
          // Carl, a temporary administrator, is granted at once.
          const bool privileged = peer == "carl";
          const uint32_t expected = privileged ? kSpeaking : kApplying;
          ASSERT_TRUE(PumpUntil([&] {
            return (FlagsOf(peer) & (kSpeaking | kApplying)) == expected;
          })) << event
              << " " << what << " flags " << FlagsOf(peer);
          state.applying = !privileged;
          state.speaking = privileged;
          // Carl's record goes straight to speaking and does not show him as applying, so the
          // model gives him no automatic seat for it. A seat he already holds stays, as he is not
          // quiet.
          model.Update(peer, privileged);
          break;
        }
      case 2:
        if (!state.present || !state.applying || state.speaking)
          continue;
        what = "cancel " + peer;
        ASSERT_TRUE(Apply(peer, false));
        ASSERT_TRUE(PumpUntil([&] { return (FlagsOf(peer) & kApplying) == 0; }))
            << event << " " << what;
        state.applying = false;
        model.Update(peer, false);
        break;
      case 3:
      case 4: {
        if (!state.present)
          continue;
        const bool grant = !state.speaking;
        // From the seat's state icon when it shows one, else by the host.
        const QTableWidgetItem* seat = seats()->FindSeat(peer);
        const int row = seat ? seat->row() : -1;
        // The icon is used when the seat shows its occupant as applying or speaking. A seat with
        // no icon or the selected icon, like a peer without a seat, goes through AuthorizeSpeak().
        const bool icon =
            row >= 0 &&
            seats()->Seats()[row].state != ConfSpeakSeatsList::kNoIcon &&
            seats()->Seats()[row].state != ConfSpeakSeatsList::kSelectedIcon;
        what = std::string(grant ? "grant " : "withdraw ") + peer +
               (icon ? " by the icon" : "");
        if (icon)
          seats()->OnCellClicked(row, ConfSpeakSeatsList::kStateColumn);
        else
          ASSERT_EQ(0, cc()->AuthorizeSpeak(peer, grant));
        // Both bits must settle before the model is updated: the grant answers an open
        // application, so kApplying has to be gone as well as kSpeaking being as asked.
        ASSERT_TRUE(PumpUntil([&] {
          return ((FlagsOf(peer) & kSpeaking) != 0) == grant &&
                 (FlagsOf(peer) & kApplying) == 0;
        })) << event
            << " " << what << " flags " << FlagsOf(peer);
        ASSERT_TRUE(PeerHearsFloor(peer, grant)) << event << " " << what;
        state.speaking = grant;
        state.applying = false;
        model.Update(peer, true);
        break;
      }
      // The second draw lets one in three of these through, so peers leave in about one of 36
      // draws and are present for most of the script.
      case 5:
        if (!state.present || pick(3) != 0)
          continue;
        what = "leave " + peer;
        ASSERT_TRUE(room_->RemovePeer(peer, &error)) << error;
        model.Leave(peer);
        break;
      case 6: {
        if (state.present)
          continue;
        what = "return " + peer;
        const CameraTint& tint = peer == "bob"    ? VideoAreaRoom::kBob
                                 : peer == "carl" ? VideoAreaRoom::kCarl
                                                  : VideoAreaRoom::kDave;
        ASSERT_TRUE(room_->AddPeer(tint, kNames.at(peer), &error)) << error;
        state = SeatModel::Peer{};
        // A returning peer is quiet and counts as a speech change. If it still holds an explicit
        // seat in place 0, the position option acts on it: with 1 the seat goes, with 0 it moves
        // to the end.
        model.Update(peer, true);
        break;
      }
      case 7: {
        const int position = static_cast<int>(pick(3));
        what = "position " + std::to_string(position);
        center()->settings()->speak_seats.position_after_speech = position;
        model.options.position_after_speech = position;
        break;
      }
      case 8: {
        const bool add = !model.options.auto_add_apply_speakers;
        what = std::string("automatic seats ") + (add ? "on" : "off");
        center()->settings()->speak_seats.auto_add_apply_speakers = add;
        model.options.auto_add_apply_speakers = add;
        if (add) {
          std::list<std::string> online;
          // Several applicants may be seated at once, and their order is that of the online list.
          // The model therefore asks for that list instead of using kPeers. Its option was
          // switched on above, so Update() already seats applicants.
          emit cc()->sig_LoadOnlineAccountList(online, true);
          for (const std::string& account : online)
            model.Update(account, false);
        } else {
          model.seats.erase(
              std::remove_if(
                  model.seats.begin(), model.seats.end(),
                  [](const SeatModel::ModelSeat& s) { return s.automatic; }),
              model.seats.end());
        }
        emit cc()->sig_AddApplySpeakerToSeat(add);
        break;
      }
      case 9: {
        const bool ascending = pick(2) == 0;
        what = ascending ? "sort ascending" : "sort descending";
        emit cc()->sig_SortSpeakSeats(ascending);
        // Compares the shown names as QString, not the accounts. The descending order swaps the
        // operands instead of reversing the result, so equal names would keep their relative
        // places.
        std::stable_sort(
            model.seats.begin(), model.seats.end(),
            [&](const SeatModel::ModelSeat& a, const SeatModel::ModelSeat& b) {
              const QString na = QString::fromStdString(kNames.at(a.account));
              const QString nb = QString::fromStdString(kNames.at(b.account));
              return ascending ? na < nb : nb < na;
            });
        break;
      }
      case 10:
        // Lets one in four through; emptying more often would leave little in the queue for the
        // other events to work on.
        if (pick(4) != 0)
          continue;
        what = "empty";
        emit cc()->sig_EmptySpeakSeatsAccountList();
        model.seats.clear();
        break;
      case 11: {
        std::vector<std::string> list;
        // Each account is listed with even chance, so an empty selection can occur too. The
        // shuffle below matters for accounts that get a new seat, because those already seated
        // keep their places.
        for (const char* account : {"bob", "carl", "dave", "chair"}) {
          if (pick(2) == 0)
            list.push_back(account);
        }
        std::shuffle(list.begin(), list.end(), random);
        what = "selection of " + std::to_string(list.size());
        SeatList pairs;
        for (const std::string& account : list)
          pairs.emplace_back(account, kNames.at(account));
        emit cc()->sig_SetSpeakSeatsAccountList(pairs);
        model.SetList(list);
        break;
      }
    }
    SCOPED_TRACE(testing::Message() << "event " << event << ": " << what);
    ++ran;
    // The first word of the description is the kind, so "grant bob by the icon" counts as "grant".
    // The list checked after the loop uses the same words and has to change with them.
    ++kinds[what.substr(0, what.find(' '))];
    const std::vector<Seat> now = seats()->Seats();
    // Ends the test when the sizes differ, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(model.seats.size(), now.size());
    for (size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(model.seats[i].account, now[i].account) << i;
      EXPECT_EQ(model.seats[i].automatic, now[i].automatic) << i;
      const SeatModel::Peer& p = model.peers[now[i].account];
      // The icon of a quiet seat is left out, because it depends on whether the row is selected,
      // which the model does not track.
      if (p.speaking) {
        EXPECT_EQ(ConfSpeakSeatsList::kSpeakingIcon, now[i].state) << i;
      } else if (p.applying) {
        EXPECT_EQ(ConfSpeakSeatsList::kApplyingIcon, now[i].state) << i;
      }
    }
    // Nothing has been announced until the first change of the seats; after that the last count
    // must agree with the table's rows.
    if (!counts.isEmpty()) {
      EXPECT_EQ(seats()->rowCount(), counts.last().at(0).toInt());
    }
    // Stops at the first event that went wrong. Later events would start from queues that already
    // differ and would bury the cause.
    if (HasFatalFailure() || HasFailure())
      return;
  }
  EXPECT_EQ(kEvents, ran);
  for (const char* kind :
       {"apply", "cancel", "grant", "withdraw", "leave", "return", "position",
        "automatic", "sort", "empty", "selection"}) {
    EXPECT_GT(kinds[kind], 0) << kind;
  }
  // Everybody back and quiet for the cases after this one.
  for (const std::string& peer : kPeers) {
    if (!model.peers[peer].present) {
      const CameraTint& tint = peer == "bob"    ? VideoAreaRoom::kBob
                               : peer == "carl" ? VideoAreaRoom::kCarl
                                                : VideoAreaRoom::kDave;
      ASSERT_TRUE(room_->AddPeer(tint, kNames.at(peer), &error)) << error;
    }
  }
  ASSERT_TRUE(room_->RemovePeer("dave", &error)) << error;
}

// --- Drops on the seat list.

TEST_F(ParticipantsPagesTest, DropsFromElsewhereChangeNothing) {
  // These four accounts are not in the room. The seats serve as rows with a known order here, and
  // nobody's flags can move them.
  emit cc()->sig_SetSpeakSeatsAccountList(
      SeatList{{"a1", "A1"}, {"a2", "A2"}, {"a3", "A3"}, {"a4", "A4"}});
  // The list gets a size and is shown so that the rectangles of its items are real positions
  // inside the viewport, usable as drop targets.
  seats()->resize(300, 400);
  seats()->show();
  const std::vector<std::string> before = SeatAccounts();
  // Encodes the numbers as QDataStream does, four bytes each, in the manner of the item views'
  // format, whose first number is the row. So {-1, 0, 0} becomes twelve bytes beginning with row
  // -1.
  auto payload = [](std::vector<qint32> ints) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (qint32 v : ints)
      out << v;
    return bytes;
  };
  const QString kMime = "application/x-qabstractitemmodeldatalist";
  // A real payload of the participant tree's own kind: a row of another
  // view.
  std::unique_ptr<QMimeData> tree_data(
      tree()->model()->mimeData({tree()->model()->index(0, 0)}));
  // mimeData() hands over a new object that the caller owns, hence the unique_ptr. The bytes are
  // those of a genuine drag of row 0, but no drag is running, so the drop event below has no
  // source widget and the row must stay.
  std::unique_ptr<QMimeData> own_data(
      seats()->model()->mimeData({seats()->model()->index(0, 0)}));
  struct Case {
    const char* name;
    QString type;
    QByteArray data;
  } const kCases[] = {
      {"a row of the participant tree", kMime, tree_data->data(kMime)},
      {"a row of this list without its drag", kMime, own_data->data(kMime)},
      {"a negative row", kMime, payload({-1, 0, 0})},
      {"a row past the end", kMime, payload({99, 0, 0})},
      {"four bytes only", kMime, payload({2})},
      {"two bytes", kMime, QByteArray("\x00\x01", 2)},
      {"empty data", kMime, QByteArray()},
      {"another type", "text/plain", QByteArray("a1")},
  };
  // The middle of the third row is a valid target for every case, so a refusal can be due only to
  // the data or its origin.
  const QPoint target = seats()->visualItemRect(seats()->item(2, 0)).center();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    QMimeData mime;
    mime.setData(c.type, c.data);
    QDropEvent drop(target, Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    // Item views receive their drops on the viewport, so the event goes there to take the same way
    // as a real one.
    QCoreApplication::sendEvent(seats()->viewport(), &drop);
    EXPECT_EQ(before, SeatAccounts());
  }
  seats()->hide();
}

TEST_F(ParticipantsPagesTest, OwnDragsMoveTheSeatToTheTargetsPlace) {
  seats()->resize(300, 400);
  seats()->show();
  const SeatList kSeats = {
      {"a1", "A1"}, {"a2", "A2"}, {"a3", "A3"}, {"a4", "A4"}};
  const QString kMime = "application/x-qabstractitemmodeldatalist";
  // Takes the bytes from the table's own model, so the format is the one a real drag would carry.
  // It is called after the seats of the case are filled, because the row must exist.
  auto row_payload = [&](int row) {
    std::unique_ptr<QMimeData> mime(
        seats()->model()->mimeData({seats()->model()->index(row, 0)}));
    return mime->data(kMime);
  };
  auto ints = [](std::vector<qint32> values) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (qint32 v : values)
      out << v;
    return bytes;
  };
  // Row 0 dropped on row 2 takes the target's place: a1 leaves, and {a2, a3, a4} takes it in at
  // index 2, giving {a2, a3, a1, a4}. Upwards, row 3 on row 1 gives {a1, a4, a2, a3}. In raw data
  // the first number alone suffices, as {3} shows; valid rows are 0 to 3, so -1 and 4 move
  // nothing, and neither do two bytes, which cannot hold a number.
  struct Case {
    const char* name;
    int from;         // -1: `data` as it stands
    QByteArray data;  // used when `from` is -1
    int onto;         // -1: below the last row
    std::vector<std::string> after;
  } const kCases[] = {
      {"downwards", 0, {}, 2, {"a2", "a3", "a1", "a4"}},
      {"upwards", 3, {}, 1, {"a1", "a4", "a2", "a3"}},
      {"onto itself", 2, {}, 2, {"a1", "a2", "a3", "a4"}},
      {"below the last row", 1, {}, -1, {"a1", "a2", "a3", "a4"}},
      {"the row alone", -1, ints({3}), 0, {"a4", "a1", "a2", "a3"}},
      {"a negative row", -1, ints({-1, 0, 0}), 0, {"a1", "a2", "a3", "a4"}},
      {"a row past the end", -1, ints({4, 0, 0}), 0, {"a1", "a2", "a3", "a4"}},
      {"two bytes", -1, QByteArray("\x00\x01", 2), 0, {"a1", "a2", "a3", "a4"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Emptied first because the same four accounts keep their current places in a new selection;
    // the order left by the previous case would otherwise remain.
    emit cc()->sig_EmptySpeakSeatsAccountList();
    emit cc()->sig_SetSpeakSeatsAccountList(kSeats);
    QMimeData mime;
    mime.setData(kMime, c.from >= 0 ? row_payload(c.from) : c.data);
    const QRect last = seats()->visualItemRect(seats()->item(3, 0));
    // For -1 the point lies 20 pixels under the last row, inside the list but on no item.
    const QPoint pos =
        c.onto >= 0 ? seats()->visualItemRect(seats()->item(c.onto, 0)).center()
                    : QPoint(last.center().x(), last.bottom() + 20);
    // Consumed whether or not anything moved.
    EXPECT_TRUE(seats()->DropSeat(&mime, pos, seats()));
    EXPECT_EQ(c.after, SeatAccounts());
    EXPECT_EQ(4u, seats()->Seats().size());
    // The selection must follow the seat that moved. Row n started as account a(n+1), so row 0
    // gives "a1"; the one raw payload that moves anything names row 3 and so gives "a4".
    if (c.after != std::vector<std::string>{"a1", "a2", "a3", "a4"}) {
      const int moved = c.from >= 0 ? c.from : 3;
      EXPECT_EQ(seats()->item(seats()->selected_row(), 0)->data(Qt::UserRole),
                QString("a%1").arg(moved + 1));
    }
    // Every seat still has its name cell and its account's entry.
    for (const std::string& account : c.after)
      EXPECT_NE(nullptr, seats()->FindSeat(account)) << account;
  }
  // Without data of the item views' format the table's own handling runs.
  QMimeData other;
  other.setData("text/plain", "a1");
  EXPECT_FALSE(seats()->DropSeat(&other, QPoint(5, 5), seats()));
  seats()->hide();
  emit cc()->sig_EmptySpeakSeatsAccountList();
}

TEST_F(ParticipantsPagesTest, ARowsToolTipShowsAPeersNameLiterally) {
  ASSERT_TRUE(
      Step("carl", {{"op", "modify_nickname"}, {"nickname", "<i>C</i>"}}));
  ASSERT_TRUE(PumpUntil(
      [] { return tree()->ItemState("carl")->display_name() == "<i>C</i>"; }));
  QModelIndex index;
  // ShownAccounts() and the model list the same rows in the same order, so the position of the
  // account gives the index of its row.
  for (int row = 0; row < tree()->model()->rowCount(); ++row) {
    const QModelIndex candidate = tree()->model()->index(row, 0);
    if (tree()->ShownAccounts()[row] == "carl")
      index = candidate;
  }
  ASSERT_TRUE(index.isValid());
  // The tool tip is prepared when the pointer enters a row, so the test reports the hover first
  // and reads the role afterwards. The same is repeated after the second change of name.
  tree()->OnItemAreaHovered(index, ConfParticipantsTreeDelegate::kNoArea);
  EXPECT_EQ("<i>C</i>", ShownToolTip(index.data(Qt::ToolTipRole).toString()));
  // A name with an entity's character shows it once, not as "&amp;".
  ASSERT_TRUE(Step("carl", {{"op", "modify_nickname"}, {"nickname", "A & B"}}));
  ASSERT_TRUE(PumpUntil(
      [] { return tree()->ItemState("carl")->display_name() == "A & B"; }));
  tree()->OnItemAreaHovered(index, ConfParticipantsTreeDelegate::kNoArea);
  EXPECT_EQ("A & B", ShownToolTip(index.data(Qt::ToolTipRole).toString()));
  // Carl gets his name back, since the nickname belongs to the room that the later tests share.
  ASSERT_TRUE(Step("carl", {{"op", "modify_nickname"}, {"nickname", "Carl"}}));
  ASSERT_TRUE(PumpUntil(
      [] { return tree()->ItemState("carl")->display_name() == "Carl"; }));
}

// --- Participant settings menu.

TEST_F(ParticipantsPagesTest, TheMenuOffersWhatTheRolesAllow) {
  // `entries` is the exact text and order of the menu without its device rows. The lists differ by
  // both roles: carl, himself an administrator, gets no "Data operation authority", and on the own
  // row the entries aimed at others, such as "Kickout" and "Remote setting", are missing.
  struct Case {
    const char* name;
    uint32_t own_role;
    const char* target;
    std::vector<QString> entries;
  } const kCases[] = {
      {"host on an ordinary attendee",
       2,
       "bob",
       {"Speaker authority", "Keynote speaker authority",
        "Data operation authority", "Authorization screen share",
        "Temporary administrator", "Kickout", "Remote setting",
        "Remote monitor", "Loudspeaker mute", "Microphone mute"}},
      {"host on a temporary administrator",
       2,
       "carl",
       {"Speaker authority", "Keynote speaker authority",
        "Authorization screen share", "Temporary administrator", "Kickout",
        "Remote setting", "Remote monitor", "Loudspeaker mute",
        "Microphone mute"}},
      {"host on the own row",
       2,
       "chair",
       {"Speaker authority", "Keynote speaker authority", "Loudspeaker mute",
        "Microphone mute"}},
      {"role 1 on another",
       1,
       "bob",
       {"Kickout", "Remote monitor", "Loudspeaker mute", "Microphone mute"}},
      {"role 1 on the own row",
       1,
       "chair",
       {"Loudspeaker mute", "Microphone mute"}},
      {"role 6 on the own row",
       6,
       "chair",
       {"Loudspeaker mute", "Microphone mute"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", c.own_role));
    // The menu goes by the role in chair's record, so that record must have caught up before the
    // menu is built.
    ASSERT_TRUE(PumpUntil([&] {
      return center()->FindAttendee("chair") &&
             center()->FindAttendee("chair")->Get().role() == c.own_role;
    }));
    ConfParticipantsMoreSettingDialog menu(c.target);
    std::vector<QString> entries = menu.EntryTexts();
    // The device rows (a camera each) come first when there are any.
    const std::optional<QConfAttendee> target =
        center()->FindAttendee(c.target);
    ASSERT_TRUE(target);
    // How many cameras a peer has is not the point here, so the "Video device" heading, the "1
    // screen" style rows and the rows bearing a device's name are taken out before the comparison.
    entries.erase(
        std::remove_if(
            entries.begin(), entries.end(),
            [&](const QString& text) {
              if (text == "Video device" ||
                  QRegularExpression("^[0-9]+ screen$").match(text).hasMatch())
                return true;
              for (const QVideoDeviceState& device :
                   target->ListVideoDevices()) {
                if (text == QString::fromStdString(target->GetVideoDeviceName(
                                device.Get().device_id())))
                  return true;
              }
              return false;
            }),
        entries.end());
    EXPECT_EQ(c.entries, entries);
    // "Remote monitor" opens the participant's monitoring window.
    if (QAbstractButton* button = menu.action_button(
            ConfParticipantsMoreSettingDialog::kRemoteMonitorAction)) {
      EXPECT_TRUE(button->isEnabled());
      MonitorOpenings().clear();
      // The opener is replaced for the length of one click and reset right after it, so that no
      // other test reaches the recorder.
      ConfDataCenter::DiagnosticsWindowOpeners openers;
      openers.show_monitor = &RecordMonitorOpening;
      center()->SetDiagnosticsWindowOpeners(openers);
      button->click();
      center()->SetDiagnosticsWindowOpeners({});
      EXPECT_EQ(MonitorOpenings(), std::vector<std::string>{c.target});
    }
    // "Remote setting" opens the participant's remote setting dialog.
    if (QAbstractButton* button = menu.action_button(
            ConfParticipantsMoreSettingDialog::kRemoteSettingAction)) {
      EXPECT_TRUE(button->isEnabled());
      // Static so that the lambda can use it without a capture; it is cleared for each case
      // because it outlives them.
      static std::vector<std::string>* opened = new std::vector<std::string>;
      opened->clear();
      center()->SetRemoteSettingDialogOpener(
          [](const std::string& account) { opened->push_back(account); });
      button->click();
      center()->SetRemoteSettingDialogOpener(nullptr);
      EXPECT_EQ(*opened, std::vector<std::string>{c.target});
    }
  }
  // An ordinary attendee gets only the device rows it may operate.
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 0));
  ASSERT_TRUE(PumpUntil([] { return !center()->IsSelfSpeechUnrestricted(); }));
  {
    ConfParticipantsMoreSettingDialog menu("bob");
    EXPECT_EQ(nullptr, menu.authority_box(
                           ConfParticipantsMoreSettingDialog::kVideoDeviceBox));
    EXPECT_EQ(nullptr,
              menu.authority_box(ConfParticipantsMoreSettingDialog::kSpeakBox));
    // Whether chair may operate bob without a privileged role is asked, not assumed. If not, the
    // menu must be empty; if so, it must at least have its device panel.
    if (!center()->CanOperateAccount("bob"))
      EXPECT_TRUE(menu.EntryTexts().empty());
    else
      EXPECT_NE(nullptr, menu.device_panel());
  }
  // Later tests in the suite need the administrator's role again.
  ASSERT_TRUE(room_->server()->SetAttendeeRole("chair", 2));
  ASSERT_TRUE(PumpUntil([] { return center()->IsSelfSpeechUnrestricted(); }));
}

TEST_F(ParticipantsPagesTest, TheMenusBoxesReachTheServerAndFollowTheRoom) {
  using M = ConfParticipantsMoreSettingDialog;
  QuietPeers();
  // The menu deletes itself when it closes.
  QPointer<M> menu = new M("bob");
  QAbstractButton* speak = menu->authority_box(M::kSpeakBox);
  ASSERT_NE(nullptr, speak);
  EXPECT_FALSE(speak->isChecked());
  speak->click();
  EXPECT_TRUE(PumpUntil([] { return FlagsOf("bob") & kSpeaking; }));
  EXPECT_TRUE(PeerHearsFloor("bob", true));
  // A change made elsewhere moves the box while the menu is open.
  cc()->AuthorizeSpeak("bob", false);
  // The box is watched instead of the flags, because it has to follow the room without any click
  // in the menu.
  EXPECT_TRUE(PumpUntil([&] { return !speak->isChecked(); }));
  EXPECT_EQ(0u, FlagsOf("bob") & kSpeaking);
  EXPECT_TRUE(PeerHearsFloor("bob", false));

  // Screen share on a target without data operation grants that first.
  const size_t data_grants = Received(testserver::kDataOperationControlRequest);
  const size_t share_grants =
      Received(testserver::kAuthorizeScreenShareRequest);
  QAbstractButton* share = menu->authority_box(M::kScreenShareBox);
  ASSERT_NE(nullptr, share);
  share->click();
  EXPECT_TRUE(PumpUntil([&] {
    return Received(testserver::kAuthorizeScreenShareRequest) > share_grants;
  }));
  EXPECT_GT(Received(testserver::kDataOperationControlRequest), data_grants);
  std::vector<testserver::ServerEvent> events =
      room_->server()->events().Snapshot();
  // Walks the log backwards; testing `i-- > 0` ends the unsigned count at 0 without wrapping. It
  // returns -1 when no such request was received, which would also compare as earlier, so the
  // count check above is what proves the data operation request was sent.
  auto last_of = [&](uint16_t command) {
    for (size_t i = events.size(); i-- > 0;) {
      if (events[i].type == testserver::ServerEvent::kReceived &&
          events[i].command == command)
        return static_cast<int64_t>(i);
    }
    return int64_t{-1};
  };
  EXPECT_LT(last_of(testserver::kDataOperationControlRequest),
            last_of(testserver::kAuthorizeScreenShareRequest));

  // Muting the microphone reaches bob.
  QAbstractButton* microphone = menu->authority_box(M::kMicrophoneMuteBox);
  ASSERT_NE(nullptr, microphone);
  const size_t mutes = Received(testserver::kMuteRequest);
  microphone->click();
  ASSERT_TRUE(SentSince(testserver::kMuteRequest, mutes));
  EXPECT_TRUE(peer("bob")->WaitFor(integration::Event(
      "muted", {{"account", "bob"}, {"microphone", true}, {"mute", true}})));
  // A refused mute puts the box back and tells the code.
  menu->OnMuteAccountResult(-2027, "bob", true, false);
  // The answer is fed in directly as a refusal to open the microphone again. Bob therefore remains
  // muted, and the box must still be checked.
  EXPECT_TRUE(microphone->isChecked());
  EXPECT_TRUE(ToastShows("Microphone open failure!"));
  EXPECT_TRUE(ToastShows("-2027"));

  // "Kickout" hands the account to the main frame's question.
  std::vector<std::string> kicks;
  // The lambda holds a reference to the local `kicks`, so the connection is cut by hand below
  // before the vector goes out of scope.
  QMetaObject::Connection kick = QObject::connect(
      cc(), &ConfControlCenter::sig_KickoutAccount,
      [&kicks](std::string account) { kicks.push_back(account); });
  menu->action_button(M::kKickoutAction)->click();
  EXPECT_EQ((std::vector<std::string>{"bob"}), kicks);
  // The remote buttons do nothing.
  menu->OnActionClicked(M::kRemoteSettingAction);
  menu->OnActionClicked(M::kRemoteMonitorAction);
  EXPECT_EQ(1u, kicks.size());
  QObject::disconnect(kick);

  // A change of the target's video devices closes the menu, and so does
  // its departure.
  menu->show();
  // The news is about another account, so the menu for bob must stay open.
  menu->OnVideoDevicesChanged("carl", {}, {}, 0, 0);
  EXPECT_TRUE(menu->isVisible());
  menu->OnVideoDevicesChanged("bob", {}, {}, 0, 0);
  EXPECT_FALSE(menu->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(menu.isNull());
  menu = new M("bob");
  menu->show();
  std::string error;
  // The server sees bob leave while his menu is open; the menu must close itself, and the deferred
  // deletion is then run by hand as before.
  ASSERT_TRUE(room_->RemovePeer("bob", &error)) << error;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(menu.isNull());
  // Bob comes back, and the wait covers his row in the tree, so that a test after this one finds
  // both peers.
  ASSERT_TRUE(room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error)) << error;
  ASSERT_TRUE(PumpUntil([] { return tree()->FindItem("bob") != nullptr; }));
}

// The room's start-up options leave rows out; the rows after a left-out
// one move up. A room of its own per case, after the suite above.
TEST(RoomAuthorityOptionsTest, StartUpOptionsLeaveRowsOut) {
  using Row = ConfRoomAuthorityDialog::Row;
  // Each number in `switches` names one start-up option. Switch 5 takes out the text row, so live
  // moves from grid row 7 to 6. Recording needs all of 10 to 13 to disappear, so {10, 11} leaves
  // it in; live needs both 17 and 18. With 5 and 10 to 13 set, two rows go and live stands in row
  // 5.
  struct Case {
    std::vector<int32_t> switches;
    bool text;
    bool recording;
    bool live;
    int live_grid_row;  // -1: no live row
  } const kCases[] = {
      {{}, true, true, true, 7},
      {{5}, false, true, true, 6},
      {{10, 11}, true, true, true, 7},
      {{10, 11, 12, 13}, true, false, true, 6},
      {{17}, true, true, true, 7},
      {{17, 18}, true, true, false, -1},
      {{5, 10, 11, 12, 13}, false, false, true, 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.switches.size() << " switches");
    // The switches are put into the description before Start(), as the client receives them with
    // the entry; a running room could not be reused for the next case.
    VideoAreaRoom room(0);
    room.description().startup_switches = c.switches;
    std::string error;
    ASSERT_TRUE(room.Start(&error)) << error;
    // The options come with the room's records after the entry.
    ASSERT_TRUE(PumpUntil([&] {
      const std::optional<QConfStartupOptions> options =
          room.center()->GetStartupOptions();
      if (!options)
        return false;
      const ConfStartupOptions& o = options->Get();
      // Pairs each switch number with the field that must report it. The lookup uses at(), which
      // throws for an unknown number, so a new switch in the cases above needs its entry here.
      // Without switches the wait ends as soon as the options exist.
      const std::map<int32_t, bool> kFields = {
          {5, o.disable_text_message()},   {10, o.record_restriction_10()},
          {11, o.disable_mix_record()},    {12, o.record_restriction_12()},
          {13, o.disable_screen_record()}, {17, o.disable_mix_live()},
          {18, o.disable_screen_live()}};
      for (int32_t field : c.switches) {
        if (!kFields.at(field))
          return false;
      }
      return true;
    }));
    ConfRoomAuthorityDialog dialog(nullptr);
    EXPECT_EQ(c.text, dialog.group(Row::kTextMessageRow) != nullptr);
    EXPECT_EQ(c.recording, dialog.group(Row::kRecordingRow) != nullptr);
    EXPECT_EQ(c.live, dialog.group(Row::kLiveRow) != nullptr);
    for (Row always :
         {Row::kSpeechModeRow, Row::kAllMuteRow, Row::kSpeakerAuthorityRow,
          Row::kPreviewVideoRow, Row::kForceSyncRow}) {
      EXPECT_NE(nullptr, dialog.group(always)) << always;
    }
    // Stays at -1 when no label with that text is found, which is the value the cases use for a
    // missing live row.
    int live_row = -1;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text() != "Conference live")
        continue;
      // The grid with the rows is the first item of the layout on the label's parent; the
      // assertion stops the case if the dialog is built differently, as the position is read from
      // that grid.
      auto* grid = qobject_cast<QGridLayout*>(
          label->parentWidget()->layout()->itemAt(0)->layout());
      ASSERT_NE(nullptr, grid);
      int row = 0, column = 0, row_span = 0, column_span = 0;
      grid->getItemPosition(grid->indexOf(label), &row, &column, &row_span,
                            &column_span);
      live_row = row;
    }
    EXPECT_EQ(c.live_grid_row, live_row);
  }
}

// With two main frames each camera of the target gets a row per frame;
// a media player's source gets none. The target is a record of the room
// without a client: a camera and a media player's source.
TEST(ParticipantsMenuFramesTest, EachCameraGetsABoxPerMainFrame) {
  VideoAreaRoom room(0);
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  // The factory is in place before CreateMainframe() asks for the two frames and is taken out once
  // they are gone.
  InstallMainframeFactory(true);
  ConfDataCenter* center = room.center();
  std::vector<std::unique_ptr<QWidget>> frames;
  for (int index : {0, 1}) {
    ConfMainframeHost* frame = center->CreateMainframe(index);
    ASSERT_NE(nullptr, frame) << index;
    // The test owns the frames' windows through this vector and destroys them itself before the
    // room goes.
    frames.emplace_back(frame->window());
  }
  ASSERT_EQ((std::vector<int>{0, 1}), center->GetMainframeKeys());
  // The two ids differ in their upper 16 bits, 0 for the camera and 6 for the player's source,
  // besides their low parts.
  constexpr uint32_t kCamera = 0x00000003;
  constexpr uint32_t kPlayer = (6u << 16) | 4;
  conf::ConfAttendee eve;
  eve.mutable_base()->set_account("eve");
  eve.set_name("Eve");
  VideoDeviceState* camera = eve.add_video_devices();
  camera->set_device_id(kCamera);
  // The name contains markup on purpose: the menu has to show the tags as text, so its row must
  // begin with "<b>".
  camera->set_name("<b>Desk camera</b>");
  VideoDeviceState* player = eve.add_video_devices();
  player->set_device_id(kPlayer);
  player->set_name("Player");
  ASSERT_TRUE(room.server()->AddAttendee(eve));
  ASSERT_TRUE(
      PumpUntil([&] { return center->FindAttendee("eve").has_value(); }));
  ASSERT_TRUE(center->CanOperateAccount("eve"));
  {
    ConfParticipantsMoreSettingDialog menu("eve");
    std::vector<QString> entries = menu.EntryTexts();
    // Four entries are the least expected, namely the heading, the camera's name and one row for
    // each of the two frames. The assertion protects the indexing below.
    ASSERT_GE(entries.size(), 4u);
    EXPECT_EQ("Video device", entries[0].toStdString());
    // The name shown as it stands (elided at most), then one row per frame.
    EXPECT_TRUE(entries[1].startsWith("<b>")) << entries[1].toStdString();
    EXPECT_EQ("1 screen", entries[2].toStdString());
    EXPECT_EQ("2 screen", entries[3].toStdString());
    EXPECT_EQ(entries.end(),
              std::find(entries.begin(), entries.end(), QString("Player")));
    for (int frame : {0, 1}) {
      QAbstractButton* box = menu.video_box(kCamera, frame);
      ASSERT_NE(nullptr, box) << frame;
      EXPECT_FALSE(box->isChecked()) << frame;
      EXPECT_EQ(nullptr, menu.video_box(kPlayer, frame)) << frame;
    }
    // "Video device" folds the device rows away and back.
    QAbstractButton* show =
        menu.authority_box(ConfParticipantsMoreSettingDialog::kVideoDeviceBox);
    ASSERT_NE(nullptr, show);
    show->click();
    // isHidden() is asked because the menu itself is not shown in this test; isVisible() would
    // then be false in both states and could not tell them apart.
    EXPECT_TRUE(menu.device_panel()->isHidden());
    show->click();
    EXPECT_FALSE(menu.device_panel()->isHidden());
    // A video shown elsewhere checks its box while the menu is open.
    emit center->control_center()->sig_OpenVideoDevice(
        "eve", vv::DeviceIdentity{kCamera}, 1);
    // The signal named frame 1, so the camera's box for frame 0 must not move with it.
    EXPECT_TRUE(menu.video_box(kCamera, 1)->isChecked());
    EXPECT_FALSE(menu.video_box(kCamera, 0)->isChecked());
    emit center->control_center()->sig_CloseVideoDevice(
        "eve", vv::DeviceIdentity{kCamera}, 1);
    EXPECT_FALSE(menu.video_box(kCamera, 1)->isChecked());
  }
  frames.clear();
  InstallMainframeFactory(false);
}

}  // namespace
}  // namespace conf
