// The participant tree's rows in a loopback room (offscreen): chair (this
// process, an ordinary participant made a manager by the keynote flag
// when a case needs one), "bob" and "carl" with nicknames, and "dave";
// carl enters with role 4, dave with role 6. States set through the
// server's triggers give the rows' heads, icons, names, order and
// tooltips; clicks on the icons ask the server for speech and keynote
// changes and open or close videos in the primary frame's video area.
#include <gtest/gtest.h>

#include <QStandardItem>
#include <QStandardItemModel>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_tree_item.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_participants_window.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/conf_video_error_text.h"
#include "meeting/conference/ui/brivantel_wrapper/participants/tests/support/shown_prompt.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_window_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/panel_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/server_events.h"
#include "tests/server/test_server.h"
#include "widgets/message_prompt_widget.h"

namespace conf {
namespace {

constexpr uint32_t kApply = 1u << 0;
constexpr uint32_t kSpeak = 1u << 1;
constexpr uint32_t kMicrophoneMuted = 1u << 17;
constexpr uint32_t kApplyKeynote = 1u << 19;
constexpr uint32_t kKeynote = 1u << 20;
using Delegate = ConfParticipantsTreeDelegate;

class ParticipantsRowsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(0);
    room_->set_chair_role(0);
    room_->set_peer_role("carl", 4);
    room_->set_peer_role("dave", 6);
    if (!room_->Start(&error_))
      return;
    room_->center()->GetAccountInfo("chair");
    window_ = ConfParticipantsWindow::GetInstance(true);
    window_->resize(280, 600);
    window_->show();
    emit room_->center()->control_center()->sig_EnterConference(true);
    if (!room_->AddPeer(VideoAreaRoom::kBob, "Bob", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kCarl, "Carl", &error_) ||
        !room_->AddPeer(VideoAreaRoom::kDave, std::nullopt, &error_))
      return;
    started_ = PumpUntil([] { return tree()->row_count() == 4; });
    if (!started_)
      error_ = "the tree did not list everybody";
  }
  static void TearDownTestSuite() {
    delete window_;
    window_ = nullptr;
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }
  void TearDown() override {
    for (const char* account : {"chair", "bob", "carl", "dave"}) {
      SetFlags(account, 0);
      cc()->CloseAccountVideos(account);
    }
  }

  static ConfDataCenter* center() { return room_->center(); }
  static ConfControlCenter* cc() { return center()->control_center(); }
  static ConfParticipantsTree* tree() { return window_->participants_tree(); }
  static ConfParticipantsTreeItem* Row(const std::string& account) {
    return tree()->ItemState(account);
  }
  static bool SetFlags(const std::string& account, uint32_t flags) {
    if (!room_->server()->SetAttendeeFlags(account, flags))
      return false;
    return PumpUntil([&] {
      const std::optional<QConfAttendee> attendee =
          center()->FindAttendee(account);
      return attendee && attendee->Get().flags() == flags;
    });
  }
  static uint32_t ServerFlags(const std::string& account) {
    const std::optional<ConfAttendee> attendee =
        room_->server()->FindAttendee(account);
    return attendee ? attendee->flags() : 0;
  }
  static QModelIndex IndexOf(const std::string& account) {
    QStandardItem* item = tree()->FindItem(account);
    return item ? item->index() : QModelIndex();
  }
  // Clicks the middle of the icon of `area` on the account's row; false
  // when the row shows no such icon.
  static bool ClickIcon(const std::string& account, int area) {
    const QModelIndex index = IndexOf(account);
    const QRect row = tree()->visualRect(index);
    for (const Delegate::IconPlace& place :
         Delegate::PlaceIcons(*Row(account), row)) {
      if (place.area == area) {
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          place.hit_rect.center());
        return true;
      }
    }
    return false;
  }
  static VideoAreaRoom* room_;
  static ConfParticipantsWindow* window_;
  static bool started_;
  static std::string error_;
};

VideoAreaRoom* ParticipantsRowsTest::room_ = nullptr;
ConfParticipantsWindow* ParticipantsRowsTest::window_ = nullptr;
bool ParticipantsRowsTest::started_ = false;
std::string ParticipantsRowsTest::error_;

TEST_F(ParticipantsRowsTest, StatesGiveTheirHeadsAndIcons) {
  struct Case {
    const char* account;
    uint32_t flags;
    int head;
    int speaker;
    int apply;
    int keynote_apply;
  } const kCases[] = {
      {"bob", 0, 0, -1, -1, -1},
      {"bob", kSpeak, 0, 6, -1, -1},
      {"bob", kApply, 0, -1, 10, -1},
      {"bob", kSpeak | kApply, 0, 6, 10, -1},
      {"carl", 0, 1, -1, -1, -1},
      {"carl", kSpeak | kApply, 1, 6, 10, -1},
      {"dave", 0, 4, -1, -1, -1},
      {"dave", kSpeak, 4, 6, -1, -1},
      {"chair", 0, 0, -1, -1, -1},
      // A speaker is silent, not muted, until a level comes: only a muted
      // microphone shows as muted, on the own row too.
      {"chair", kSpeak, 0, 6, -1, -1},
      {"chair", kSpeak | kMicrophoneMuted, 0, 15, -1, -1},
      {"bob", kSpeak | kMicrophoneMuted, 0, 15, -1, -1},
      {"bob", kMicrophoneMuted, 0, -1, -1, -1},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(SetFlags(c.account, c.flags)) << c.account;
    const ConfParticipantsTreeItem* row = Row(c.account);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(c.head, row->head_icon()) << c.account << " " << c.flags;
    EXPECT_EQ(c.speaker, row->speaker_icon()) << c.account << " " << c.flags;
    EXPECT_EQ(c.apply, row->apply_icon()) << c.account << " " << c.flags;
    EXPECT_EQ(c.keynote_apply, row->keynote_apply_icon())
        << c.account << " " << c.flags;
    EXPECT_EQ(-1, row->share_icon());
    EXPECT_EQ(14, row->more_icon());
    SetFlags(c.account, 0);
  }
  // An application for the keynote role (the peer's own request).
  std::string error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_keynote_speaker"}, {"apply", true}}, &error))
      << error;
  EXPECT_TRUE(PumpUntil([] { return Row("bob")->keynote_apply_icon() == 11; }));
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_keynote_speaker"}, {"apply", false}}, &error))
      << error;
  EXPECT_TRUE(PumpUntil([] { return Row("bob")->keynote_apply_icon() == -1; }));
  // Names: the nickname, else the account's stand-in.
  EXPECT_EQ("Bob", Row("bob")->display_name().toStdString());
  EXPECT_EQ("Carl", Row("carl")->display_name().toStdString());
  // An attendee without a nickname (the room's own, without a client).
  ConfAttendee eve;
  eve.mutable_base()->set_account("eve");
  ASSERT_TRUE(room_->server()->AddAttendee(eve));
  ASSERT_TRUE(PumpUntil([] { return Row("eve") != nullptr; }));
  EXPECT_EQ("Account(eve)", Row("eve")->display_name().toStdString());
  ASSERT_TRUE(room_->server()->RemoveAttendee("eve"));
  ASSERT_TRUE(PumpUntil([] { return Row("eve") == nullptr; }));
  // Every camera is shared and not shown: the closed-video icon.
  for (const char* account : {"chair", "bob", "carl", "dave"})
    EXPECT_EQ(12, Row(account)->video_icon()) << account;
  // A row is 48 pixels high.
  EXPECT_EQ(Delegate::kRowHeight, tree()->visualRect(IndexOf("bob")).height());
}

TEST_F(ParticipantsRowsTest, VoiceLevelsChooseTheSpeakerIcon) {
  struct Case {
    uint32_t level;
    int icon;
  } const kCases[] = {{0, 6}, {1, 7}, {3, 7},   {4, 8},
                      {6, 8}, {7, 9}, {100, 9}, {0, 6}};
  ASSERT_TRUE(SetFlags("bob", kSpeak));
  for (const Case& c : kCases) {
    emit cc()->sig_UpdateVoiceSignalLevel("bob", c.level);
    EXPECT_EQ(c.icon, Row("bob")->speaker_icon()) << c.level;
  }
  // The same class again leaves a rewritten icon alone.
  Row("bob")->set_speaker_icon(6);
  emit cc()->sig_UpdateVoiceSignalLevel("bob", 0);
  EXPECT_EQ(6, Row("bob")->speaker_icon());
  // A muted microphone stays shown as muted whatever levels come; opened
  // again, the next level shows.
  ASSERT_TRUE(SetFlags("bob", kSpeak | kMicrophoneMuted));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->speaker_icon() == 15; }));
  for (uint32_t level : {0u, 5u, 100u}) {
    emit cc()->sig_UpdateVoiceSignalLevel("bob", level);
    EXPECT_EQ(15, Row("bob")->speaker_icon()) << level;
  }
  ASSERT_TRUE(SetFlags("bob", kSpeak));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->speaker_icon() == 6; }));
  emit cc()->sig_UpdateVoiceSignalLevel("bob", 100);
  EXPECT_EQ(9, Row("bob")->speaker_icon());
  // The silent speaker's picture is not the muted one.
  EXPECT_NE(tree()->delegate()->image(6).toImage(),
            tree()->delegate()->image(15).toImage());
  // A level that comes after the right to speak ended (the last voice still
  // playing) shows no speaker.
  ASSERT_TRUE(SetFlags("bob", 0));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->speaker_icon() == -1; }));
  for (uint32_t level : {0u, 5u, 100u}) {
    emit cc()->sig_UpdateVoiceSignalLevel("bob", level);
    EXPECT_EQ(-1, Row("bob")->speaker_icon()) << level;
  }
}

TEST_F(ParticipantsRowsTest, RowsAreOrderedByBlocks) {
  // Administrators (carl, role 4) first, then speakers, then the others;
  // each placement goes to the end of its block. Dave (role 6) is placed
  // like an ordinary participant.
  struct Step {
    const char* account;
    uint32_t flags;
    std::vector<std::string> order;
  } const kSteps[] = {
      {"dave", kSpeak, {"carl", "dave", "bob", "chair"}},
      {"bob", kSpeak, {"carl", "dave", "bob", "chair"}},
      {"dave", 0, {"carl", "bob", "chair", "dave"}},
      {"bob", kSpeak | kApply, {"carl", "bob", "chair", "dave"}},
      {"carl", kSpeak, {"carl", "bob", "chair", "dave"}},
      {"bob", 0, {"carl", "chair", "dave", "bob"}},
  };
  // A known start: nobody speaks, rows placed in a fixed order.
  for (const char* account : {"carl", "bob", "chair", "dave"})
    tree()->UpdateAttendee(*center()->FindAttendee(account));
  ASSERT_EQ((std::vector<std::string>{"carl", "bob", "chair", "dave"}),
            tree()->ShownAccounts());
  for (const Step& step : kSteps) {
    ASSERT_TRUE(SetFlags(step.account, step.flags));
    EXPECT_EQ(step.order, tree()->ShownAccounts())
        << step.account << " " << step.flags;
  }
}

TEST_F(ParticipantsRowsTest, TheKeynoteRoleMovesTheRowToTheTop) {
  // Chair becomes a manager and gives bob the keynote role.
  ASSERT_TRUE(SetFlags("chair", kKeynote));
  ASSERT_EQ(0, cc()->AuthorizeKeynoteSpeaker("bob", true));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->head_icon() == 3; }));
  EXPECT_EQ("bob", tree()->ShownAccounts().front());
  ASSERT_EQ(0, cc()->AuthorizeKeynoteSpeaker("bob", false));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->head_icon() == 0; }));
  EXPECT_NE("bob", tree()->ShownAccounts().front());
}

TEST_F(ParticipantsRowsTest, TooltipsNameTheAttendeeOrItsCamera) {
  const QModelIndex index = IndexOf("bob");
  tree()->OnItemAreaHovered(index, Delegate::kVideoArea);
  EXPECT_EQ(
      center()->FindAttendee("bob")->GetVideoDeviceName(room_->CameraOf("bob")),
      index.data(Qt::ToolTipRole).toString().toStdString());
  EXPECT_FALSE(index.data(Qt::ToolTipRole).toString().isEmpty());
  tree()->OnItemAreaHovered(index, Delegate::kMoreArea);
  EXPECT_EQ("More", index.data(Qt::ToolTipRole).toString().toStdString());
  tree()->OnItemAreaHovered(index, Delegate::kNoArea);
  EXPECT_EQ("Bob", index.data(Qt::ToolTipRole).toString().toStdString());
}

TEST_F(ParticipantsRowsTest, AManagersClicksChangeRightsAtTheServer) {
  ASSERT_TRUE(SetFlags("chair", kKeynote));
  // Grant speech to an applicant, take it away, grant the keynote role.
  ASSERT_TRUE(SetFlags("bob", kApply));
  ASSERT_TRUE(ClickIcon("bob", Delegate::kApplySpeakArea));
  EXPECT_TRUE(PumpUntil([] { return (ServerFlags("bob") & kSpeak) != 0; }));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->speaker_icon() != -1; }));
  ASSERT_TRUE(ClickIcon("bob", Delegate::kSpeakerArea));
  EXPECT_TRUE(PumpUntil([] { return (ServerFlags("bob") & kSpeak) == 0; }));
  std::string error;
  ASSERT_TRUE(room_->PeerStep(
      "bob", {{"op", "apply_keynote_speaker"}, {"apply", true}}, &error))
      << error;
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->keynote_apply_icon() == 11; }));
  ASSERT_TRUE(ClickIcon("bob", Delegate::kApplyKeynoteArea));
  EXPECT_TRUE(PumpUntil([] { return (ServerFlags("bob") & kKeynote) != 0; }));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->head_icon() == 3; }));
  ASSERT_EQ(0, cc()->AuthorizeKeynoteSpeaker("bob", false));
  ASSERT_TRUE(PumpUntil([] { return Row("bob")->head_icon() == 0; }));
}

TEST_F(ParticipantsRowsTest, OthersClicksAndClicksOnTheOwnRowDoNothing) {
  struct Case {
    const char* what;
    uint32_t own_flags;
    const char* account;
    uint32_t flags;
    int area;
  } const kCases[] = {
      {"not a manager grants", kApply, "bob", kApply,
       Delegate::kApplySpeakArea},
      {"not a manager withdraws", 0, "bob", kSpeak, Delegate::kSpeakerArea},
      {"the own row", kKeynote | kSpeak, "chair", kKeynote | kSpeak,
       Delegate::kSpeakerArea},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(SetFlags("chair", c.own_flags));
    if (std::string(c.account) != "chair") {
      ASSERT_TRUE(SetFlags(c.account, c.flags));
    }
    // Requests of chair's: the speech and keynote controls, and a harmless
    // query sent after the click, which on chair's one connection reaches
    // the server after anything the click sent.
    constexpr uint16_t kControlSpeak = 592;
    constexpr uint16_t kControlKeynote = 812;
    const auto control = [](const testserver::ServerEvent& event) {
      return event.type == testserver::ServerEvent::kReceived &&
             event.account == "chair" &&
             (event.command == kControlSpeak ||
              event.command == kControlKeynote);
    };
    const auto from_chair = [](const testserver::ServerEvent& event) {
      return event.type == testserver::ServerEvent::kReceived &&
             event.role == testserver::kAccessRole && event.account == "chair";
    };
    testserver::ServerEvents& events = room_->server()->events();
    const size_t controls = events.Count(control);
    const size_t before = events.Count(from_chair);
    ASSERT_TRUE(ClickIcon(c.account, c.area)) << c.what;
    ASSERT_EQ(0, center()->business_wrapper()->business()->QueryWaitingRoom());
    ASSERT_TRUE(events.WaitFor(from_chair, before + 1,
                               base::TimeDelta::FromSeconds(10)));
    EXPECT_EQ(controls, events.Count(control)) << c.what;
    EXPECT_EQ(c.flags, ServerFlags(c.account)) << c.what;
  }
}

TEST_F(ParticipantsRowsTest, TheVideoIconOpensAndClosesTheMainVideo) {
  PanelWindow window(0, 1200, 675);
  ASSERT_TRUE(window.WaitLaidOut());
  window.panel()->SetScreenLayout(16);
  const uint32_t camera = room_->CameraOf("bob");
  ASSERT_TRUE(ClickIcon("bob", Delegate::kVideoArea));
  ConfVideoWindowContainer* cell =
      window.panel()->FindVideoWindow("bob", camera);
  ASSERT_NE(nullptr, cell);
  EXPECT_EQ(ConfVideoWindowContainer::kOriginUser, cell->origin());
  EXPECT_EQ(13, Row("bob")->video_icon());
  ASSERT_TRUE(ClickIcon("bob", Delegate::kVideoArea));
  EXPECT_EQ(nullptr, window.panel()->FindVideoWindow("bob", camera));
  EXPECT_EQ(12, Row("bob")->video_icon());

  // A layout of one cell already full: the refusal's text.
  window.panel()->SetScreenLayout(14);
  ASSERT_EQ(0, cc()->OpenAccountVideo("carl", room_->CameraOf("carl"), 0, 0));
  ASSERT_TRUE(ClickIcon("bob", Delegate::kVideoArea));
  EXPECT_EQ(nullptr, window.panel()->FindVideoWindow("bob", camera));
  EXPECT_TRUE(PumpUntil([] { return !ShownPromptText().isEmpty(); }));
  EXPECT_EQ(GetVideoErrorText(4), ShownPromptText());
  MessagePromptWidget::CloseAll();
}

TEST(VideoErrorTextTest, CodesOneToFourHaveTexts) {
  struct Case {
    int code;
    const char* text;
  } const kCases[] = {
      {0, ""},
      {1, "Failed to open video."},
      {2, "The video window does not exist."},
      {3, "The video window already exists."},
      {4, "The video cannot be displayed in current split mode."},
      {5, ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(c.text, GetVideoErrorText(c.code).toStdString()) << c.code;
}

}  // namespace
}  // namespace conf
