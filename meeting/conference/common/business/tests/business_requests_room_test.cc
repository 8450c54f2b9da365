// The attendee, room, text, remote-control and relay requests: their
// guards refuse before anything is sent, the own-device requests change the
// own record even while not entered, and the bodies go out as the server
// reads them.
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/md5.h"
#include "meeting/common/error_codes.h"
#include "meeting/conference/common/business/business_handler.h"
#include "meeting/conference/common/business/tests/support/room_steps.h"

namespace conf {
namespace {

using BusinessRoomRequestsTest = BusinessServerTest;

TEST_F(BusinessRoomRequestsTest, GuardsRefuseBeforeAnythingIsSent) {
  BusinessTestClient host;
  BusinessTestClient guest;
  BusinessTestClient idle;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  ConfTextMessage text;
  text.set_sender("host");
  struct Case {
    const char* name;
    BusinessTestClient* client;
    RoomRequest request;
    int32_t code;
  } kCases[] = {
      // The privilege.
      {"lock unprivileged", &guest,
       [](BusinessHandler* h) { return h->SetRoomAttribute(0, 1); },
       common::ADMIN_PRIVILEGE},
      {"manager password unprivileged", &guest,
       [](BusinessHandler* h) { return h->SetManagerPassword("pw"); },
       common::ADMIN_PRIVILEGE},
      {"sign-in period unprivileged", &guest,
       [](BusinessHandler* h) { return h->SetSignIn(true); },
       common::ADMIN_PRIVILEGE},
      // A known account.
      {"private text to nobody", &host,
       [&text](BusinessHandler* h) {
         return h->SendPrivateTextMessage("nobody", text);
       },
       common::USER_NO_EXIST},
      {"control nobody", &host,
       [](BusinessHandler* h) { return h->ApplyRemoteControl("nobody"); },
       common::USER_NO_EXIST},
      {"stop controlling nobody", &host,
       [](BusinessHandler* h) { return h->StopRemoteControl("nobody"); },
       common::USER_NO_EXIST},
      {"reply to nobody", &host,
       [](BusinessHandler* h) { return h->ReplyRemoteControl("nobody", 1); },
       common::USER_NO_EXIST},
      {"authorize nobody", &host,
       [](BusinessHandler* h) { return h->AuthorizeRemoteControl("nobody"); },
       common::USER_NO_EXIST},
      {"relay to nobody", &host,
       [](BusinessHandler* h) { return h->SendRelayData("nobody", "x"); },
       common::USER_NO_EXIST},
      {"monitor of nobody", &host,
       [](BusinessHandler* h) { return h->QueryRemoteMonitor("nobody"); },
       common::USER_NO_EXIST},
      // No sign-in period ever ran, entered or not.
      {"sign-in records", &host,
       [](BusinessHandler* h) { return h->QuerySignInRecords(); },
       common::REOCRD_STATUS},
      {"sign-in records not entered", &idle,
       [](BusinessHandler* h) { return h->QuerySignInRecords(); },
       common::REOCRD_STATUS},
      // The main video's send alone needs the device.
      {"main video without the device", &host,
       [](BusinessHandler* h) { return h->SendSwitchMainVideo(9); },
       common::FAILED},
      // The video is shared already.
      {"share the shared video", &guest,
       [](BusinessHandler* h) { return h->ShareVideo(true); }, -1},
      // Entered.
      {"launcher", &idle,
       [](BusinessHandler* h) { return h->SetConferenceLauncher(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"run state 816", &idle,
       [](BusinessHandler* h) { return h->SendRunStateRequest816(); },
       common::ENTRY_CONFERENCE_STATE},
      {"recording", &idle,
       [](BusinessHandler* h) { return h->SetServerRecording(0, 1, ""); },
       common::ENTRY_CONFERENCE_STATE},
      {"recording 705", &idle,
       [](BusinessHandler* h) { return h->SetServerRecording705(0, 1); },
       common::ENTRY_CONFERENCE_STATE},
      {"media play", &idle,
       [](BusinessHandler* h) { return h->ApplyMediaPlay("m", 1); },
       common::ENTRY_CONFERENCE_STATE},
      {"media pause", &idle,
       [](BusinessHandler* h) { return h->SetMediaPlayPaused(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"playback", &idle,
       [](BusinessHandler* h) { return h->SetPlayback("p", true); },
       common::ENTRY_CONFERENCE_STATE},
      {"699", &idle,
       [](BusinessHandler* h) { return h->SetPlaybackFlag699(true); },
       common::ENTRY_CONFERENCE_STATE},
      {"subtitles", &idle,
       [](BusinessHandler* h) { return h->SetSubtitles("s"); },
       common::ENTRY_CONFERENCE_STATE},
      {"sign in", &idle, [](BusinessHandler* h) { return h->SignIn(); },
       common::ENTRY_CONFERENCE_STATE},
      {"admit", &idle,
       [](BusinessHandler* h) { return h->AdmitWaitingAttendee("a", true); },
       common::ENTRY_CONFERENCE_STATE},
      {"video showers", &idle,
       [](BusinessHandler* h) { return h->QueryVideoShowers("a"); },
       common::ENTRY_CONFERENCE_STATE},
      {"776", &idle,
       [](BusinessHandler* h) { return h->QueryVideoDevice776("a", 1); },
       common::ENTRY_CONFERENCE_STATE},
      {"655", &idle,
       [](BusinessHandler* h) { return h->SendCommand655(1, "a"); },
       common::ENTRY_CONFERENCE_STATE},
      {"text to all", &idle,
       [&text](BusinessHandler* h) { return h->SendTextMessage(text); },
       common::ENTRY_CONFERENCE_STATE},
      {"waiting room", &idle,
       [](BusinessHandler* h) { return h->QueryWaitingRoom(); },
       common::ENTRY_CONFERENCE_STATE},
      {"waiting room text", &idle,
       [](BusinessHandler* h) { return h->SendWaitingRoomText("", "t"); },
       common::ENTRY_CONFERENCE_STATE},
      {"relay to all", &idle,
       [](BusinessHandler* h) { return h->BroadcastRelayData("x"); },
       common::ENTRY_CONFERENCE_STATE},
      {"room operation", &idle,
       [](BusinessHandler* h) { return h->RoomOperation("", 3); },
       common::ENTRY_CONFERENCE_STATE},
      {"media play release", &idle,
       [](BusinessHandler* h) { return h->ReleaseMediaPlay(); },
       common::ENTRY_CONFERENCE_STATE},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.client, c.request, c.code);
  }
}

TEST_F(BusinessRoomRequestsTest, OwnRecordChangesFirstAlsoWhileNotEntered) {
  BusinessTestClient idle;
  QConfAttendee me;
  me.Mutable()->mutable_base()->set_account("me");
  idle.store.SetOwnAttendee(me);
  struct Case {
    const char* name;
    RoomRequest request;
    int32_t code;
    // The observer's line, or nullptr when none is told.
    const char* event;
    uint32_t flags;
  } kCases[] = {
      {"main video", [](BusinessHandler* h) { return h->SwitchMainVideo(5); },
       0, "main video me 5", 0},
      {"stop sharing", [](BusinessHandler* h) { return h->ShareVideo(false); },
       0, "video shared me 0", 0},
      {"preview",
       [](BusinessHandler* h) { return h->SetVideoDevicePreview(2, true); }, 0,
       "preview me 2 1", 0},
      {"nickname", [](BusinessHandler* h) { return h->ModifyNickname("Bob"); },
       0, "nickname me Bob", 0},
      {"device name",
       [](BusinessHandler* h) { return h->ChangeVideoDeviceName(1, "cam"); }, 0,
       nullptr, 0},
      {"device level",
       [](BusinessHandler* h) { return h->SetVideoDeviceLevel(1, 3); }, 0,
       nullptr, 0},
      {"mute own microphone",
       [](BusinessHandler* h) { return h->MuteAccount("me", true, true); },
       common::ENTRY_CONFERENCE_STATE, nullptr, kAttendeeMicrophoneMuted},
      {"mute own loudspeaker",
       [](BusinessHandler* h) { return h->MuteAccount("me", false, true); },
       common::ENTRY_CONFERENCE_STATE, nullptr,
       kAttendeeMicrophoneMuted | kAttendeeSpeakerMuted},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const uint32_t sequence = idle.own().base().sequence();
    const size_t events = idle.observer.events.size();
    EXPECT_EQ(c.request(&idle.handler), c.code);
    EXPECT_EQ(idle.own().base().sequence(), sequence + 1);
    EXPECT_EQ(idle.own().flags(), c.flags);
    if (c.event) {
      ASSERT_EQ(idle.observer.events.size(), events + 1);
      EXPECT_EQ(idle.observer.events.back(), c.event);
    } else {
      EXPECT_EQ(idle.observer.events.size(), events);
    }
  }
  EXPECT_TRUE(idle.own().video_closed());
  EXPECT_EQ(idle.own().name(), "Bob");
  // Another account's mute changes nothing here.
  const std::string own = idle.own().SerializeAsString();
  EXPECT_EQ(idle.handler.MuteAccount("other", true, true),
            common::ENTRY_CONFERENCE_STATE);
  EXPECT_EQ(idle.own().SerializeAsString(), own);
  // Taking control back needs no known account; the observers hear first.
  EXPECT_EQ(idle.handler.TakeBackRemoteControl("gone"),
            common::ENTRY_CONFERENCE_STATE);
  EXPECT_EQ(idle.observer.events.back(), "controlled by gone 0");
  EXPECT_TRUE(idle.connector.sent().empty());
}

std::string Tail(const BusinessBodyWriter& writer) {
  return writer.packet().substr(8);
}

TEST_F(BusinessRoomRequestsTest, BodiesGoOutAsTheServerReadsThem) {
  BusinessTestClient host;
  BusinessTestClient guest;
  Enter(&host, "host");
  Enter(&guest, "guest");
  ASSERT_TRUE(host.connector.Deliver(kCmdAttendeeEntered));
  const ConfAttendeeBase guest_identity = guest.own().base();
  const std::string block(5000, 'r');
  struct Case {
    const char* name;
    RoomRequest request;
    uint16_t command;
    // What follows the own identity record.
    std::string tail;
  } kCases[] = {
      {"unlock", [](BusinessHandler* h) { return h->SetRoomAttribute(0, 0); },
       kCmdSetRoomAttribute, Tail(BusinessBodyWriter().I32(0).I32(0))},
      // A lock lists the admitted accounts, none here.
      {"lock", [](BusinessHandler* h) { return h->SetRoomAttribute(0, 1); },
       kCmdSetRoomAttribute, Tail(BusinessBodyWriter().I32(0).I32(1).I32(0))},
      {"text off", [](BusinessHandler* h) { return h->SetRoomAttribute(2, 1); },
       kCmdSetRoomAttribute, Tail(BusinessBodyWriter().I32(2).I32(1))},
      {"no choice", [](BusinessHandler* h) { return h->SubmitVote(1, {}); },
       kCmdSubmitVote, Tail(BusinessBodyWriter().U64(1).I32(0))},
      {"two choices",
       [](BusinessHandler* h) {
         return h->SubmitVote(2, {3, 1});
       },
       kCmdSubmitVote, Tail(BusinessBodyWriter().U64(2).I32(2).I32(3).I32(1))},
      {"no move",
       [](BusinessHandler* h) { return h->MoveAttendeesToGroups({}); },
       kCmdMoveToGroup, Tail(BusinessBodyWriter().I32(0))},
      {"one move",
       [](BusinessHandler* h) {
         return h->MoveAttendeesToGroups({{"guest", 4}});
       },
       kCmdMoveToGroup, Tail(BusinessBodyWriter().I32(1).Str("guest").U32(4))},
      {"file without receivers",
       [](BusinessHandler* h) { return h->AddFileShare(FileStore(), {}); },
       kCmdAddFileShare, Tail(BusinessBodyWriter().U32(0).I32(0))},
      {"empty 808", [](BusinessHandler* h) { return h->SendCommand808(7, ""); },
       kCmdCommand808, Tail(BusinessBodyWriter().U32(7).I32(0))},
      {"808", [](BusinessHandler* h) { return h->SendCommand808(7, "ab"); },
       kCmdCommand808, Tail(BusinessBodyWriter().U32(7).I32(2).Raw("ab"))},
      {"empty nickname",
       [](BusinessHandler* h) { return h->ModifyNickname(""); }, kCmdNickname,
       Tail(BusinessBodyWriter().Str("host"))},
      {"put out nobody",
       [](BusinessHandler* h) { return h->RoomOperation("nobody", 0); },
       kCmdRoomOperation, Tail(BusinessBodyWriter().U32(0).I32(0))},
      {"manager password",
       [](BusinessHandler* h) { return h->SetManagerPassword("pw"); },
       kCmdManagerPassword,
       Tail(BusinessBodyWriter().Str(base::MD5String("pw")))},
      {"recording stop",
       [](BusinessHandler* h) {
         return h->SetServerRecording(true, false, "x");
       },
       kCmdSetServerRecording,
       Tail(BusinessBodyWriter().Bool(true).Bool(false).Str(""))},
      {"recording start",
       [](BusinessHandler* h) {
         return h->SetServerRecording(false, true, "x");
       },
       kCmdSetServerRecording,
       Tail(BusinessBodyWriter().Bool(false).Bool(true).Str("x"))},
      {"playback stop",
       [](BusinessHandler* h) { return h->SetPlayback("p", false); },
       kCmdPlayback, Tail(BusinessBodyWriter().Str("").Bool(false))},
      {"media play",
       [](BusinessHandler* h) { return h->ApplyMediaPlay("m", 4); },
       kCmdMediaPlay, Tail(BusinessBodyWriter().Str("m").I32(4).Bool(true))},
      {"waiting room text to all",
       [](BusinessHandler* h) { return h->SendWaitingRoomText("", "hi"); },
       kCmdWaitingRoomText, Tail(BusinessBodyWriter().Str("").Str("hi"))},
      {"relay block",
       [&block](BusinessHandler* h) {
         return h->SendRelayData("guest", block);
       },
       kCmdRelayToOne,
       Tail(BusinessBodyWriter().Record(guest_identity).Bytes(block))},
      {"monitor",
       [](BusinessHandler* h) { return h->QueryRemoteMonitor("guest"); },
       kCmdRemoteMonitor, Tail(BusinessBodyWriter().Record(guest_identity))},
      {"mute another",
       [](BusinessHandler* h) { return h->MuteAccount("guest", true, true); },
       kCmdMuteAccount,
       Tail(BusinessBodyWriter().Str("guest").Bool(true).Bool(true))},
      {"orientation",
       [](BusinessHandler* h) {
         return h->SetVideoDeviceOrientation(3, 90, true, false);
       },
       kCmdVideoDeviceState,
       Tail(BusinessBodyWriter().U32(3).I32(90).Bool(true).Bool(false))},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.request(&host.handler), 0);
    ASSERT_EQ(host.connector.sent().back(), c.command);
    const std::string expected =
        Tail(BusinessBodyWriter().Record(host.own().base())) + c.tail;
    EXPECT_EQ(host.connector.last_packet().substr(8), expected);
  }
  // The run-state query is the header alone.
  EXPECT_EQ(host.handler.QueryAccessServerRunState(), 0);
  EXPECT_EQ(host.connector.last_packet(), std::string(8, '\0'));
  EXPECT_TRUE(ServerAnswered(server_.get(), kCmdKeepAliveAnswer, 0));
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

using BusinessContentRequestsTest = ThreeClientRoomTest;

// Text and relay reach whom they name: (host, guest, third).
TEST_F(BusinessContentRequestsTest, TextAndRelayReachTheirReceivers) {
  ConfTextMessage text;
  text.set_sender("host");
  struct Case {
    const char* name;
    int who;
    RoomRequest request;
    uint16_t push;
    bool receives[3];
  } kCases[] = {
      {"private text",
       0,
       [&text](BusinessHandler* h) {
         return h->SendPrivateTextMessage("third", text);
       },
       643,
       {false, false, true}},
      {"text to all",
       1,
       [&text](BusinessHandler* h) { return h->SendTextMessage(text); },
       645,
       {true, true, true}},
      {"relay to one",
       2,
       [](BusinessHandler* h) { return h->SendRelayData("guest", "blk"); },
       820,
       {false, true, false}},
      {"relay to all",
       2,
       [](BusinessHandler* h) { return h->BroadcastRelayData("blk"); },
       822,
       {true, true, false}},
  };
  BusinessTestClient* clients[] = {&host_, &guest_, &third_};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.request(&clients[c.who]->handler), 0);
    // The receivers first, so that the silence of the others is checked
    // after the server sent everything.
    for (int i = 0; i < 3; ++i) {
      if (c.receives[i]) {
        EXPECT_TRUE(clients[i]->connector.Deliver(c.push)) << i;
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (!c.receives[i]) {
        EXPECT_TRUE(clients[i]->connector.Silent(c.push)) << i;
      }
    }
  }
}

TEST_F(BusinessContentRequestsTest, ReleasingMediaPlayKeepsAnotherOnesPlay) {
  QConfAttendee own = guest_.store.GetOwnAttendee();
  own.Mutable()->set_flags(kAttendeePlayingMedia);
  guest_.store.SetOwnAttendee(own);
  QConfRunState run_state = guest_.store.GetRunState();
  run_state.SetMode(kRunStateMediaPlay, true);
  run_state.Mutable()->set_mediaplay_oper("host");
  guest_.store.SetRunState(run_state);
  const uint32_t sequence = guest_.own().base().sequence();

  EXPECT_EQ(guest_.handler.ReleaseMediaPlay(), 0);
  EXPECT_EQ(guest_.own().flags(), 0u);
  EXPECT_EQ(guest_.own().base().sequence(), sequence + 1);
  EXPECT_TRUE(guest_.store.GetRunState().IsMediaPlaying());
  EXPECT_EQ(guest_.store.GetRunState().Get().mediaplay_oper(), "host");
  // The stop goes out in any case (the server has no play to stop here).
  EXPECT_EQ(guest_.connector.sent().back(), kCmdMediaPlay);
  EXPECT_TRUE(ServerAnswered(server_.get(), kCmdMediaPlayAnswer, 0));
  // Without the own bit nothing changes locally and the stop still goes.
  const std::string before = guest_.own().SerializeAsString();
  EXPECT_EQ(guest_.handler.ReleaseMediaPlay(), 0);
  EXPECT_EQ(guest_.own().SerializeAsString(), before);
  EXPECT_TRUE(ServerAnswered(server_.get(), kCmdMediaPlayAnswer, 0, 2));
}

}  // namespace
}  // namespace conf
