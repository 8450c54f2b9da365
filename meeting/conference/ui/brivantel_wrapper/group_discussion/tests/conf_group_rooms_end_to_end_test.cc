// A group discussion end to end in the rooms of the loopback servers
// (offscreen): the program's data center with its primary frame enters as
// "chair", the group manager, and brivantel-test-client peers with fake
// cameras of their own tints enter beside it. Each client ends in the room
// the plan gives it (the servers' seating and the clients' own room ids
// agree); the members of a group see each other's pictures and receive
// each other's voice while nobody receives the other group's, and chair's
// cell shows the camera of a member of the group it sits in; a manager's
// move carries chair into a group's room with the move toast; a member
// returns on its own; and the end of the discussion, by hand or on the
// servers' clock, brings chair back from inside a group, told once that it
// returns. The peers' moves are their steps,
// as a headless client has no frame to make them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/file_path.h"
#include "base/scoped_temp_dir.h"
#include "base/time.h"
#include "core/vv/voice/tests/support/wave_file_source.h"
#include "meeting/conference/common/media_data/stream_cipher_config.h"
#include "meeting/conference/common/pb/file_store.pb.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_cell_renderer.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_view_list.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_list_page.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_group_discussion_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/group_discussion/conf_join_group_progress_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/tests/support/mainframe_test_env.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/data_center_room_test.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/base_native_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/cell_chroma.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"
#include "widgets/message_box_widget.h"

namespace conf {
namespace {

using integration::ClientProcess;
using integration::Event;
using nlohmann::json;
using Dialog = ConfGroupDiscussionDialog;

constexpr char kCipherIv[] = "0123456789abcdef";
constexpr uint32_t kVenue = 0x00001234;
constexpr uint32_t kRed = (1u << 24) | kVenue;
constexpr uint32_t kBlue = (2u << 24) | kVenue;
// Pictures a viewer renders before its chroma is read, and how far the
// coded chroma may stray from the camera's tint.
constexpr int kPicturesWanted = 10;
constexpr int kChromaSlack = 24;
constexpr int32_t kRoomMissing = -2013;

ConfJoinGroupProgressDialog* ProgressDialog() {
  return VisibleTopLevel<ConfJoinGroupProgressDialog>();
}

struct PeerTint {
  const char* account;
  int u;
  int v;
};
constexpr PeerTint kBob = {"bob", 192, 64};
constexpr PeerTint kCarl = {"carl", 64, 64};
// A second manager, who moves chair.
constexpr PeerTint kDave = {"dave", 192, 192};

class GroupRoomsEndToEndTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    SetStreamCipherIv(kCipherIv);
    room_.conference_id = kVenue;
    room_.password = "secret";
    room_.free_speech = true;
    room_.admin_code = kAdminCode;
    if (chair_role_ != 0)
      room_.roles["chair"] = chair_role_;
    room_.roles[kDave.account] = 4;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
    // The peers speak a steady tone each.
    ASSERT_TRUE(tones_.CreateUniqueTempDir());
    env_ = std::make_unique<MainframeTestEnv>(kVenue);
    SetRoomEntryParameters(center()->parameters(), *server_, room_, "chair",
                           "Chair");
    InstallGroupDiscussionMakers(true);
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_TRUE(frame_);
    ASSERT_EQ(0, cc()->EnterConferenceRoom(kVenue));
    ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue); }));
  }
  void TearDown() override {
    for (auto& [account, peer] : peers_)
      peer->Quit();
    peers_.clear();
    CloseNotices();
    MessageBoxWidget::CloseAll();
    InstallGroupDiscussionMakers(false);
    env_.reset();
    server_.reset();
  }

  ConfDataCenter* center() { return env_->center(); }
  ConfControlCenter* cc() { return env_->control(); }
  ClientProcess& Peer(const std::string& account) { return *peers_[account]; }

  // Chair sits in `room`: its run state names it, no switch is under way,
  // and the servers seat it there.
  bool ChairIn(uint32_t room) {
    const std::optional<QConfRunState> run_state = center()->GetRunState();
    return run_state && center()->GetStartupRoomId() == kVenue &&
           (room == kVenue ? center()->IsCurrentRoom()
                           : run_state->Get().value1() == room) &&
           !center()->switching_room() && server_->RoomOf("chair") == room;
  }

  // The peer's answer to `step`, expected to succeed.
  json PeerStep(const std::string& account, const json& step) {
    const std::optional<json> answer = Peer(account).Step(step);
    EXPECT_TRUE(answer && answer->value("event", std::string()) == "step" &&
                answer->value("result", -99999) == 0)
        << account << " " << step.dump() << ": "
        << (answer ? answer->dump() : "no answer") << "\n"
        << Peer(account).Transcript();
    return answer.value_or(json());
  }

  // Waits for the peer's line while chair's loop runs, for lines that need
  // chair to act first.
  bool PumpForLine(const std::string& account,
                   const ClientProcess::Match& match) {
    return PumpUntil([&] {
      return Peer(account)
          .WaitFor(match, base::TimeDelta::FromMilliseconds(1))
          .has_value();
    });
  }

  // The peer enters the main venue, speaks (the room grants speech to all
  // who ask) and sends its camera; returns the camera's id.
  uint32_t StartPeer(const PeerTint& tint) {
    auto process = std::make_unique<ClientProcess>(tint.account);
    EXPECT_TRUE(process->Start({"--fake-camera=" + std::to_string(tint.u) +
                                "," + std::to_string(tint.v)}))
        << process->Transcript();
    peers_[tint.account] = std::move(process);
    PeerStep(tint.account, {{"op", "stream_cipher_iv"}, {"iv", kCipherIv}});
    // A steady tone is what noise suppression and voice detection take
    // away: the peer sends its file as it is.
    PeerStep(tint.account, {{"op", "voice_processing"},
                            {"echo", false},
                            {"noise", false},
                            {"gain", false},
                            {"high_pass", false},
                            {"vad", false}});
    PeerStep(tint.account,
             integration::RoomEntryStep(*server_, room_, tint.account));
    EXPECT_TRUE(
        PumpForLine(tint.account, Event("entry_result", {{"result", 0}})))
        << Peer(tint.account).Transcript();
    const json devices = PeerStep(tint.account, {{"op", "video_devices"}});
    const json list = devices.value("devices", json::array());
    EXPECT_EQ(1u, list.size()) << devices;
    const uint32_t camera = list.empty() ? 0 : list[0].value("id", 0u);
    cameras_[tint.account] = camera;
    const base::FilePath tone =
        tones_.GetPath().AppendASCII(std::string(tint.account) + ".wav");
    EXPECT_TRUE(vv::test::WriteToneWave(tone.value(), 400 + 200 * tint.u / 64,
                                        -6, 48000, 1, 2.0));
    PeerStep(tint.account, {{"op", "microphone_file"}, {"file", tone.value()}});
    Speak(tint.account);
    return camera;
  }

  // Speaks and sends its camera in the room it sits in.
  void Speak(const std::string& account) {
    PeerStep(account, {{"op", "share_camera"}, {"device", cameras_[account]}});
    PeerStep(account, {{"op", "apply_speak"}, {"apply", true}});
  }

  // The peer switches into `room` as a headless client does: its "enter"
  // in a room leaves that room and enters the other.
  void Move(const std::string& account, uint32_t room) {
    json step = integration::RoomEntryStep(*server_, room_, account);
    step["conference_id"] = room;
    const json answer = PeerStep(account, step);
    EXPECT_TRUE(answer.value("switched", false)) << answer;
    EXPECT_TRUE(PumpForLine(account, Event("entry_result", {{"result", 0}})))
        << Peer(account).Transcript();
    EXPECT_TRUE(PumpForLine(
        account, Event("own_attendee", {{"account", account}, {"room", room}})))
        << Peer(account).Transcript();
    EXPECT_EQ(room, server_->RoomOf(account));
    Speak(account);
  }

  // `viewer` opens `shown`'s camera and renders its pictures in its tint.
  void ExpectSees(const std::string& viewer, const PeerTint& shown) {
    const uint32_t camera = cameras_[shown.account];
    PeerStep(viewer, {{"op", "open_remote_video"},
                      {"account", shown.account},
                      {"device", camera}});
    PeerStep(
        viewer,
        {{"op", "add_viewer"}, {"account", shown.account}, {"device", camera}});
    const std::string account = shown.account;
    EXPECT_TRUE(PumpForLine(viewer,
                            [account](const json& line) {
                              return Event("pictures",
                                           {{"account", account}})(line) &&
                                     line.value("frames", 0) >= kPicturesWanted;
                            }))
        << viewer << " never rendered " << account << "'s pictures\n"
        << Peer(viewer).Transcript();
    const json of = PeerStep(viewer, {{"op", "media_stats"}})
                        .value("pictures", json())
                        .value(account, json());
    ASSERT_TRUE(of.is_object()) << viewer << " has no pictures of " << account;
    EXPECT_NEAR(shown.u, of.value("u", -1000), kChromaSlack) << of;
    EXPECT_NEAR(shown.v, of.value("v", -1000), kChromaSlack) << of;
  }

  // A video cell of chair's, opened on `shown`'s camera as a frame's cell
  // opens a remote video, shows that camera's tint.
  void ExpectChairSees(const PeerTint& shown) {
    const uint32_t device = cameras_[shown.account];
    ASSERT_TRUE(PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(shown.account);
      return attendee && attendee->HasVideoDevice(device);
    }));
    // The cell owns its window and the window its parts.
    auto* window = new BaseNativeWindow(nullptr, true);
    window->resize(320, 240);
    window->show();
    auto* band = new ConfSoundbandWindow(window);
    auto* display = new ConfVideoDisplayWindow(window);
    VideoContainer cell(window, band, display, nullptr);
    cell.SetFillMode(0);
    cell.SetRenderer(
        std::unique_ptr<vv::VideoRenderInterface>(CreateWindowRenderer(
            dynamic_cast<QWidget*>(cell.video()->native_window()))));
    cell.set_account(shown.account);
    cell.set_device(device);
    Video* video = center()->video_wrapper()->video();
    cell.SetVideoSource(
        video->GetRemoteVideoSource(shown.account, device, 320, 240));
    center()->GetAccountInfo(shown.account)->OpenVideo(device);
    auto* drawn = dynamic_cast<QWidget*>(cell.video()->native_window());
    ASSERT_TRUE(drawn);
    ChromaReading reading;
    QImage image;
    EXPECT_TRUE(PumpUntil([&] {
      image = drawn->grab().toImage();
      reading = CentralChroma(image, image.rect(), shown.u, shown.v);
      return reading.Matches(kChromaSlack);
    })) << reading.ToString();
    // Another camera's tint is not what the cell shows.
    const PeerTint& other = shown.account == kBob.account ? kCarl : kBob;
    EXPECT_FALSE(CentralChroma(image, image.rect(), other.u, other.v)
                     .Matches(kChromaSlack));
    center()->GetAccountInfo(shown.account)->CloseVideo(device);
  }

  // The voice units `listener` received from each account.
  std::map<std::string, int64_t> VoiceUnits(const std::string& listener) {
    std::map<std::string, int64_t> units;
    const json answer = PeerStep(listener, {{"op", "voice_receive"}});
    for (const json& remote : answer.value("remote", json::array())) {
      units[remote.value("account", std::string())] +=
          remote.value("units", int64_t{0});
    }
    return units;
  }

  // `listener` receives `speaker`'s voice: its units keep arriving.
  void ExpectHears(const std::string& listener, const std::string& speaker) {
    const int64_t before = VoiceUnits(listener)[speaker];
    EXPECT_TRUE(PumpUntil([&] {
      return VoiceUnits(listener)[speaker] >= before + 10;
    })) << listener
        << " never received " << speaker << "'s voice\n"
        << Peer(listener).Transcript();
  }

  // What chair is told when the discussion ends while it sits in a group.
  static QString Ended() {
    return QObject::tr(
        "The group discussion has ended and will automatically return to "
        "the main venue.");
  }

  // Dave starts a discussion with chair alone in red, moved at once and
  // free to return.
  void DaveMovesChairIntoRed() {
    const json groups =
        json::array({{{"id", kRed}, {"name", "Red"}, {"accounts", {"chair"}}}});
    PeerStep("dave", {{"op", "start_group"},
                      {"groups", groups},
                      {"auto_move", true},
                      {"allow_return", true}});
  }

  // Chair's dialog, open and past its first query in `state`.
  Dialog* OpenDialog(int state) {
    cc()->ShowGroupDiscussionDialog();
    Dialog* dialog = Dialog::instance();
    EXPECT_TRUE(dialog);
    if (!dialog)
      return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return dialog->state() == state; }));
    return dialog;
  }

  static constexpr char kAdminCode[] = "4321";
  // Chair's role in the room: a group manager unless a test says otherwise.
  uint32_t chair_role_ = 4;
  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::unique_ptr<MainframeTestEnv> env_;
  base::ScopedTempDir tones_;
  ConfMainframe* frame_ = nullptr;
  std::map<std::string, std::unique_ptr<ClientProcess>> peers_;
  std::map<std::string, uint32_t> cameras_;
};

TEST_F(GroupRoomsEndToEndTest, MembersMeetInTheirGroupsRoomsAndComeBack) {
  for (const PeerTint& tint : {kBob, kCarl, kDave})
    StartPeer(tint);
  ASSERT_FALSE(HasFailure());
  ASSERT_TRUE(PumpUntil([&] {
    return center()->FindAttendee("bob") && center()->FindAttendee("carl") &&
           center()->FindAttendee("dave");
  }));

  // Chair plans red (bob, carl) and blue (dave) in the dialog: members
  // move by themselves and may return.
  Dialog* dialog = OpenDialog(Dialog::kNotStarted);
  ASSERT_TRUE(dialog);
  ConfGroupDiscussionTree* tree = dialog->page()->tree();
  tree->AddGroup(kRed, "Red");
  tree->AddAccountToGroup(kRed, "bob", "bob", false);
  tree->AddAccountToGroup(kRed, "carl", "carl", false);
  tree->AddGroup(kBlue, "Blue");
  tree->AddAccountToGroup(kBlue, "dave", "dave", false);
  ConfVoteGroupRecords& records = center()->vote_group_records();
  QConfGroup options = records.GetGroupList(false).value();
  options.Mutable()->set_auto_assign(true);
  options.Mutable()->set_allow_return(true);
  records.SetGroupList(options);
  dialog->OnButtonClicked(Dialog::kStartButton);
  ASSERT_TRUE(PumpUntil([&] { return dialog->state() == Dialog::kRunning; }));
  const std::optional<conf::ConfGroup> started = server_->GroupRecord();
  ASSERT_TRUE(started);
  EXPECT_TRUE(started->auto_assign());
  EXPECT_TRUE(started->allow_return());
  EXPECT_EQ(2, started->grouping_list_size());

  // Each peer hears of the start and moves into its group; chair, in no
  // group, stays in the main venue.
  const std::pair<const char*, uint32_t> kSeats[] = {
      {"bob", kRed}, {"carl", kRed}, {"dave", kBlue}};
  for (const auto& [account, room] : kSeats) {
    SCOPED_TRACE(account);
    ASSERT_TRUE(PumpForLine(account, Event("group_started_push")));
    Move(account, room);
  }
  ASSERT_FALSE(HasFailure());
  EXPECT_TRUE(ChairIn(kVenue));
  // Every member's join reached chair's record of the discussion.
  EXPECT_TRUE(PumpUntil([&] {
    const std::optional<QConfGroup> group = records.GetCurrentGroup();
    if (!group)
      return false;
    size_t joined = 0;
    for (const auto& grouping : (*group)->grouping_list()) {
      for (const auto& info : grouping.attendee_list())
        joined += info.joined() ? 1 : 0;
    }
    return joined == 3;
  }));
  // The main venue no longer lists the members.
  EXPECT_TRUE(PumpUntil([&] {
    return !center()->FindAttendee("bob") && !center()->FindAttendee("carl") &&
           !center()->FindAttendee("dave");
  }));

  // Inside red, bob and carl see and hear each other; nobody receives
  // anything of the other group.
  ExpectSees("bob", kCarl);
  ExpectSees("carl", kBob);
  ExpectHears("bob", "carl");
  ExpectHears("carl", "bob");
  EXPECT_EQ(0u, VoiceUnits("dave").count("bob"));
  EXPECT_EQ(0u, VoiceUnits("dave").count("carl"));
  EXPECT_EQ(0u, VoiceUnits("bob").count("dave"));
  const json dave_sees =
      PeerStep("dave", {{"op", "state"}, {"accounts", {"bob", "carl"}}});
  EXPECT_TRUE(dave_sees.value("attendees", json::array()).empty()) << dave_sees;

  // Dave, a manager too, moves chair into blue: the move toast, then the
  // switch into blue's room, where dave sees chair arrive.
  PeerStep("dave", {{"op", "move_to_groups"},
                    {"moves", {{{"account", "chair"}, {"group", kBlue}}}}});
  EXPECT_TRUE(PumpUntil([] {
    return ToastShows(
        QObject::tr("The administrator moved you to discussion group."));
  }));
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kBlue); }));
  EXPECT_TRUE(
      PumpForLine("dave", Event("attendees_added", {{"accounts", {"chair"}}})));
  EXPECT_TRUE(
      PumpUntil([&] { return center()->FindAttendee("dave").has_value(); }));
  EXPECT_FALSE(center()->FindAttendee("bob"));
  // Inside blue chair's cell shows dave's camera.
  ExpectChairSees(kDave);

  // Carl returns on his own, as the plan allows.
  PeerStep("carl", {{"op", "move_to_groups"},
                    {"moves", {{{"account", "carl"}, {"group", kVenue}}}}});
  ASSERT_TRUE(PumpForLine(
      "carl",
      Event("moved_to_group", {{"account", "carl"}, {"group", kVenue}})));
  Move("carl", kVenue);
  EXPECT_EQ(kRed, server_->RoomOf("bob"));

  // Chair stops the discussion from inside blue: it is told once and
  // comes back; the peers still in a group come back on the stop's notice.
  dialog = OpenDialog(Dialog::kRunning);
  ASSERT_TRUE(dialog);
  CloseNotices();
  dialog->OnButtonClicked(Dialog::kStopButton);
  EXPECT_TRUE(PumpUntil([&] { return PromptCount(Ended()) == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue); }));
  EXPECT_GE(1u, PromptCount(Ended()));
  EXPECT_FALSE(server_->GroupRecord());
  for (const char* account : {"bob", "dave"}) {
    SCOPED_TRACE(account);
    ASSERT_TRUE(PumpForLine(account, Event("group_stopped_push")));
    Move(account, kVenue);
  }
  EXPECT_TRUE(PumpUntil([&] {
    return center()->FindAttendee("bob") && center()->FindAttendee("carl") &&
           center()->FindAttendee("dave");
  }));
}

TEST_F(GroupRoomsEndToEndTest, TheAskedJoinAndTheEndOnTheServersClock) {
  StartPeer(kBob);
  StartPeer(kDave);
  ASSERT_FALSE(HasFailure());
  // Dave plans red with chair and bob, ending after a minute; members are
  // asked.
  const json groups = json::array(
      {{{"id", kRed}, {"name", "Red"}, {"accounts", {"chair", "bob"}}}});
  PeerStep(
      "dave",
      {{"op", "start_group"}, {"groups", groups}, {"auto_end_minutes", 1}});
  const QString question =
      QObject::tr("Do you want to join the \"%1\" discussion group?")
          .arg("Red");
  ASSERT_TRUE(PumpUntil([&] { return BoxShows(question); }));
  EXPECT_TRUE(ChairIn(kVenue));
  ClickBox(MessageBoxWidget::kYes);
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kRed); }));
  ASSERT_TRUE(PumpForLine("bob", Event("group_started_push")));
  Move("bob", kRed);
  // Red's room holds chair and bob, and only them.
  EXPECT_TRUE(
      PumpUntil([&] { return center()->FindAttendee("bob").has_value(); }));
  EXPECT_FALSE(center()->FindAttendee("dave"));
  EXPECT_TRUE(
      PumpForLine("bob", Event("attendees_added", {{"accounts", {"chair"}}})));

  // A minute on the servers' clock ends it: chair is told once and brought
  // back; bob comes back on the notice.
  CloseNotices();
  ASSERT_TRUE(server_->AdvanceClock(base::TimeDelta::FromMinutes(2)));
  EXPECT_FALSE(server_->GroupRecord());
  EXPECT_TRUE(PumpUntil([&] { return PromptCount(Ended()) == 1; }));
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue); }));
  EXPECT_GE(1u, PromptCount(Ended()));
  ASSERT_TRUE(PumpForLine("bob", Event("group_stopped_push")));
  Move("bob", kVenue);
  EXPECT_TRUE(PumpUntil([&] {
    return center()->FindAttendee("bob") && center()->FindAttendee("dave");
  }));
}

TEST_F(GroupRoomsEndToEndTest, RefusedEntriesLeadBackOrEndTheConference) {
  StartPeer(kDave);
  ASSERT_FALSE(HasFailure());
  // Red's room turns chair away once: chair, moved at once, is told and
  // brought back to the main venue, where it is told once more.
  ASSERT_TRUE(server_->FailNextGroupEntry(kRoomMissing));
  DaveMovesChairIntoRed();
  EXPECT_TRUE(PumpUntil([] {
    return ToastShows(
        QObject::tr("Enter group discussion failure! %1(Error code %2)")
            .arg(QObject::tr("The conference room does not exist"))
            .arg(kRoomMissing));
  }));
  EXPECT_TRUE(PumpUntil([] {
    ConfJoinGroupProgressDialog* progress = ProgressDialog();
    return progress && progress->text_label()->text() ==
                           QObject::tr("Returning to the main venue...");
  }));
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue) && !ProgressDialog(); }));
  const QString entered = QObject::tr("You have entered the main venue.");
  EXPECT_TRUE(PumpUntil([&] { return PromptCount(entered) == 1; }));
  EXPECT_TRUE(
      PumpUntil([&] { return center()->FindAttendee("dave").has_value(); }));

  // Dave moves chair in; this time red takes it.
  PeerStep("dave", {{"op", "move_to_groups"},
                    {"moves", {{{"account", "chair"}, {"group", kRed}}}}});
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kRed); }));

  // The main venue turns chair's return at the end away: the conference
  // ends with the reason.
  ASSERT_TRUE(server_->FailNextReturn(kRoomMissing));
  QString text;
  UiScript script;
  script.AnswerBox(&text, MessageBoxWidget::kOk);
  PeerStep("dave", {{"op", "stop_group"}});
  ASSERT_TRUE(PumpUntil([&] { return script.done(); }));
  EXPECT_EQ(QObject::tr("Return main venue failure! %1(Error code %2)")
                .arg(QObject::tr("The conference room does not exist"))
                .arg(kRoomMissing),
            text);
  EXPECT_TRUE(PumpUntil([&] { return center()->leaving_conference(); }));
}

// Chair as an ordinary attendee, who gains the temporary administrator
// right with the room's code.
class GroupReturnTest : public GroupRoomsEndToEndTest {
 protected:
  GroupReturnTest() { chair_role_ = 0; }

  // The servers' record of chair, in whichever room it sits.
  std::optional<conf::ConfAttendee> ChairRecord() {
    return server_->FindAttendee("chair");
  }
};

TEST_F(GroupReturnTest, WhatTheUserHadInTheVenueIsTheirsAgainOnReturn) {
  StartPeer(kDave);
  ASSERT_FALSE(HasFailure());
  // In the venue chair becomes a temporary administrator, takes another
  // name and shares its video.
  constexpr uint32_t kTempAdministrator = 2;
  ASSERT_EQ(0, cc()->ApplyTempAdministratorWithPassword(kAdminCode));
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<QConfAttendee> own =
        center()->FindAttendee(center()->GetSelfAccount());
    return own && own->Get().role() == kTempAdministrator;
  }));
  ASSERT_EQ(0, cc()->ChangeNickname("Chairwoman"));
  ASSERT_EQ(0, cc()->ShareVideo(true));
  ASSERT_TRUE(PumpUntil([&] {
    const std::optional<QConfAttendee> own =
        center()->FindAttendee(center()->GetSelfAccount());
    return own && own->Get().name() == "Chairwoman" &&
           !own->Get().video_closed();
  }));

  // Dave moves chair into red: chair keeps its name and its video there.
  DaveMovesChairIntoRed();
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kRed); }));
  std::optional<conf::ConfAttendee> record = ChairRecord();
  ASSERT_TRUE(record);
  EXPECT_EQ("Chairwoman", record->name());
  EXPECT_FALSE(record->video_closed());
  // The frame is titled with the group's name.
  const QString mode = QObject::tr("Free speech mode");
  EXPECT_TRUE(PumpUntil([&] {
    return frame_->windowTitle() ==
           QObject::tr("%1(%2) - %3").arg("Red", mode, "Chairwoman");
  })) << frame_->windowTitle().toStdString();

  // The end of the discussion brings chair back as it was in the venue:
  // the venue grants the right again to the code chair applied with.
  PeerStep("dave", {{"op", "stop_group"}});
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue); }));
  EXPECT_TRUE(PumpUntil([&] {
    record = ChairRecord();
    return record && record->role() == kTempAdministrator;
  }));
  ASSERT_TRUE(record);
  EXPECT_EQ("Chairwoman", record->name());
  EXPECT_FALSE(record->video_closed());
  const std::optional<QConfAttendee> own =
      center()->FindAttendee(center()->GetSelfAccount());
  ASSERT_TRUE(own);
  EXPECT_EQ("Chairwoman", own->Get().name());
  EXPECT_EQ(QObject::tr("%1(%2) - %3")
                .arg(QString::fromStdString(room_.name), mode, "Chairwoman"),
            frame_->windowTitle());
}

// The shared-file list holds the files of the room the user is in: in a
// group the group's, none of the venue's, and back in the venue the
// venue's again.
TEST_F(GroupReturnTest, TheFileListHoldsTheFilesOfTheRoomTheUserIsIn) {
  StartPeer(kDave);
  ASSERT_FALSE(HasFailure());
  ConfFileShareViewList list;
  const auto names = [&] {
    std::vector<std::string> shown;
    for (int row = 0; row < list.rowCount(); ++row) {
      if (QTableWidgetItem* item =
              list.item(row, ConfFileShareViewList::kNameColumn)) {
        shown.push_back(item->text().toStdString());
      }
    }
    return shown;
  };
  const auto shared = [](const std::string& sharer, const std::string& name) {
    conf::FileStore file;
    file.set_sharer(sharer);
    file.set_filename(name);
    file.set_file_size(12);
    file.set_md5_value("0123456789abcdef0123456789abcdef");
    return file;
  };
  ASSERT_TRUE(server_->PutSharedFile(shared("dave", "venue.txt"), {}));
  ASSERT_TRUE(PumpUntil(
      [&] { return names() == std::vector<std::string>{"venue.txt"}; }));

  DaveMovesChairIntoRed();
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kRed); }));
  EXPECT_TRUE(PumpUntil([&] { return names().empty(); }));
  ASSERT_TRUE(server_->PutSharedFile(shared("chair", "red.txt"), {}));
  EXPECT_TRUE(PumpUntil(
      [&] { return names() == std::vector<std::string>{"red.txt"}; }));

  PeerStep("dave", {{"op", "stop_group"}});
  ASSERT_TRUE(PumpUntil([&] { return ChairIn(kVenue); }));
  EXPECT_TRUE(PumpUntil(
      [&] { return names() == std::vector<std::string>{"venue.txt"}; }));
}

}  // namespace
}  // namespace conf
