// Three headless clients, each an engine in a process of its own, meet in
// one room of the loopback servers through conf::Base and conf::Business
// only: they see each other, the host grants speech and the data-operation
// right, runs a vote the others answer and a group discussion it moves them
// into, locks the room so that a fourth client waits until the host admits
// it, one client's connection is cut by the server and it enters again
// with the room as it was, everybody leaves until the room is empty, and
// once all are back the host ends the room. Each step asserts on the
// callbacks the user interface would receive.
//
// The steps are a table run in order; a step for a further feature joins
// it as one more entry.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/common/error_codes.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/server/test_server.h"

namespace integration {
namespace {

using nlohmann::json;

constexpr char kHost[] = "alice";
constexpr char kSpeaker[] = "bob";
constexpr char kCut[] = "carol";
constexpr char kLate[] = "dave";

class MilestoneTest : public testing::Test {
 protected:
  struct Step {
    const char* name;
    void (MilestoneTest::*run)();
  };
  static const Step kSteps[];

  void SetUp() override {
    room_.name = "Milestone room";
    room_.password = "secret";
    room_.roles[kHost] = 2;
    server_ = std::make_unique<testserver::TestServer>(room_);
    std::string error;
    ASSERT_TRUE(server_->Start(testserver::ServerOptions(), &error)) << error;
  }

  ClientProcess& Client(const std::string& account) {
    auto& slot = clients_[account];
    if (!slot)
      slot = std::make_unique<ClientProcess>(account);
    return *slot;
  }

  // Waits for a line of `account`'s client and fails with its transcript
  // when none comes.
  json Expect(const std::string& account,
              const ClientProcess::Match& match,
              const std::string& what) {
    std::optional<json> line = Client(account).WaitFor(match);
    EXPECT_TRUE(line.has_value()) << account << " never saw " << what << "\n"
                                  << Client(account).Transcript();
    return line.value_or(json());
  }

  // Runs a step on `account`'s client and expects `result`.
  json Run(const std::string& account, json step, int result = 0) {
    const std::string op = step["op"];
    std::optional<json> answer = Client(account).Step(step);
    EXPECT_TRUE(answer.has_value())
        << account << " did not answer " << op << "\n"
        << Client(account).Transcript();
    if (!answer)
      return json();
    EXPECT_EQ("step", answer->value("event", std::string())) << *answer;
    EXPECT_EQ(result, answer->value("result", -99999))
        << account << " " << op << ": " << *answer;
    return *answer;
  }

  json State(const std::string& account,
             const std::vector<std::string>& asked) {
    return Run(account, {{"op", "state"}, {"accounts", asked}});
  }

  static json FindIn(const json& state, const std::string& account) {
    for (const json& attendee : state.value("attendees", json::array())) {
      if (attendee.value("account", std::string()) == account)
        return attendee;
    }
    return json();
  }

  static json Accounts(const std::string& account) {
    return {{"accounts", json::array({account})}};
  }

  // Asks to enter the room; the entry's outcome comes as a callback.
  void AskToEnter(const std::string& account) {
    Run(account, RoomEntryStep(*server_, room_, account));
  }

  void Enter(const std::string& account) {
    ASSERT_TRUE(Client(account).Start({})) << Client(account).Transcript();
    AskToEnter(account);
    Expect(account, Event("entry_result", {{"result", 0}}), "its entry");
  }

  // Sets a room attribute as the host and expects its answer there and
  // its push on `others`.
  void SetRoomAttribute(int kind,
                        int value,
                        const std::vector<std::string>& others) {
    Run(kHost,
        {{"op", "set_room_attribute"}, {"kind", kind}, {"value", value}});
    Expect(kHost,
           Event("room_attribute",
                 {{"result", 0}, {"kind", kind}, {"value", value}}),
           "its attribute answer");
    for (const std::string& account : others) {
      Expect(account,
             Event("room_attribute_push",
                   {{"account", kHost}, {"kind", kind}, {"value", value}}),
             "the attribute");
    }
  }

  // The steps.

  void EveryoneEntersAndSeesTheOthers() {
    for (const char* account : {kHost, kSpeaker, kCut})
      ASSERT_NO_FATAL_FAILURE(Enter(account));
    Expect(kHost, Event("attendees_added", Accounts(kSpeaker)), "bob arrive");
    Expect(kHost, Event("attendees_added", Accounts(kCut)), "carol arrive");
    Expect(kSpeaker, Event("attendees_added", Accounts(kCut)), "carol arrive");
    const std::vector<std::string> everybody = {kHost, kSpeaker, kCut};
    for (const std::string& account : everybody) {
      SCOPED_TRACE(account);
      const json state = State(account, everybody);
      EXPECT_EQ(2, state.value("business_state", -1));
      EXPECT_EQ(account, state["own"].value("account", std::string()));
      EXPECT_EQ(2, state.value("attendee_count", -1));
      for (const std::string& other : everybody) {
        if (other != account) {
          EXPECT_FALSE(FindIn(state, other).is_null()) << other;
        }
      }
    }
    // The host's role came with the entry.
    EXPECT_EQ(2, State(kHost, {})["own"].value("role", -1));
  }

  void TheHostGrantsSpeech() {
    Run(kSpeaker, {{"op", "apply_speak"}, {"apply", true}});
    Expect(kSpeaker, Event("apply_speak", {{"result", 0}, {"apply", true}}),
           "the answer to its application");
    Run(kHost,
        {{"op", "authorize_speak"}, {"account", kSpeaker}, {"grant", true}});
    Expect(kHost, Event("control_speak", {{"result", 0}}), "the grant answer");
    // The application already showed as bob's applying bit; the grant
    // sets the speaking bit.
    const ClientProcess::Match granted = [](const json& line) {
      return Event("speak_changed", {{"account", kSpeaker}})(line) &&
             (line.value("flags", 0u) & conf::kAttendeeSpeaking) != 0;
    };
    for (const char* account : {kSpeaker, kCut})
      Expect(account, granted, "bob's speech granted");
    EXPECT_NE(0u, State(kSpeaker, {})["own"].value("flags", 0u) &
                      conf::kAttendeeSpeaking);
    EXPECT_NE(0u, FindIn(State(kCut, {kSpeaker}), kSpeaker).value("flags", 0u) &
                      conf::kAttendeeSpeaking);
  }

  void TheHostGrantsTheDataOperationRight() {
    Run(kHost, {{"op", "authorize_data_operation"},
                {"account", kSpeaker},
                {"grant", true}});
    // The answers of the right are not handled by the clients yet; the
    // server's record shows the grant.
    ASSERT_TRUE(server_->events().WaitFor(
        [](const testserver::ServerEvent& e) {
          return e.type == testserver::ServerEvent::kAnswered &&
                 e.command == 619 && e.account == kHost && e.result == 0;
        },
        1, base::TimeDelta::FromSeconds(30)));
    EXPECT_NE(0u, server_->FindAttendee(kSpeaker)->flags() &
                      conf::kAttendeeDataOperation);
  }

  // The host's text reaches everybody, itself included; the private one
  // reaches only its receiver.
  void TextReachesEverybodyAndPrivatelyOnlyItsReceiver() {
    Run(kHost, {{"op", "text_all"}, {"text", "welcome"}});
    for (const char* account : {kHost, kSpeaker, kCut}) {
      Expect(
          account,
          Event("text_message",
                {{"sender", kHost}, {"text", "welcome"}, {"private", false}}),
          "the text to all");
    }
    Run(kHost,
        {{"op", "text_private"}, {"receiver", kSpeaker}, {"text", "for bob"}});
    Expect(kSpeaker,
           Event("text_message",
                 {{"sender", kHost}, {"text", "for bob"}, {"private", true}}),
           "the private text");
    // Carol's later lines come after the private text would have: a relay
    // the host sends after it marks the point.
    Run(kHost, {{"op", "broadcast_relay"}, {"data", "marker"}});
    Expect(kCut, Event("relay_data", {{"sender", kHost}}), "the marker");
    EXPECT_FALSE(Client(kCut)
                     .WaitFor(Event("text_message", {{"text", "for bob"}}),
                              base::TimeDelta())
                     .has_value())
        << Client(kCut).Transcript();
  }

  // The id the server gave the vote, or 0 when the line has none.
  static uint64_t VoteId(const json& line) {
    return line.value("vote", json::object()).value("id", uint64_t{0});
  }

  // Expects `event` for the vote on the actor and the push on the others.
  void ExpectVoteStep(const std::string& actor,
                      const char* event,
                      uint64_t id) {
    Expect(actor, Event(event, {{"result", 0}, {"id", id}}), event);
    const std::string push = std::string(event) + "_push";
    for (const char* account : {kHost, kSpeaker, kCut}) {
      if (account != actor)
        Expect(account, Event(push, {{"account", actor}, {"id", id}}), push);
    }
  }

  void AVoteIsAnsweredAndClosedWithTheRightCounts() {
    Run(kHost, {{"op", "create_vote"},
                {"id", 0},
                {"topic", "Lunch"},
                {"options", {"pizza", "soup", "salad"}}});
    const json created =
        Expect(kHost, Event("vote_created", {{"result", 0}}), "its vote");
    const uint64_t id = VoteId(created);
    ASSERT_NE(0u, id) << created;
    EXPECT_EQ("Lunch", created["vote"].value("topic", std::string()));
    for (const char* account : {kSpeaker, kCut}) {
      const json pushed =
          Expect(account, Event("vote_created_push", {{"account", kHost}}),
                 "the vote");
      EXPECT_EQ(id, VoteId(pushed)) << pushed;
    }
    // Nobody answers a vote that has not started.
    Run(kSpeaker, {{"op", "submit_vote"}, {"id", id}, {"choices", {1}}});
    Expect(kSpeaker,
           Event("vote_submitted",
                 {{"result", common::VOTE_TOPIC_NO_START}, {"id", id}}),
           "the refusal before the start");
    Run(kHost, {{"op", "start_vote"}, {"id", id}});
    ExpectVoteStep(kHost, "vote_started", id);

    struct Submit {
      const char* account;
      int choice;
      int result;
    } const kSubmits[] = {
        // Options count from 1: there is no option 0.
        {kCut, 0, common::VOTE_TOPIC_RUN_STATUS},
        {kSpeaker, 2, 0},
        {kCut, 2, 0},
        {kHost, 3, 0},
        // One submit per attendee.
        {kSpeaker, 1, common::VOTE_TOPIC_RUN_STATUS},
    };
    for (const Submit& submit : kSubmits) {
      SCOPED_TRACE(submit.account);
      Run(submit.account,
          {{"op", "submit_vote"}, {"id", id}, {"choices", {submit.choice}}});
      if (submit.result == 0) {
        ExpectVoteStep(submit.account, "vote_submitted", id);
      } else {
        Expect(submit.account,
               Event("vote_submitted", {{"result", submit.result}, {"id", id}}),
               "the refusal");
      }
    }
    Run(kHost, {{"op", "stop_vote"}, {"id", id}});
    ExpectVoteStep(kHost, "vote_stopped", id);
    Run(kHost, {{"op", "publish_vote_result"}, {"id", id}});
    ExpectVoteStep(kHost, "vote_published", id);

    // Every attendee reads the same results: one for salad, two for soup.
    const json kCounts = {0, 2, 1};
    for (const char* account : {kHost, kCut}) {
      SCOPED_TRACE(account);
      Run(account, {{"op", "vote_results"}, {"id", id}});
      const json list =
          Expect(account, Event("vote_list", {{"result", 0}}), "the results");
      ASSERT_EQ(1u, list.value("votes", json::array()).size()) << list;
      const json& vote = list["votes"][0];
      EXPECT_EQ(id, vote.value("id", uint64_t{0}));
      EXPECT_EQ(kCounts, vote["counts"]) << vote;
      EXPECT_EQ(3, vote.value("submits", -1));
    }
  }

  // The host's subtitle reaches every attendee's run state; a participant
  // without the right is refused.
  void ASubtitleIsSetAndSeenByEveryone() {
    Run(kSpeaker,
        {{"op", "set_subtitles"}, {"text", "Not mine"}, {"style", 3}});
    Run(kHost, {{"op", "set_subtitles"}, {"text", "Welcome"}, {"style", 3}});
    for (const char* account : {kHost, kSpeaker, kCut}) {
      SCOPED_TRACE(account);
      json subtitle;
      // Each state step is a round trip behind the push.
      for (int tries = 0; tries < 500 && subtitle.is_null(); ++tries) {
        const json state = State(account, {});
        if (state.contains("subtitle") &&
            state["subtitle"].value("text", std::string()) == "Welcome") {
          subtitle = state["subtitle"];
        }
      }
      ASSERT_FALSE(subtitle.is_null());
      EXPECT_EQ(1, subtitle.value("state", 0));
      EXPECT_EQ(3, subtitle.value("style", 0));
      EXPECT_EQ(kHost, subtitle.value("operator", std::string()));
    }
  }

  static json GroupsWith(const std::string& red, const std::string& blue) {
    const auto accounts = [](const std::string& account) {
      return account.empty() ? json::array() : json::array({account});
    };
    // Nobody has entered a group's room.
    return json::array({{{"id", 1},
                         {"name", "Red"},
                         {"accounts", accounts(red)},
                         {"joined", json::array()}},
                        {{"id", 2},
                         {"name", "Blue"},
                         {"accounts", accounts(blue)},
                         {"joined", json::array()}}});
  }

  void AGroupDiscussionIsMadeAndEnded() {
    const json empty = GroupsWith("", "");
    Run(kHost, {{"op", "start_group"}, {"groups", empty}});
    Expect(kHost, Event("group_started", {{"result", 0}, {"groups", empty}}),
           "its groups");
    for (const char* account : {kSpeaker, kCut}) {
      Expect(
          account,
          Event("group_started_push", {{"account", kHost}, {"groups", empty}}),
          "the groups");
    }
    // One discussion at a time.
    Run(kHost, {{"op", "start_group"}, {"groups", empty}});
    Expect(kHost, Event("group_started", {{"result", common::HAS_EXIST_GROUP}}),
           "the second discussion refused");

    Run(kHost, {{"op", "move_to_groups"},
                {"moves",
                 {{{"account", kSpeaker}, {"group", 1}},
                  {{"account", kCut}, {"group", 2}}}}});
    for (const auto& [account, group] :
         {std::pair<const char*, int>{kSpeaker, 1}, {kCut, 2}}) {
      const json moved = {{"account", account}, {"group", group}};
      Expect(kHost, Event("moved_to_group", moved), "the move");
      Expect(account, Event("moved_to_group", moved), "its move");
    }
    const json moved = GroupsWith(kSpeaker, kCut);
    Run(kCut, {{"op", "query_group"}});
    Expect(kCut, Event("group_query", {{"result", 0}, {"groups", moved}}),
           "the groups with their attendees");

    // Only the privileged end it.
    Run(kSpeaker, {{"op", "stop_group"}});
    Expect(kSpeaker,
           Event("group_stopped", {{"result", common::ADMIN_PRIVILEGE}}),
           "its refusal");
    Run(kHost, {{"op", "stop_group"}});
    Expect(kHost, Event("group_stopped", {{"result", 0}}), "the end");
    for (const char* account : {kSpeaker, kCut}) {
      Expect(account, Event("group_stopped_push", {{"account", kHost}}),
             "the end");
    }
    Run(kHost, {{"op", "query_group"}});
    Expect(kHost, Event("group_query", {{"result", common::NO_EXIST_GROUP}}),
           "no discussion");
  }

  // A client that enters the locked room waits until the host decides;
  // nobody else can decide for it.
  void ALockedRoomHoldsALateComerUntilTheHostAdmitsIt() {
    constexpr int kLock = 0;
    SetRoomAttribute(kLock, 1, {kSpeaker, kCut});
    ASSERT_TRUE(Client(kLate).Start({})) << Client(kLate).Transcript();
    AskToEnter(kLate);
    Expect(kLate,
           Event("entry_result", {{"result", common::WAIT_ENTRY_LOCK_STATE}}),
           "its entry held");
    const json waiting = {{"result", 0}, {"accounts", {kLate}}};
    Run(kHost, {{"op", "query_waiting_room"}});
    Expect(kHost, Event("waiting_room", waiting), "dave waiting");
    // Bob's admission is dropped: his list, asked after it, still holds
    // dave.
    Run(kSpeaker,
        {{"op", "admit_waiting"}, {"account", kLate}, {"admit", true}});
    Run(kSpeaker, {{"op", "query_waiting_room"}});
    Expect(kSpeaker, Event("waiting_room", waiting), "dave still waiting");
    EXPECT_TRUE(FindIn(State(kHost, {kLate}), kLate).is_null());

    Run(kHost, {{"op", "admit_waiting"}, {"account", kLate}, {"admit", true}});
    Expect(kLate, Event("entry_result", {{"result", 0}}), "its admission");
    for (const char* account : {kHost, kSpeaker, kCut})
      Expect(account, Event("attendees_added", Accounts(kLate)), "dave arrive");
    const json state = State(kLate, {kHost, kSpeaker, kCut});
    EXPECT_EQ(2, state.value("business_state", -1));
    EXPECT_EQ(3, state.value("attendee_count", -1));
    EXPECT_EQ(3u, state.value("attendees", json::array()).size()) << state;
    EXPECT_TRUE(server_->WaitingAccounts().empty());

    // Unlocked, the room takes entries again (the cut connection's next).
    SetRoomAttribute(kLock, 0, {kSpeaker, kCut, kLate});
  }

  void ACutConnectionEntersAgainWithTheRoomAsItWas() {
    ASSERT_TRUE(server_->RemoveAttendee(kCut));
    Expect(kCut, Event("connection_lost"), "its connection lost");
    Expect(kCut, Event("entry_result", {{"result", 0}}), "its second entry");
    for (const char* account : {kHost, kSpeaker, kLate}) {
      Expect(account, Event("attendees_removed", Accounts(kCut)), "carol go");
      Expect(account, Event("attendees_added", Accounts(kCut)),
             "carol come back");
    }
    const json state = State(kCut, {kHost, kSpeaker, kLate});
    EXPECT_EQ(2, state.value("business_state", -1));
    EXPECT_EQ(kCut, state["own"].value("account", std::string()));
    EXPECT_EQ(3, state.value("attendee_count", -1));
    EXPECT_FALSE(FindIn(state, kHost).is_null());
    EXPECT_FALSE(FindIn(state, kLate).is_null());
    // Bob still speaks.
    EXPECT_NE(0u, FindIn(state, kSpeaker).value("flags", 0u) &
                      conf::kAttendeeSpeaking)
        << state;
  }

  // Each leaves in turn and those still in the room see it go.
  void EveryoneLeavesAndTheRoomIsEmpty() {
    std::vector<std::string> staying = {kHost, kSpeaker, kCut, kLate};
    for (const char* leaving : {kSpeaker, kCut, kLate, kHost}) {
      SCOPED_TRACE(leaving);
      std::erase(staying, leaving);
      Run(leaving, {{"op", "exit"}});
      Expect(leaving, Event("exit_result", {{"result", 0}}), "its leave");
      for (const std::string& account : staying) {
        Expect(account, Event("attendees_removed", Accounts(leaving)),
               std::string(leaving) + " go");
      }
    }
    EXPECT_TRUE(server_->Accounts().empty());
    for (const char* account : kEverybody) {
      SCOPED_TRACE(account);
      EXPECT_EQ(0, State(account, {}).value("business_state", -1));
    }
  }

  // With everybody back, the host ends the room: every client is told and
  // the room is gone, so the clients' attempts to enter again are refused.
  void TheHostEndsTheRoomAndEveryoneIsTold() {
    // All at once: each entry waits on its own client.
    for (const char* account : kEverybody)
      AskToEnter(account);
    for (const char* account : kEverybody)
      Expect(account, Event("entry_result", {{"result", 0}}), "its new entry");
    ASSERT_EQ(4u, server_->Accounts().size());
    constexpr int kEndConference = 2;
    Run(kHost, {{"op", "room_operation"},
                {"account", ""},
                {"operation", kEndConference}});
    Expect(
        kHost,
        Event("room_operation", {{"result", 0}, {"operation", kEndConference}}),
        "its answer");
    for (const char* account : kEverybody) {
      SCOPED_TRACE(account);
      Expect(
          account,
          Event("conference_deleted", {{"conference_id", room_.conference_id}}),
          "the room's end");
      Expect(account, Event("connection_lost"), "its connection closed");
      Expect(account,
             Event("entry_result", {{"result", common::ROOM_NO_EXIST}}),
             "no room to enter again");
    }
    EXPECT_TRUE(server_->Accounts().empty());
    for (const char* account : kEverybody) {
      SCOPED_TRACE(account);
      EXPECT_EQ(0, State(account, {}).value("business_state", -1));
      EXPECT_EQ(0, Client(account).Quit()) << Client(account).Transcript();
    }
  }

  static constexpr const char* kEverybody[] = {kHost, kSpeaker, kCut, kLate};

  testserver::RoomDescription room_;
  std::unique_ptr<testserver::TestServer> server_;
  std::map<std::string, std::unique_ptr<ClientProcess>> clients_;
};

const MilestoneTest::Step MilestoneTest::kSteps[] = {
    {"everyone enters and sees the others",
     &MilestoneTest::EveryoneEntersAndSeesTheOthers},
    {"the host grants speech", &MilestoneTest::TheHostGrantsSpeech},
    {"the host grants the data-operation right",
     &MilestoneTest::TheHostGrantsTheDataOperationRight},
    {"text reaches everybody, and privately only its receiver",
     &MilestoneTest::TextReachesEverybodyAndPrivatelyOnlyItsReceiver},
    {"a vote is answered and closed with the right counts",
     &MilestoneTest::AVoteIsAnsweredAndClosedWithTheRightCounts},
    {"a subtitle is set and seen by everyone",
     &MilestoneTest::ASubtitleIsSetAndSeenByEveryone},
    {"a group discussion is made and ended",
     &MilestoneTest::AGroupDiscussionIsMadeAndEnded},
    {"a locked room holds a late comer until the host admits it",
     &MilestoneTest::ALockedRoomHoldsALateComerUntilTheHostAdmitsIt},
    {"a cut connection enters again with the room as it was",
     &MilestoneTest::ACutConnectionEntersAgainWithTheRoomAsItWas},
    {"everyone leaves and the room is empty",
     &MilestoneTest::EveryoneLeavesAndTheRoomIsEmpty},
    {"the host ends the room and everyone is told",
     &MilestoneTest::TheHostEndsTheRoomAndEveryoneIsTold},
};

TEST_F(MilestoneTest, ClientsMeetInOneRoom) {
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    (this->*step.run)();
    // A failed step leaves the room in a state the next ones cannot use.
    if (HasFailure())
      return;
  }
}

}  // namespace
}  // namespace integration
