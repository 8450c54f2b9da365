/*
 * Checks the records of a room's votes and discussion groups. The records ask a Context for the
 * own account, names, role, room and start-up options; TestContext answers from plain fields that
 * a test may change between calls. A vote is in state 1 after StartVote, 2 after StopVote and 3
 * after PublishVote, and group questions are answered from the group last passed to
 * SetCurrentGroup. Votes and groups are reference-counted handles, so tests look at ref_count()
 * and at older copies to see that a record is shared until it is changed.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_vote_group_records.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace conf {
namespace {

// The main room's id. It fits below bit 24, where renumbered groupings carry their counter: the
// first becomes 1234 + 16777216 = 16778450.
constexpr uint32_t kRoom = 1234;

// The own participant and the room as the data center would answer.
class TestContext : public ConfVoteGroupRecords::Context {
 public:
  // An empty own account matches nobody, not even an empty account.
  bool IsSelfAccount(const std::string& account) override {
    return !self.empty() && account == self;
  }
  std::string GetNameOrAccount(const std::string& account) override {
    auto it = names.find(account);
    return it == names.end() ? account : it->second;
  }
  bool IsSelfRoleType4() override { return role4; }
  uint32_t GetStartupRoomId() override { return kRoom; }
  bool IsCurrentRoom() override { return in_startup_room; }
  std::optional<QConfStartupOptions> GetStartupOptions() override {
    return options;
  }

  std::string self = "me";
  std::map<std::string, std::string> names;
  bool role4 = false;
  bool in_startup_room = true;
  std::optional<QConfStartupOptions> options = QConfStartupOptions();
};

QConfVote Vote(uint64_t id, uint32_t state = 0, const char* topic = "") {
  QConfVote vote;
  vote.Mutable()->set_vote_id(id);
  vote.Mutable()->set_state(state);
  vote.Mutable()->set_topic(topic);
  return vote;
}

void Answer(QConfVote* vote, const std::string& account) {
  vote->Mutable()->add_result_list()->set_account(account);
}

// "id:state:topic" of every listed vote, in list order.
std::string Describe(const ConfVoteGroupRecords& records) {
  // An empty topic leaves the closing colon, so Vote(7) reads "7:0:"; an empty list reads as an
  // empty string.
  std::string text;
  for (const QConfVote& vote : records.votes()) {
    text += (text.empty() ? "" : " ") + std::to_string(vote->vote_id()) + ":" +
            std::to_string(vote->state()) + ":" + vote->topic();
  }
  return text;
}

void AddGrouping(QConfGroup* group,
                 uint32_t id,
                 const char* name,
                 const std::vector<std::string>& members) {
  ConfGroup_Grouping* grouping = group->Mutable()->add_grouping_list();
  grouping->set_group_id(id);
  grouping->set_name(name);
  for (const std::string& member : members)
    grouping->add_attendee_list()->set_account(member);
}

// The creater decides whether a group counts: SetCurrentGroup() takes one with an empty creater as
// no group.
QConfGroup Group(const char* creater) {
  QConfGroup group;
  group.Mutable()->set_creater(creater);
  return group;
}

class ConfVoteGroupRecordsTest : public testing::Test {
 protected:
  // Declared before records_, which takes its address in its initializer and so must be
  // constructed after it and destroyed before it.
  TestContext context_;
  ConfVoteGroupRecords records_{&context_};
};

// The edge cases of the records, each row an action and what it leaves.
TEST_F(ConfVoteGroupRecordsTest, EdgeCases) {
  using Records = ConfVoteGroupRecords;
  struct Case {
    const char* name;
    std::function<std::string(Records*, TestContext*)> act;
    const char* expected;
  } const kCases[] = {
      {"starting a vote that is not listed returns none and changes nothing",
       [](Records* r, TestContext*) {
         // Vote 7 is there to catch a call for the unknown id 8 that hits the wrong vote: its
         // state and its number of answers stay 0.
         r->AddOrUpdateVote(Vote(7));
         const bool none = !r->StartVote(8, base::Time::Now());
         r->StopVote(8, base::Time::Now());
         r->PublishVote(8);
         r->AddVoteAnswer(8, "me", {1}, base::Time::Now());
         r->RemoveVote(8);
         return std::string(none ? "none " : "found ") + Describe(*r) + " " +
                std::to_string(r->FindVote(7).value()->result_list_size());
       },
       "none 7:0: 0"},
      {"a vote in state 1 answered by the own account is not awaiting",
       [](Records* r, TestContext*) {
         // Awaiting needs state 1 and no answer from the own account. Vote 1 has one, vote 2 has
         // just another's and vote 3 has none, which makes 2.
         QConfVote answered = Vote(1, 1);
         Answer(&answered, "other");
         Answer(&answered, "me");
         QConfVote open = Vote(2, 1);
         Answer(&open, "other");
         r->AddOrUpdateVote(answered);
         r->AddOrUpdateVote(open);
         r->AddOrUpdateVote(Vote(3, 1));
         return std::to_string(r->CountVotesAwaitingOwnAnswer());
       },
       "2"},
      {"a vote in state 2 is never awaiting",
       [](Records* r, TestContext*) {
         // States 2, 0 and 3 do not count, and vote 4 leaves the count when it is stopped.
         r->AddOrUpdateVote(Vote(1, 2));
         r->AddOrUpdateVote(Vote(2, 0));
         r->AddOrUpdateVote(Vote(3, 3));
         r->AddOrUpdateVote(Vote(4, 1));
         r->StopVote(4, base::Time::Now());
         return std::to_string(r->CountVotesAwaitingOwnAnswer());
       },
       "0"},
      {"an update keeps the list's length and the vote's place",
       [](Records* r, TestContext*) {
         r->AddOrUpdateVote(Vote(1, 0, "a"));
         r->AddOrUpdateVote(Vote(2, 0, "b"));
         r->AddOrUpdateVote(Vote(3, 0, "c"));
         r->AddOrUpdateVote(Vote(2, 1, "B"));
         return Describe(*r);
       },
       "1:0:a 2:1:B 3:0:c"},
      {"removing takes the first vote of the id only",
       [](Records* r, TestContext*) {
         r->AddOrUpdateVote(Vote(1, 0, "a"));
         r->AddOrUpdateVote(Vote(2, 0, "b"));
         r->RemoveVote(1);
         r->RemoveVote(1);
         return Describe(*r);
       },
       "2:0:b"},
      {"a current group with an empty creater leaves none",
       [](Records* r, TestContext*) {
         r->SetCurrentGroup(Group("host"));
         const bool before = r->HasCurrentGroup();
         QConfGroup empty = Group("");
         // Grouping 7 lists the own account, yet the answer is 0, because the empty creater drops
         // the group as a whole.
         AddGrouping(&empty, 7, "Seven", {"me"});
         r->SetCurrentGroup(empty);
         return std::string(before ? "kept" : "none") + " then " +
                (r->HasCurrentGroup() ? "kept" : "none") + " " +
                (r->GetCurrentGroup() ? "held" : "dropped") + " " +
                std::to_string(r->GetOwnGroupId());
       },
       "kept then none dropped 0"},
      {"the own account only in the start-up room's grouping is in no group",
       [](Records* r, TestContext*) {
         QConfGroup group = Group("host");
         // The search skips the grouping with the start-up room's id, so what is left is 0, which
         // means no group.
         AddGrouping(&group, kRoom, "Main", {"me", "bob"});
         AddGrouping(&group, 7, "Seven", {"bob"});
         r->SetCurrentGroup(group);
         return std::to_string(r->GetOwnGroupId()) + " " +
                (r->IsInDiscussionGroup() ? "in" : "out");
       },
       "0 out"},
      {"the own group is the first grouping that lists the own account",
       [](Records* r, TestContext*) {
         QConfGroup group = Group("host");
         AddGrouping(&group, kRoom, "Main", {"me"});
         AddGrouping(&group, 7, "Seven", {"bob"});
         AddGrouping(&group, 9, "Nine", {"bob", "me"});
         // Group 11 lists the own account as well but comes later, so 9 stands. An unknown id such
         // as 8 has an empty name.
         AddGrouping(&group, 11, "Eleven", {"me"});
         r->SetCurrentGroup(group);
         return std::to_string(r->GetOwnGroupId()) + " " +
                r->GetGroupingName(9) + " [" + r->GetGroupingName(8) + "]";
       },
       "9 Nine []"},
      {"rebuilding drops the room's grouping and numbers the others",
       [](Records* r, TestContext*) {
         QConfGroup list = Group("host");
         list.Mutable()->set_allow_return(true);
         AddGrouping(&list, kRoom, "Main", {"me"});
         AddGrouping(&list, 7, "Seven", {"bob"});
         AddGrouping(&list, 9, "Nine", {"carol"});
         r->SetGroupList(list);
         // GetGroupList(true) builds a new list: kRoom's grouping goes and the others get kRoom
         // with a counter from bit 24 up, so 7 turns into 16778450 and 9 into 33555666.
         // allow_return is carried over, the creater is not, hence the empty brackets.
         const QConfGroup rebuilt = *r->GetGroupList(true);
         std::string text = "[" + rebuilt->creater() + "] " +
                            (rebuilt->allow_return() ? "return" : "stay");
         for (const ConfGroup_Grouping& g : rebuilt->grouping_list()) {
           text += " " + std::to_string(g.group_id()) + ":" + g.name() + ":" +
                   g.attendee_list(0).account();
         }
         // The list given in keeps its numbers.
         return text + " given " +
                std::to_string(list->grouping_list(1).group_id());
       },
       "[] return 16778450:Seven:bob 33555666:Nine:carol given 7"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TestContext context;
    ConfVoteGroupRecords records(&context);
    EXPECT_EQ(c.expected, c.act(&records, &context));
  }
}

// A record handed in or handed out is never changed by the records.
TEST_F(ConfVoteGroupRecordsTest, ChangesLeaveOtherCopiesAlone) {
  const QConfVote given = Vote(5, 0, "given");
  records_.AddOrUpdateVote(given);
  EXPECT_EQ(2, given.ref_count());  // Shared, not copied.
  // A second handle to the listed record, as a window might hold; it must not see the start time
  // or the answer added below.
  const QConfVote window_copy = *records_.FindVote(5);

  const base::Time start = base::Time::FromInternalValue(13350000000000000);
  const std::optional<QConfVote> started = records_.StartVote(5, start);
  ASSERT_TRUE(started);
  EXPECT_EQ(1u, (*started)->state());
  // Microseconds since 1601, the platform time base.
  EXPECT_EQ(13350000000000000u, (*started)->start_time());
  records_.AddVoteAnswer(5, "me", {2, 0}, start);
  // Takes the place of the started vote: the list shows state 3 and the new topic, while given and
  // window_copy keep their content.
  records_.AddOrUpdateVote(Vote(5, 3, "replaced"));

  EXPECT_EQ(0u, given->state());
  EXPECT_EQ("given", given->topic());
  EXPECT_EQ(0, window_copy->result_list_size());
  EXPECT_EQ(0u, window_copy->start_time());
  EXPECT_EQ("5:3:replaced", Describe(records_));

  // Handing in the listed handle itself keeps its content.
  records_.AddOrUpdateVote(records_.votes()[0]);
  EXPECT_EQ("5:3:replaced", Describe(records_));
  // The list handed back to InitVotes must come through whole; emptying the kept list before the
  // argument is read could lose it.
  records_.InitVotes(records_.votes());
  EXPECT_EQ("5:3:replaced", Describe(records_));

  const QConfGroup group = Group("host");
  records_.SetCurrentGroup(group);
  EXPECT_EQ(2, group.ref_count());
  records_.SetGroupList(group);
  // Renumbering drops the creater from the kept list, so a change made in place would show as an
  // empty creater in group.
  records_.GetGroupList(true);
  EXPECT_EQ("host", group->creater());
}

TEST_F(ConfVoteGroupRecordsTest, VoteTimesAndAnswers) {
  records_.AddOrUpdateVote(Vote(1));
  context_.names["bob"] = "Bob";
  // In the records' time base the Unix epoch is kTimeTToMicrosecondsOffset and not 0, and 90
  // seconds add 90,000,000.
  const base::Time t1 = base::Time::UnixEpoch();
  const base::Time t2 = t1 + base::TimeDelta::FromSeconds(90);
  records_.StartVote(1, t1);
  const std::optional<QConfVote> stopped = records_.StopVote(1, t2);
  ASSERT_TRUE(stopped);
  EXPECT_EQ(2u, (*stopped)->state());
  EXPECT_EQ(static_cast<uint64_t>(base::Time::kTimeTToMicrosecondsOffset),
            (*stopped)->start_time());
  EXPECT_EQ((*stopped)->start_time() + 90000000u, (*stopped)->stop_time());
  records_.PublishVote(1);
  EXPECT_EQ(3u, records_.FindVote(1).value()->state());

  EXPECT_FALSE(records_.HasVoted(1));
  // The vote is already in state 3 here, and the answer is still taken. Choices keep the order
  // given, 3 before 1.
  records_.AddVoteAnswer(1, "bob", {3, 1}, t2);
  // Carol has no name in the context and makes no choice; her answer is recorded all the same,
  // with the account as her name.
  records_.AddVoteAnswer(1, "carol", {}, t1);
  EXPECT_FALSE(records_.HasVoted(1));
  records_.AddVoteAnswer(1, "me", {0}, t1);
  EXPECT_TRUE(records_.HasVoted(1));
  EXPECT_FALSE(records_.HasVoted(2));

  const QConfVote vote = *records_.FindVote(1);
  ASSERT_EQ(3, vote->result_list_size());
  const ConfVote_Result& bob = vote->result_list(0);
  EXPECT_EQ("bob", bob.account());
  EXPECT_EQ("Bob", bob.name());
  EXPECT_EQ((*stopped)->stop_time(), bob.vote_time());
  EXPECT_EQ((std::vector<uint32_t>{3, 1}),
            std::vector<uint32_t>(bob.choice_list().begin(),
                                  bob.choice_list().end()));
  EXPECT_EQ("carol", vote->result_list(1).name());
  EXPECT_EQ(0, vote->result_list(1).choice_list_size());

  // Without an own attendee no answer is the own one.
  context_.self.clear();
  EXPECT_FALSE(records_.HasVoted(1));
}

TEST_F(ConfVoteGroupRecordsTest, InitVotesFollowsTheStartupOptions) {
  QConfStartupOptions disabled;
  disabled.Mutable()->set_disable_vote(true);
  struct Case {
    const char* name;
    std::optional<QConfStartupOptions> options;
    const char* expected;
  } const kCases[] = {
      {"options allow votes", QConfStartupOptions(), "1:1: 2:0:"},
      {"no options yet", std::nullopt, ""},
      {"votes disabled", disabled, ""},
  };
  const std::vector<QConfVote> entry = {Vote(1, 1), Vote(2, 0)};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    context_.options = c.options;
    // Vote 9 is put in so that the list has something to lose: InitVotes() must replace the old
    // votes, and clear them where votes are not allowed, not merely skip the new ones.
    records_.AddOrUpdateVote(Vote(9));
    records_.InitVotes(entry);
    EXPECT_EQ(c.expected, Describe(records_));
  }
  // The last row left votes disabled, which would keep the list empty and the count at 1.
  context_.options = QConfStartupOptions();
  records_.InitVotes(entry);
  EXPECT_EQ(2, entry[0].ref_count());  // The list shares the entry's records.
}

// The group predicates over the current group's three switches, the own
// role and the room the client sits in.
TEST_F(ConfVoteGroupRecordsTest, GroupPredicates) {
  struct Case {
    const char* name;
    bool has_group;
    bool self_select;   // field 1
    bool auto_assign;   // field 2
    bool allow_return;  // field 3
    bool own_in_group_7;
    bool role4;
    bool in_startup_room;
    // Expected answers.
    bool state;
    // Follows auto_assign alone: true for the plain group although allow_return is off, false once
    // auto_assign is on.
    bool may_return;           // with ignore_allow_return false
    // Needs allow_return on and auto_assign off, so the plain group gives false here. Passing true
    // makes the answer the stricter of the two.
    bool may_return_ignoring;  // with ignore_allow_return true
    // True where the group has allow_return on, and for role 4 when there is no group.
    bool active;
    // Self-selection is enough, even outside the start-up room. Otherwise the client needs a
    // grouping of its own and must sit in the start-up room; without a group, role 4 gives true.
    bool in_group;
    // The client has a grouping of its own, still sits in the start-up room, and may not return
    // under the stricter rule: "allow return" gives false, and adding auto_assign gives true
    // again.
    bool away;
  } const kCases[] = {
      {"no group", false, false, false, false, false, false, true,  //
       false, false, false, false, false, false},
      {"no group, role 4", false, false, false, false, false, true, true,  //
       false, false, false, true, true, false},
      {"plain group, own in 7", true, false, false, false, true, false, true,
       true, true, false, false, true, true},
      {"own in no group", true, false, false, false, false, false, true,  //
       true, true, false, false, false, false},
      {"outside the start-up room", true, false, false, false, true, false,
       false, true, true, false, false, false, false},
      {"self select", true, true, false, false, false, false, false,  //
       true, true, false, false, true, false},
      {"allow return", true, false, false, true, true, false, true,  //
       true, true, true, true, true, false},
      {"allow return, auto assign", true, false, true, true, true, false, true,
       true, false, false, true, true, true},
      {"auto assign", true, false, true, false, true, false, true,  //
       true, false, false, false, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    context_.role4 = c.role4;
    context_.in_startup_room = c.in_startup_room;
    QConfGroup group = Group(c.has_group ? "host" : "");
    group.Mutable()->set_allow_self_select(c.self_select);
    group.Mutable()->set_auto_assign(c.auto_assign);
    group.Mutable()->set_allow_return(c.allow_return);
    // The own account is in the main room's grouping in every row, so the rows without it in group
    // 7 also check that this one does not count.
    AddGrouping(&group, kRoom, "Main", {"me"});
    AddGrouping(&group, 7, "Seven", {c.own_in_group_7 ? "me" : "bob"});
    records_.SetCurrentGroup(group);

    // Started at the other value, so that a write shows; without a group
    // the flag is left alone.
    bool may_return = !c.may_return;
    EXPECT_EQ(c.state, records_.GetCurrentGroupState(false, &may_return));
    EXPECT_EQ(c.state ? c.may_return : !c.may_return, may_return);
    may_return = !c.may_return_ignoring;
    EXPECT_EQ(c.state, records_.GetCurrentGroupState(true, &may_return));
    EXPECT_EQ(c.state ? c.may_return_ignoring : !c.may_return_ignoring,
              may_return);
    EXPECT_EQ(c.active, records_.IsGroupDiscussionActive());
    EXPECT_EQ(c.in_group, records_.IsInDiscussionGroup());
    EXPECT_EQ(c.away, records_.IsAwayFromOwnGroup());
    // The switches, the role and the current room play no part; the group and its groupings alone
    // decide the id.
    EXPECT_EQ(c.has_group && c.own_in_group_7 ? 7u : 0u,
              records_.GetOwnGroupId());
  }
}

TEST_F(ConfVoteGroupRecordsTest, GroupListWithoutRenumberingAndPastTheCounter) {
  EXPECT_FALSE(records_.GetGroupList(false));
  EXPECT_FALSE(records_.GetGroupList(true));

  QConfGroup list = Group("host");
  AddGrouping(&list, 7, "Seven", {});
  records_.SetGroupList(list);
  EXPECT_EQ(7u,
            records_.GetGroupList(false).value()->grouping_list(0).group_id());
  EXPECT_EQ("host", records_.GetGroupList(false).value()->creater());

  // 300 groupings: the eight-bit counter runs 1 to 255 and starts at 1
  // again, so no grouping ever gets the main room's own id.
  QConfGroup many = Group("host");
  // Ids 100 to 399 leave out kRoom, so none of the 300 is dropped in the rebuild.
  for (uint32_t i = 0; i < 300; ++i)
    AddGrouping(&many, 100 + i, "g", {});
  records_.SetGroupList(many);
  const QConfGroup rebuilt = *records_.GetGroupList(true);
  ASSERT_EQ(300, rebuilt->grouping_list_size());
  // Index 254 is the 255th grouping and has the last counter value. Index 255 starts over at 1, as
  // a counter of 0 would give kRoom | 0, the room itself.
  EXPECT_EQ(kRoom | (255u << 24), rebuilt->grouping_list(254).group_id());
  EXPECT_EQ(kRoom | (1u << 24), rebuilt->grouping_list(255).group_id());
  for (const ConfGroup_Grouping& grouping : rebuilt->grouping_list())
    EXPECT_NE(kRoom, grouping.group_id());
  // The rebuilt list is what is kept now.
  EXPECT_EQ(rebuilt->grouping_list(0).group_id(),
            records_.GetGroupList(false).value()->grouping_list(0).group_id());
}

}  // namespace
}  // namespace conf
