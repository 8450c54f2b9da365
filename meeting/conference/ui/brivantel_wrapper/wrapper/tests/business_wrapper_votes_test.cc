// The data center's vote list and current group follow the business
// events: an observer looking at the host's list inside each call finds it
// changed already for creations, changes, starts, stops, publications and
// submissions, and still holding a vote whose deletion it is told of.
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

ConfVote Vote(uint64_t id, const std::string& topic) {
  ConfVote vote;
  vote.set_vote_id(id);
  vote.set_topic(topic);
  vote.add_option_list("yes");
  vote.add_option_list("no");
  vote.set_max_choices(1);
  return vote;
}

using BusinessWrapperVotesTest = WrapperRoomTest;

TEST_F(BusinessWrapperVotesTest, TheVoteListFollowsEveryVoteEvent) {
  EnterBoth();
  const std::vector<T::Row> rows = {
      {"create 719: listed before the call",
       [](T* t) {
         ASSERT_EQ(0, t->business()->CreateVote(QConfVote(Vote(0, "Lunch"))));
       },
       {"OnCreateVoteResult 0 1/Lunch | 1:0:Lunch:"},
       nullptr},
      {"a failed create changes nothing",
       [](T* t) {
         t->PushToChair(719, BodyWriter().I32(-3).Record(Vote(9, "Bad")));
       },
       {"OnCreateVoteResult -3 9/Bad | 1:0:Lunch:"},
       nullptr},
      {"a second creation of one id leaves one entry, the later record",
       [](T* t) {
         t->PushToChair(
             720, BodyWriter().Record(Who("bob")).Record(Vote(1, "Later")));
       },
       {"OnVoteCreated bob 1/Later | 1:0:Later:"},
       nullptr},
      {"modify 722",
       [](T* t) {
         ASSERT_EQ(0, t->business()->ModifyVote(QConfVote(Vote(1, "Dinner"))));
       },
       {"OnModifyVoteResult 0 1/Dinner | 1:0:Dinner:"},
       nullptr},
      {"bob's creation 720",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.CreateVote(Vote(0, "Bobs"))); },
       {"OnVoteCreated bob 2/Bobs | 1:0:Dinner:,2:0:Bobs:"},
       nullptr},
      {"bob's change 723",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.ModifyVote(Vote(2, "Bob2"))); },
       {"OnVoteModified bob 2/Bob2 | 1:0:Dinner:,2:0:Bob2:"},
       nullptr},
      {"start 728",
       [](T* t) { ASSERT_EQ(0, t->business()->StartVote(1)); },
       {"OnStartVoteResult 0 1 | 1:1:Dinner:,2:0:Bob2:"},
       nullptr},
      {"bob's submission 738",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.SubmitVote(1, {1})); },
       {"OnVoteSubmitted bob 1 [] | 1:1:Dinner:bob;,2:0:Bob2:"},
       nullptr},
      {"submit 737",
       [](T* t) { ASSERT_EQ(0, t->business()->SubmitVote(1, {2})); },
       {"OnSubmitVoteResult 0 1 [2] | 1:1:Dinner:bob;chair;,2:0:Bob2:"},
       nullptr},
      {"stop 731",
       [](T* t) { ASSERT_EQ(0, t->business()->StopVote(1)); },
       {"OnStopVoteResult 0 1 | 1:2:Dinner:bob;chair;,2:0:Bob2:"},
       // The stop asks for the ballots: bob's choices, which its push did
       // not carry, arrive with the vote list.
       [](T* t) {
         EXPECT_TRUE(PumpUntil([t] { return t->VoteChoices(1) == "1|2|"; }))
             << t->VoteChoices(1);
         EXPECT_EQ(1u, t->ServerReceivedCount("chair", 739));
       }},
      {"publish 734",
       [](T* t) { ASSERT_EQ(0, t->business()->PublishVoteResult(1)); },
       {"OnPublishVoteResult 0 1 | 1:3:Dinner:bob;chair;,2:0:Bob2:"},
       [](T* t) {
         EXPECT_TRUE(PumpUntil(
             [t] { return t->ServerReceivedCount("chair", 739) == 2; }));
         EXPECT_EQ("1|2|", t->VoteChoices(1));
       }},
      {"bob's start 729",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.StartVote(2)); },
       {"OnVoteStarted bob 2 | 1:3:Dinner:bob;chair;,2:1:Bob2:"},
       nullptr},
      {"bob's stop 732",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.StopVote(2)); },
       {"OnVoteStopped bob 2 | 1:3:Dinner:bob;chair;,2:2:Bob2:"},
       nullptr},
      {"bob's publication 735",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.PublishVoteResult(2)); },
       {"OnVoteResultPublished bob 2 | 1:3:Dinner:bob;chair;,2:3:Bob2:"},
       nullptr},
      {"a failed start changes nothing",
       [](T* t) { ASSERT_EQ(0, t->business()->StartVote(1)); },
       {"OnStartVoteResult -2305 1 | 1:3:Dinner:bob;chair;,2:3:Bob2:"},
       nullptr},
      {"delete 725: still listed during the call, gone after it",
       [](T* t) { ASSERT_EQ(0, t->business()->DeleteVote(1)); },
       {"OnDeleteVoteResult 0 1 | 1:3:Dinner:bob;chair;,2:3:Bob2:"},
       [](T* t) { EXPECT_EQ("2:3:Bob2:", t->host_.VotesText()); }},
      {"a failed delete keeps the vote",
       [](T* t) { t->PushToChair(725, BodyWriter().I32(-1).U64(2)); },
       {"OnDeleteVoteResult -1 2 | 2:3:Bob2:"},
       [](T* t) { EXPECT_EQ("2:3:Bob2:", t->host_.VotesText()); }},
      {"bob's deletion 726",
       [](T* t) { ASSERT_EQ(0, t->bob_->handler.DeleteVote(2)); },
       {"OnVoteDeleted bob 2 | 2:3:Bob2:"},
       [](T* t) { EXPECT_EQ("", t->host_.VotesText()); }},
  };
  RunRows(rows);
}

// Entering again into a room with a vote and a group discussion: the
// snapshot rebuilds the list and keeps the group before telling.
TEST_F(BusinessWrapperVotesTest, TheSnapshotRebuildsTheListAndKeepsTheGroup) {
  EnterBoth();
  ASSERT_EQ(0, business()->CreateVote(QConfVote(Vote(0, "Lunch"))));
  ASSERT_TRUE(WaitForLine("OnCreateVoteResult 0 1/Lunch | 1:0:Lunch:"));
  ASSERT_EQ(0, business()->StartGroupDiscussion(QConfGroup(ConfGroup())));
  ASSERT_TRUE(WaitForLine("OnStartGroupDiscussionResult 0 group(chair)"));
  // A record the server does not know any more is dropped by the rebuild.
  host_.AddOrUpdateVote(QConfVote(Vote(7, "Stale")));
  ASSERT_EQ(0, business()->ExitConference(1));
  ASSERT_TRUE(WaitForLine("OnExitConference 0"));

  const size_t from = observer_.lines.size();
  ASSERT_EQ(0, business()->EntryConference(Info("chair")));
  ASSERT_TRUE(WaitForLine("OnEnterConference 0", from));
  const std::vector<std::string> snapshot(
      observer_.lines.begin() + static_cast<std::ptrdiff_t>(from),
      observer_.lines.end());
  EXPECT_EQ((std::vector<std::string>{
                "OnAttendeesAdded [bob]", "OnSelfAttendeeEnter chair",
                "OnAttributeChanged", "OnRunStateChanged", "OnSyncStateChanged",
                "OnVoteListLoaded [1/Lunch] | 1:0:Lunch:",
                "OnGroupDiscussionLoaded group(chair) | chair",
                "OnEnterConference 0"}),
            snapshot);
}

class BusinessWrapperVotesNotKeptTest : public WrapperRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->votes_not_kept = true;
  }
};

// Start-up option 10 keeps the votes out of the list; the observers still
// get them.
TEST_F(BusinessWrapperVotesNotKeptTest, TheSnapshotLeavesTheListEmpty) {
  EnterBoth();
  ASSERT_TRUE(bob_->handler.CreateVote(Vote(0, "Lunch")) == 0);
  ASSERT_TRUE(WaitForLine("OnVoteCreated bob 1/Lunch | 1:0:Lunch:"));
  ASSERT_EQ(0, business()->ExitConference(1));
  ASSERT_TRUE(WaitForLine("OnExitConference 0"));
  const size_t from = observer_.lines.size();
  ASSERT_EQ(0, business()->EntryConference(Info("chair")));
  ASSERT_TRUE(WaitForLine("OnEnterConference 0", from));
  EXPECT_TRUE(WaitForLine("OnVoteListLoaded [1/Lunch] | ", from));
  EXPECT_EQ("", host_.VotesText());
}

}  // namespace
}  // namespace conf
