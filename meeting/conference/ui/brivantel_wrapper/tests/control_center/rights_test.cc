// The control center's rights and room attributes in a room of the
// loopback servers, one table per own role: the room's state set through
// the server, the call, what reached the server, the code and the prompt.
#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "meeting/common/error_text.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"

namespace conf {
namespace {

// Bits of an account's flag word as SetFlags takes it. They combine with a bitwise or: kSpeaking |
// kKeynote is 2 + 1048576 = 1048578.
constexpr uint32_t kApplying = 1u << 0;
constexpr uint32_t kSpeaking = 1u << 1;
constexpr uint32_t kKeynote = 1u << 20;

// The rows below are brace-initialised by position, so the order of the fields is part of each
// table. Several neighbours are plain integers, and swapping own_flags with other_flags, for
// example, would still compile.
struct RightsCase {
  const char* name;
  // Room attributes (kind, value) and the own flag word set first.
  std::vector<std::pair<int32_t, int32_t>> room;
  uint32_t own_flags;
  // Flag word of the account that other() names, set before the call just like the own one.
  uint32_t other_flags;
  // The call; operations answering bool give 1 or 0.
  std::function<int(ConfControlCenter*, const std::string& other)> call;
  // The meaning of 0 depends on the operation: in a row that wraps a bool it is a refusal, in a
  // row that returns a code it is success, also when there was nothing to do.
  int result;
  // What the own client sent for it (0: nothing).
  uint16_t request;
  // The prompt shown (null: none).
  const char* prompt_title;
  // This field alone decides whether a prompt is expected. With a null text the title is not read,
  // and a prompt that appears fails the row.
  const char* prompt_text;
  // Further checks once the request reached the server (may be empty).
  std::function<void(ControlCenterRoomTest*)> check;
};

// GoogleTest builds a new fixture for each TEST_F, so nothing set in one test reaches the next.
// The rows inside one Run call do share a room, which is why Run clears up after each of them.
class ControlCenterRightsTest : public ControlCenterRoomTest {
 protected:
  // Takes each row through the same steps: set the state, count the commands received so far, make
  // the call, wait for the server, compare the counts and the prompt, then restore the room. A new
  // command that a row may send has to be added to kWatched, because the comparison looks at
  // nothing else.
  void Run(const std::vector<RightsCase>& cases) {
    // Every command a row may send, to tell that nothing else went out.
    const uint16_t kWatched[] = {kCmdApplySpeak,
                                 kCmdControlSpeak,
                                 kCmdApplyKeynoteSpeaker,
                                 kCmdControlKeynoteSpeaker,
                                 kCmdSetRoomAttribute,
                                 kCmdMuteAccount,
                                 kCmdApplyDataOperation,
                                 kCmdControlDataOperation,
                                 kCmdNickname};
    // Flags are not reset at the end of a row, since the next row writes both words anew. Room
    // attributes are reset, since a row names just the kinds it needs and takes the others to be
    // 0.
    for (const RightsCase& c : cases) {
      // Puts the row's name into each failure message below, which would otherwise show only the
      // line shared by all rows.
      SCOPED_TRACE(c.name);
      for (const auto& [kind, value] : c.room)
        SetRoom(kind, value);
      SetFlags(self(), c.own_flags);
      SetFlags(other(), c.other_flags);
      // The counts run on through the whole test, so a row is judged by the difference. In the
      // ordinary participant's table three rows in turn send kCmdApplySpeak, and each must add
      // exactly 1 to whatever was there.
      std::vector<size_t> before;
      for (uint16_t command : kWatched)
        before.push_back(Received(self(), command));
      EXPECT_EQ(c.call(control(), other()), c.result);
      // A request may still be on its way when the call returns. Without this step a row expecting
      // a request could count too early, and a row expecting none would prove nothing.
      SyncWithServer();
      for (size_t i = 0; i < std::size(kWatched); ++i) {
        // With a request of 0 no watched command is expected, so each difference must be 0.
        // Otherwise the named command must have arrived once and the remaining ones not at all,
        // which also catches a request sent twice.
        EXPECT_EQ(Received(self(), kWatched[i]) - before[i],
                  kWatched[i] == c.request ? 1u : 0u)
            << "command " << kWatched[i];
      }
      const std::vector<ShownPrompt> prompts = ShownPrompts();
      if (c.prompt_text) {
        // Must be an ASSERT, as the next lines index prompts[0]. A failure leaves Run at once, so
        // the remaining rows do not run on a room that was not restored.
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_EQ(prompts[0].title, QString(c.prompt_title));
        EXPECT_EQ(prompts[0].text, QString(c.prompt_text));
      } else {
        EXPECT_TRUE(prompts.empty());
      }
      // An empty std::function tests false here; calling it would throw std::bad_function_call.
      if (c.check)
        c.check(this);
      // A prompt left open would be counted in the next row, which expects either none or exactly
      // one.
      CloseNotices();
      // Clears only the kinds the row itself listed. An attribute changed by the call under test
      // is not among them, so that row's check has to put it back.
      for (const auto& [kind, value] : c.room)
        SetRoom(kind, 0);
    }
  }
};

TEST_F(ControlCenterRightsTest, AnOrdinaryParticipant) {
  Enter("bob");
  const std::vector<RightsCase> kCases = {
      {"applying in a room that prohibits speech",
       {{5, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Kind 5 with value 1 prohibits speech. With the applying bit clear the toggle means a
         // new application, which is refused on the client: false, a prompt and no request. The
         // braces accept bool to int but would reject a narrowing conversion.
         return int{c->ToggleApplySpeak()};
       },
       0,
       0,
       "Error",
       "Current conference room prohibit speech.",
       {}},
      {"cancelling while applying goes through even then",
       {{5, 1}},
       kApplying,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // The same call in the same room, but the applying bit turns the toggle into a
         // withdrawal, which the prohibition does not hold back.
         return int{c->ToggleApplySpeak()};
       },
       1,
       kCmdApplySpeak,
       nullptr,
       nullptr,
       {}},
      {"a keynote speaker may apply",
       {{5, 1}},
       kKeynote,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->ToggleApplySpeak()};
       },
       1,
       kCmdApplySpeak,
       nullptr,
       nullptr,
       {}},
      {"applying in a room that allows speech",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->ToggleApplySpeak()};
       },
       1,
       kCmdApplySpeak,
       nullptr,
       nullptr,
       {}},
      {"applying while speaking sends nothing",
       {},
       kSpeaking,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Having speech already is not an error: the code is 0 and the lack of a request is what
         // shows that nothing was done.
         return c->ApplySpeak(true);
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"an attribute is refused by the engine without the privilege",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // The expected request of 0 shows that the refusal comes from the client side. The code
         // goes back to the caller without a prompt.
         return c->SetRoomAllowSpeech(false);
       },
       -2027,
       0,
       nullptr,
       nullptr,
       {}},
      {"no data operation in the management mode",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Kind 1 is 0 here, the management mode, and bob has no flag that would let him operate
         // data. The check both answers false and shows the prompt itself.
         return int{c->CheckDataOperation()};
       },
       0,
       0,
       "Error",
       "No data operation permission.",
       {}},
      {"data operation in the free speech mode",
       {{1, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->CheckDataOperation()};
       },
       1,
       0,
       nullptr,
       nullptr,
       {}},
      {"an all-muted room warns an ordinary participant",
       {{6, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // The answer tells whether the user may go on, not whether the room is muted: 0 means
         // that kind 6 holds the user back.
         return int{c->CheckRoomAllMute()};
       },
       0,
       0,
       "Warning",
       "The current conference room has all the mute!",
       {}},
      {"a keynote speaker may speak in an all-muted room",
       {{6, 1}},
       kKeynote,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->CheckRoomAllMute()};
       },
       1,
       0,
       nullptr,
       nullptr,
       {}},
      {"speech is not managed by an ordinary participant",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Together with the next row and the last two IsSpeechManaged rows of the administrator's
         // table this covers role against mode. Of the four combinations only the administrator
         // with kind 1 at 0 gives 1.
         return int{c->IsSpeechManaged()};
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"nor in the free speech mode",
       {{1, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->IsSpeechManaged()};
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"the keynote role is applied for",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->ToggleApplyKeynoteSpeaker()};
       },
       1,
       kCmdApplyKeynoteSpeaker,
       nullptr,
       nullptr,
       {}},
  };
  Run(kCases);
}

TEST_F(ControlCenterRightsTest, TheAdministrator) {
  Enter("chair");
  const std::vector<RightsCase> kCases = {
      {"withdrawing a keynote role bob does not hold sends nothing",
       {},
       0,
       kSpeaking,
       [](ConfControlCenter* c, const std::string& other) {
         // Bob speaks but his keynote bit is clear, so there is nothing to withdraw and the call
         // succeeds without a request.
         return c->AuthorizeKeynoteSpeaker(other, false);
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"withdrawing bob's keynote role leaves him his speech",
       {},
       0,
       kSpeaking | kKeynote,
       [](ConfControlCenter* c, const std::string& other) {
         // Bob's word is now 2 + 1048576, so the withdrawal is sent. kCmdControlSpeak is watched
         // too, so a second request that took his speech away would fail the row.
         return c->AuthorizeKeynoteSpeaker(other, false);
       },
       0,
       kCmdControlKeynoteSpeaker,
       nullptr,
       nullptr,
       {}},
      {"granting speech to an absent account",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Uses a name that is not in the room instead of the other account. The call fails with
         // -2000 before anything is sent.
         return c->AuthorizeSpeak("nobody", true);
       },
       -2000,
       0,
       nullptr,
       nullptr,
       {}},
      {"granting speech bob has already",
       {},
       0,
       kSpeaking,
       [](ConfControlCenter* c, const std::string& other) {
         return c->AuthorizeSpeak(other, true);
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"muting bob's microphone",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string& other) {
         return c->MuteAccountMicrophone(other, true);
       },
       0,
       kCmdMuteAccount,
       nullptr,
       nullptr,
       {}},
      {"allowing speech where it is allowed",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // The attribute is stored as a prohibition, so allowing speech means kind 5 with 0. The
         // room has that value already, hence success without a request.
         return c->SetRoomAllowSpeech(true);
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"locking a locked room",
       {{0, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Unlike speech, locking is not inverted: true stands for kind 0 with 1, which the row
         // has set beforehand.
         return c->LockRoom(true);
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"prohibiting speech sends kind 5 with 1",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return c->SetRoomAllowSpeech(false);
       },
       0,
       kCmdSetRoomAttribute,
       nullptr,
       nullptr,
       [](ControlCenterRoomTest* t) {
         // Run has only made sure that the request reached the server. The changed attribute still
         // has to come back to the client's run state, so it is waited for.
         EXPECT_TRUE(
             t->WaitFor([&] { return t->OwnRunState().IsSpeechDisabled(); }));
         // The row lists no room attributes, so Run would not reset kind 5, and the rows that
         // follow would start in a room that prohibits speech.
         t->SetRoom(5, 0);
       }},
      {"the preview mode 3 sends kind 7 with 3",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return c->SetPreviewVideoMode(3);
       },
       0,
       kCmdSetRoomAttribute,
       nullptr,
       nullptr,
       [](ControlCenterRoomTest* t) {
         // Kind 7 holds a mode and not a switch, so the exact value is compared: 3 must come back
         // as 3, not merely as set.
         EXPECT_TRUE(t->WaitFor([&] {
           return t->OwnRunState().Get().preview_video_permission() == 3u;
         }));
         t->SetRoom(7, 0);
       }},
      {"the administrator may operate data",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // Same mode as in the row where bob is refused, kind 1 at 0, so the different answer
         // comes from the role.
         return int{c->CheckDataOperation()};
       },
       1,
       0,
       nullptr,
       nullptr,
       {}},
      {"the administrator manages speech in the management mode",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->IsSpeechManaged()};
       },
       1,
       0,
       nullptr,
       nullptr,
       {}},
      {"but not in the free speech mode",
       {{1, 1}},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         return int{c->IsSpeechManaged()};
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
      {"renaming to the current name sends nothing",
       {},
       0,
       0,
       [](ConfControlCenter* c, const std::string&) {
         // "chair name" is the nickname of the account "chair", not the account itself.
         // kCmdNickname is watched, so an unneeded rename would be counted.
         return c->ChangeNickname("chair name");
       },
       0,
       0,
       nullptr,
       nullptr,
       {}},
  };
  Run(kCases);
}

// An observer (role 1) is shown data operation as enabled, but may not
// act: the check refuses it even where the engine allows data operation.
class ControlCenterObserverTest : public ControlCenterRightsTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->roles["olga"] = 1;
    // Starts the room in the free speech mode, so that the test can compare an update there with
    // one after kind 1 has been set to 0.
    room->free_speech = true;
  }
};

TEST_F(ControlCenterObserverTest, UpdateReportsEnabledWhileTheCheckRefuses) {
  Enter("olga", "chair");
  std::vector<bool> reported;
  // The results are compared without waiting, so the signal has to be delivered while
  // UpdateDataOperation is still running.
  QObject::connect(control(), &ConfControlCenter::sig_DataOpChanged, control(),
                   [&](bool enable) { reported.push_back(enable); });
  control()->UpdateDataOperation();
  SetRoom(1, 0);
  control()->UpdateDataOperation();
  // The second update ran in the management mode and still reported true, so the report for an
  // observer does not follow the mode. Two entries also show that an unchanged value is reported
  // again.
  EXPECT_EQ(reported, (std::vector<bool>{true, true}));
  EXPECT_FALSE(control()->CheckDataOperation());
  const std::vector<ShownPrompt> prompts = ShownPrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, QString("Error"));
  EXPECT_EQ(prompts[0].text, QString("No data operation permission."));
  // The prompt closes by itself after 5000 ms once it has slid in.
  EXPECT_TRUE(WaitFor([] {
    // Read afresh on each poll, because the closing time is set only after the slide. The test for
    // empty comes first, as shown[0] needs an element.
    const std::vector<ShownPrompt> shown = ShownPrompts();
    return !shown.empty() && shown[0].auto_close_ms == 5000;
  }));
}

// Bob's data operation as the administrator sees it in an ordinary room.
TEST_F(ControlCenterRightsTest, UpdateDataOperationFollowsTheOwnRights) {
  Enter("bob");
  std::vector<bool> reported;
  QObject::connect(control(), &ConfControlCenter::sig_DataOpChanged, control(),
                   [&](bool enable) { reported.push_back(enable); });
  control()->UpdateDataOperation();
  // Bit 3, value 8, gives bob data operation in a room that stays in the management mode. The
  // first update without it reports false, the second reports true.
  SetFlags("bob", 1u << 3);
  control()->UpdateDataOperation();
  EXPECT_EQ(reported, (std::vector<bool>{false, true}));
}

// Every room attribute's failure and notice, value set and clear, as a
// 3000 ms toast.
TEST_F(ControlCenterRightsTest, RoomAttributeResultsAreToasts) {
  // A null text means that no toast may appear: a successful preview mode 3 and the kinds 10 and
  // -1. Failure texts carry %1, which is filled in below. No room is entered, as the result is
  // handed straight to the prompt function.
  const struct {
    int error, kind, value;
    const char* text;
  } kCases[] = {
      {-2027, 0, 1, "Lock conference failure! %1(Error code -2027)"},
      {-2027, 0, 0, "Unlocked conference failure! %1(Error code -2027)"},
      {0, 0, 1, "Current conference room is locked."},
      {0, 0, 0, "Current conference room unlocked."},
      {-2027, 1, 1,
       "Set conference management mode failure! %1(Error code -2027)"},
      {-2027, 1, 0,
       "Set conference management mode failure! %1(Error code -2027)"},
      {0, 1, 1,
       "The current conference room is set as free speech mode by the "
       "administrator."},
      {0, 1, 0,
       "The current conference room is set as management speech mode by the "
       "administrator."},
      {-2027, 2, 1, "Prohibit text message failure! %1(Error code -2027)"},
      {-2027, 2, 0, "Allow text message failure! %1(Error code -2027)"},
      {0, 2, 1, "Current conference room prohibit text message."},
      {0, 2, 0, "Current conference room allow text message."},
      {-2027, 3, 1, "Prohibit record failure! %1(Error code -2027)"},
      {-2027, 3, 0, "Allow record failure! %1(Error code -2027)"},
      {0, 3, 1, "Current conference room prohibit record."},
      {0, 3, 0, "Current conference room allow record."},
      {-2027, 4, 1, "Lock screen failure! %1(Error code -2027)"},
      {-2027, 4, 0, "Unlock screen failure! %1(Error code -2027)"},
      {0, 4, 1, "Current conference room lock screen."},
      {0, 4, 0, "Current conference room unlock screen."},
      {-2027, 5, 1, "Prohibit speech failure! %1(Error code -2027)"},
      {-2027, 5, 0, "Allow speech failure! %1(Error code -2027)"},
      {0, 5, 1, "Current conference room prohibit speech."},
      {0, 5, 0, "Current conference room allow speech."},
      {-2027, 6, 1, "Set conference all mute failure! %1(Error code -2027)"},
      {-2027, 6, 0, "Set conference unmute failure! %1(Error code -2027)"},
      {0, 6, 1, "Current conference room mute."},
      {0, 6, 0, "Current conference room unmute."},
      {-2027, 7, 1, "Set preview video failure! %1(Error code -2027)"},
      {-2027, 7, 3, "Set preview video failure! %1(Error code -2027)"},
      {0, 7, 0, "Current conference room allow preview all video."},
      {0, 7, 1, "Current conference room allow preview speaker video."},
      {0, 7, 2, "Current conference room allow preview administrator video."},
      {0, 7, 3, nullptr},
      {-2027, 8, 1, "Prohibit live failure! %1(Error code -2027)"},
      {-2027, 8, 0, "Allow live failure! %1(Error code -2027)"},
      {0, 8, 1, "Current conference room prohibit live."},
      {0, 8, 0, "Current conference room allow live."},
      {-2027, 9, 1,
       "Force meeting synchronization failure! %1(Error code -2027)"},
      {-2027, 9, 0,
       "Cancel force meeting synchronization failure! %1(Error code -2027)"},
      {0, 9, 1, "Current conference room force meeting synchronization."},
      {0, 9, 0, "Current conference room canel force meeting synchronization."},
      {0, 10, 1, nullptr},
      {-2027, -1, 0, nullptr},
  };
  // Taken from GetErrorText so that the table pins the sentence around the error text but not its
  // wording.
  const QString error_text = GetErrorText(-2027);
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.error << " " << c.kind << " " << c.value);
    control()->PromptRoomAttributeResult(c.error, c.kind, c.value);
    const std::vector<ShownToast> toasts = ShownToasts();
    // There is nothing to close in this case, so the row may skip CloseNotices.
    if (!c.text) {
      EXPECT_TRUE(toasts.empty());
      continue;
    }
    ASSERT_EQ(toasts.size(), 1u);
    QString expected = QString(c.text);
    // Only failure texts have a %1; QString::arg on a text without a place marker prints a
    // warning. For error -2027, kind 5, value 1 the result is "Prohibit speech failure! ", the
    // error text and "(Error code -2027)".
    if (c.error != 0)
      expected = expected.arg(error_text);
    EXPECT_EQ(toasts[0].text, expected);
    EXPECT_EQ(toasts[0].duration_ms, 3000);
    CloseNotices();
  }
}

// Renaming the own user renames the own cameras that showed the old name,
// and only those.
TEST_F(ControlCenterRightsTest, ANewNicknameRenamesTheCamerasShowingTheOld) {
  Enter("chair");
  // The own attendee and its devices arrive some time after entering. Without this wait
  // video_devices(0) could index an empty list.
  ASSERT_TRUE(WaitFor([&] {
    const std::optional<QConfAttendee> own = Seen("chair");
    return own && own->Get().video_devices_size() > 0;
  })) << "the own camera is not listed";
  const uint32_t camera = Seen("chair")->Get().video_devices(0).device_id();
  // The camera shows the nickname, as the user named it.
  ASSERT_EQ(0, business()->SetVideoDeviceShowText(camera, "chair name"));
  // The rename picks cameras by the text they show, so the new text must have come back to the
  // client before the nickname is changed.
  ASSERT_TRUE(WaitFor([&] {
    return Seen("chair")->Get().video_devices(0).showtext() == "chair name";
  }));
  // Both signals write to one list, so the comparison also fixes their order: the nickname first,
  // then the camera.
  std::vector<std::string> heard;
  QObject::connect(control(), &ConfControlCenter::sig_UpdateNickname, control(),
                   [&](std::string old_name, std::string new_name) {
                     heard.push_back("nickname " + old_name + " > " + new_name);
                   });
  QObject::connect(control(), &ConfControlCenter::sig_ChangeVideoShowName,
                   control(), [&](vv::DeviceIdentity device, std::string name) {
                     heard.push_back("show name " +
                                     std::to_string(device.value) + " " + name);
                   });
  EXPECT_EQ(control()->ChangeNickname("Chair"), 0);
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "nickname chair name > Chair",
                       "show name " + std::to_string(camera) + " Chair"}));
  // The signals were raised by the call itself; this checks that the new name and the new show
  // text also took effect in the attendee data.
  ASSERT_TRUE(WaitFor([&] {
    return Seen("chair")->Get().name() == "Chair" &&
           Seen("chair")->Get().video_devices(0).showtext() == "Chair";
  }));
  // A show name of the user's own choosing stays.
  ASSERT_EQ(0, business()->SetVideoDeviceShowText(camera, "Desk camera"));
  ASSERT_TRUE(WaitFor([&] {
    return Seen("chair")->Get().video_devices(0).showtext() == "Desk camera";
  }));
  heard.clear();
  EXPECT_EQ(control()->ChangeNickname("Host"), 0);
  // The camera now shows "Desk camera", which differs from the old nickname "Chair", so no show
  // name signal may follow.
  EXPECT_EQ(heard, std::vector<std::string>{"nickname Chair > Host"});
  // A fourth kCmdVideoShowName, sent by the second rename, might otherwise arrive after the count
  // and go unnoticed.
  SyncWithServer();
  EXPECT_EQ(Received("chair", kCmdVideoShowName), 3u)
      << "two names the test gave and one rename";
}

// When the round tour may go on although a synchroniser leads the room.
// The keynote speaker's synchronisation (run-state flag 14) reaches the
// client with the next change of the room.
TEST_F(ControlCenterRightsTest, TheRoundTourIsBlockedOnlyByAForeignSync) {
  Enter("bob");
  // The five rows fit one rule: the tour is unblocked when nobody synchronises, or when the
  // whiteboard is being edited and the synchronisation is not forced. Editing thus helps in the
  // fourth row but not in the fifth.
  const struct {
    const char* name;
    bool sync;
    bool forced;
    bool editable;
    bool unblocked;
  } kCases[] = {
      {"no synchronisation", false, false, false, true},
      {"no synchronisation, forced", false, true, false, true},
      {"another's synchronisation", true, false, false, false},
      {"another's, while editing the whiteboard", true, false, true, true},
      {"another's forced, while editing", true, true, true, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SetFlags("chair", c.sync ? kKeynote : 0);
    // Kind 3 has no part in the rule and serves as the change that carries the keynote flag to the
    // client. It goes to 1 here so that setting it to 0 below is a real change, even in rows where
    // kind 9 keeps its value.
    SetRoom(3, 1);
    SetRoom(9, c.forced ? 1 : 0);
    SetRoom(3, 0);
    // Checks the precondition: if the flag had not arrived, the answer below would belong to the
    // previous row's state.
    ASSERT_EQ(OwnRunState().IsKeynoteMode(), c.sync);
    center()->set_whiteboard_editable(c.editable);
    EXPECT_EQ(control()->IsRoundTourUnblocked(), c.unblocked);
    // Nothing tours, so nothing is stopped or prompted.
    control()->CheckRoundTourWithSpeakers();
    EXPECT_TRUE(ShownPrompts().empty());
  }
}

// A room whose start-up options free the round tour from the host's
// synchronisation.
class ControlCenterFreeRoundTourTest : public ControlCenterRightsTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->ignore_layout_sync = true;
  }
};

TEST_F(ControlCenterFreeRoundTourTest, ForcedSynchronisationBlocksNothing) {
  Enter("bob");
  SetFlags("chair", kKeynote);
  // Moves kind 9 from 0 to 1, which is already a change of the room, so the keynote flag arrives
  // without switching kind 3 to and fro.
  SetRoom(9, 1);
  ASSERT_TRUE(OwnRunState().IsKeynoteMode());
  // Rules out editing as the reason for the result. Synchronised, forced and not editing would be
  // blocked in an ordinary room, so only the room's option can free the tour.
  center()->set_whiteboard_editable(false);
  EXPECT_TRUE(control()->IsRoundTourUnblocked());
}

// Nothing of the own window is shared, recorded or broadcast here, so the
// settings pages' notice stays away.
TEST_F(ControlCenterRightsTest, NoNoticeWhileNothingSharesTheOwnWindow) {
  Enter("chair");
  control()->ConfirmShareOwnerUIChange(false);
  control()->ConfirmShareOwnerUIChange(true);
  // Read once after both calls, so a toast from either value of the argument would be found.
  EXPECT_TRUE(ShownToasts().empty());
}

}  // namespace
}  // namespace conf
