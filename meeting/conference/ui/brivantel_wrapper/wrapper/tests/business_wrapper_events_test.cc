// The business wrapper in a room of the loopback servers: every event the
// server raises reaches the observers as the operation of its entry, with
// the entry snapshot in its fixed order, the vote and group bookkeeping
// done through the host on the right side of each call, and relayed data
// carried to and from the other participant.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/wrapper_room.h"

namespace conf {
namespace {

using testserver::BodyWriter;
using T = WrapperRoomTest;

class BusinessWrapperEventsTest : public WrapperRoomTest {
 protected:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->refuse["mallory"] = -2019;
  }
};

TEST_F(BusinessWrapperEventsTest, EntryOutcomesAndTheSnapshotOrder) {
  // A refused entry reports its code and nothing else.
  ASSERT_EQ(0, business()->EntryConference(Info("mallory")));
  ASSERT_TRUE(WaitForLine("OnEnterConference -2019"));
  EXPECT_EQ(std::vector<std::string>{"OnEnterConference -2019"},
            observer_.lines);
  observer_.lines.clear();

  // With bob in the room, the snapshot adds him first and ends with the
  // outcome; nobody was removed or replaced.
  EnterBoth();
  EXPECT_EQ((std::vector<std::string>{
                "OnAttendeesAdded [bob]", "OnSelfAttendeeEnter chair",
                "OnAttributeChanged", "OnRunStateChanged", "OnSyncStateChanged",
                "OnEnterConference 0"}),
            observer_.lines);
}

TEST_F(BusinessWrapperEventsTest, ServerMessagesReachTheirOperations) {
  EnterBoth();
  host_.account_info = {"bob", "carol"};
  const std::vector<T::Row> rows = {
      {"arrival 578",
       [](T* t) { ASSERT_TRUE(t->server_->AddAttendee(Attendee("carol"))); },
       {"OnAttendeesAdded [carol]", "OnRunStateChanged"},
       nullptr},
      {"departure 581: the information goes after the calls",
       [](T* t) { ASSERT_TRUE(t->server_->RemoveAttendee("carol")); },
       {"OnAttendeesRemoved [carol] known [carol]", "OnRunStateChanged"},
       [](T* t) {
         EXPECT_EQ(std::set<std::string>{"bob"}, t->host_.account_info);
       }},
      {"nickname 641",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.ModifyNickname("Bobby")); },
       {"OnNicknameChanged bob bob name Bobby"},
       nullptr},
      {"text 645",
       [](T* t) {
         ASSERT_EQ(0, t->bob_->handler.SendTextMessage(TextMessage("hi")));
       },
       {"OnTextMessage bob hi"},
       nullptr},
      {"private text 643",
       [](T* t) {
         ASSERT_EQ(0, t->bob_->handler.SendPrivateTextMessage(
                          "chair", TextMessage("ps")));
       },
       {"OnPrivateTextMessage bob chair ps"},
       nullptr},
      {"custom data 822",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.BroadcastRelayData("abc")); },
       {"OnCustomDataReceived bob abc"},
       nullptr},
      {"empty custom data 822",
       [](T* t) {
         t->PushToChair(822, BodyWriter().Record(Who("bob")).I32(0));
       },
       {"OnCustomDataReceived bob ''"},
       nullptr},
      {"speech 591",
       [](T* t) { ASSERT_EQ(0, t->business()->ApplySpeak(true)); },
       {"OnApplySpeakResult 0 chair 0 2 1"},
       nullptr},
      {"speech push 594",
       [](T* t) {
         t->PushToChair(594, BodyWriter().Record(Who("bob")).U32(2).Bool(true));
       },
       {"OnSpeakStateChanged bob 0 2 1"},
       nullptr},
      {"keynote 811",
       [](T* t) { ASSERT_EQ(0, t->business()->ApplyKeynoteSpeaker(true)); },
       {"OnApplyKeynoteSpeakerResult 0 chair 2 1048578 1", "OnRunStateChanged"},
       nullptr},
      {"data operation 617",
       [](T* t) { ASSERT_EQ(0, t->business()->ApplyDataOperation(true)); },
       {"OnApplyDataOperationResult 0 chair 1048578 1048586 1"},
       nullptr},
      {"synchroniser 622",
       [](T* t) { ASSERT_EQ(0, t->business()->ApplySyncRight(true)); },
       {"OnApplySyncHostResult 0 chair 1048586 1048618 1"},
       nullptr},
      {"room attribute 647",
       [](T* t) { ASSERT_EQ(0, t->business()->SetRoomAttribute(1, 1)); },
       {"OnSetRoomAttributeResult 0 1 1", "OnRunStateChanged"},
       nullptr},
      {"room attribute push 648",
       [](T* t) {
         t->PushToChair(648, BodyWriter()
                                 .Record(Who("bob"))
                                 .I32(1)
                                 .I32(0)
                                 .Record(ConfRunState()));
       },
       {"OnRoomAttributeChanged bob 1 0", "OnRunStateChanged"},
       nullptr},
      {"kick-out 638 of somebody else reaches nobody",
       [](T* t) {
         t->PushToChair(
             638, BodyWriter().Record(Who("chair")).Record(Who("bob")).I32(0));
       },
       {},
       nullptr},
      {"end time 775",
       [](T* t) { t->PushToChair(775, BodyWriter().U32(1001).I32(5)); },
       {"OnConferenceEndTimeChanged 1001 5"},
       nullptr},
      {"deletion 586 of another room reaches nobody",
       [](T* t) { t->PushToChair(586, BodyWriter().U32(1002)); },
       {},
       nullptr},
      {"waiting attendee 773",
       [](T* t) {
         t->PushToChair(773, BodyWriter().Str("w1").Str("Walt").I32(1).I32(9));
       },
       {"OnWaitingAttendeeChanged w1 Walt 1 9"},
       nullptr},
      {"waiting list 830",
       [](T* t) { ASSERT_EQ(0, t->business()->QueryWaitingRoom()); },
       {"OnGetWaitingListResult 0 0"},
       nullptr},
      {"waiting-room text 832",
       [](T* t) { t->PushToChair(832, BodyWriter().Str("hello")); },
       {"OnWaitingRoomMessage hello"},
       nullptr},
      {"remote control 686 while not sharing reaches nobody",
       [](T* t) { t->PushToChair(686, BodyWriter().Str("bob").Str("chair")); },
       {},
       nullptr},
      {"remote control 686 while sharing",
       [](T* t) {
         ASSERT_TRUE(t->server_->SetAttendeeFlags("chair", 1u << 11));
         t->PushToChair(686, BodyWriter().Str("bob").Str("chair"));
       },
       {"OnSpeakStateChanged chair 1048618 2048 0",
        "OnRemoteControlRequest bob chair"},
       nullptr},
      {"remote control 686 while controlled reaches nobody but the flags",
       [](T* t) {
         ASSERT_TRUE(
             t->server_->SetAttendeeFlags("chair", (1u << 11) | (1u << 15)));
         t->PushToChair(686, BodyWriter().Str("bob").Str("chair"));
       },
       {"OnSpeakStateChanged chair 2048 34816 0"},
       nullptr},
      {"screen share 653 (refused: chair may not share) without its flag words",
       [](T* t) { ASSERT_EQ(0, t->business()->RequestScreenShare()); },
       {"OnRequestScreenShareResult -2032"},
       nullptr},
      {"media play 659 without its flag words",
       [](T* t) { ASSERT_EQ(0, t->business()->ApplyMediaPlay("clip.mp4", 3)); },
       {"OnStartMediaPlayResult 0 clip.mp4 3", "OnRunStateChanged"},
       nullptr},
      {"muting 709 without its flag words",
       [](T* t) {
         ASSERT_EQ(0, t->business()->MuteAccount("bob", true, true));
       },
       {"OnMuteAccountResult 0 bob 1 1"},
       nullptr},
      {"group start 742",
       [](T* t) {
         ConfGroup group;
         group.set_creater("chair");
         ASSERT_EQ(0, t->business()->StartGroupDiscussion(QConfGroup(group)));
       },
       {"OnStartGroupDiscussionResult 0 group(chair)"},
       nullptr},
      {"group push 743",
       [](T* t) {
         ConfGroup group;
         group.set_creater("bob");
         t->PushToChair(743, BodyWriter().Str("bob").Record(group));
       },
       {"OnGroupDiscussionStarted bob group(bob)"},
       nullptr},
      {"group query 748",
       [](T* t) { ASSERT_EQ(0, t->business()->QueryGroupDiscussion()); },
       {"OnGetGroupDiscussionResult 0 group(chair)"},
       nullptr},
      {"moved to a group 750",
       [](T* t) { t->PushToChair(750, BodyWriter().Str("bob").U32(2)); },
       {"OnAccountMovedToGroup bob 2"},
       nullptr},
      {"group stop 745",
       [](T* t) { ASSERT_EQ(0, t->business()->StopGroupDiscussion()); },
       {"OnStopGroupDiscussionResult 0"},
       nullptr},
      {"group stop push 746",
       [](T* t) { t->PushToChair(746, BodyWriter().Str("bob")); },
       {"OnGroupDiscussionStopped bob"},
       nullptr},
      {"speech answer 593 with the server's refusal",
       [](T* t) { ASSERT_EQ(0, t->business()->AuthorizeSpeak("bob", false)); },
       {"OnAuthorizeSpeakResult -2022 bob 131074 131074 0"},
       nullptr},
      {"temporary administrator 632",
       [](T* t) {
         ASSERT_EQ(0, t->business()->SetTempAdministrator("bob", true));
       },
       {"OnSetTempAdministratorResult 0 bob 131074 131072 1"},
       nullptr},
      {"screen share granted 679",
       [](T* t) {
         ASSERT_EQ(0, t->business()->AuthorizeScreenShare("bob", true));
       },
       {"OnAuthorizeScreenShareResult 0 bob 1"},
       nullptr},
      {"bob's screen share 654 without its flag words",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.RequestScreenShare(true)); },
       {"OnScreenShareStarted bob", "OnRunStateChanged"},
       nullptr},
      {"bob's screen share ends 654 without its flag words",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.RequestScreenShare(false)); },
       {"OnScreenShareStopped bob", "OnRunStateChanged"},
       nullptr},
      {"kick-out 638 of chair",
       [](T* t) {
         t->PushToChair(
             638, BodyWriter().Record(Who("bob")).Record(Who("chair")).I32(3));
       },
       {"OnKickedOut bob chair 3"},
       nullptr},
  };
  RunRows(rows);
}

// Ending the room: the deletion of this room, then the lost connection.
TEST_F(BusinessWrapperEventsTest, EndingTheRoom) {
  EnterBoth();
  const size_t from = observer_.lines.size();
  ASSERT_TRUE(server_->EndRoom());
  ASSERT_TRUE(WaitForLine("OnConnectionStateChanged -100", from));
  EXPECT_EQ((std::vector<std::string>{"OnConferenceDeleted 1001",
                                      "OnConnectionStateChanged -100"}),
            std::vector<std::string>(
                observer_.lines.begin() + static_cast<std::ptrdiff_t>(from),
                observer_.lines.end()));
}

}  // namespace
}  // namespace conf

namespace conf {
namespace {

class BusinessWrapperWaitingRoomTest : public WrapperRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->waiting_room = true;
    // Texts to the waiting are a host's.
    room->roles["bob"] = 2;
  }
};

// Texts to those waiting reach chair before it has entered.
TEST_F(BusinessWrapperWaitingRoomTest, WaitingRoomTextsComeBeforeTheEntry) {
  bob_ = std::make_unique<BusinessTestClient>();
  ASSERT_EQ(0, bob_->handler.EntryConference(Info("bob")));
  ASSERT_TRUE(bob_->connector.Deliver(kCmdEntryAnswer));
  ASSERT_TRUE(server_->Admit("bob"));
  ASSERT_TRUE(bob_->connector.Deliver(kCmdEntryAnswer));
  ASSERT_TRUE(bob_->handler.IsEntered());
  ASSERT_EQ(0, business()->EntryConference(Info("chair")));
  ASSERT_TRUE(PumpUntil([&] {
    return server_->WaitingAccounts() == std::vector<std::string>{"chair"};
  }));
  ASSERT_EQ(0, bob_->handler.SendWaitingRoomText("", "wait please"));
  ASSERT_TRUE(WaitForLine("OnWaitingRoomMessage wait please"));
  ASSERT_TRUE(server_->Admit("chair"));
  ASSERT_TRUE(WaitForLine("OnEnterConference 0"));
  // Waiting is an entry outcome of its own (-2043); the admission brings
  // the snapshot.
  EXPECT_EQ((std::vector<std::string>{
                "OnEnterConference -2043", "OnWaitingRoomMessage wait please",
                "OnAttendeesAdded [bob]", "OnSelfAttendeeEnter chair",
                "OnAttributeChanged", "OnRunStateChanged", "OnSyncStateChanged",
                "OnEnterConference 0"}),
            observer_.lines);
}

}  // namespace
}  // namespace conf
