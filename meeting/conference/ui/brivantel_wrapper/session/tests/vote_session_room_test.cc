// The vote session of the program's data center in a loopback room
// (offscreen): chair (this process, an administrator) runs a vote of its
// own through the session while the brivantel-test-client peer "bob"
// answers it and runs one of his own; every state change arrives as its
// signal, the rights and results follow the state, and refusals, the
// session's and the server's, leave the state as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <nlohmann/json.hpp>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/session/conference_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/server/test_server.h"

namespace conf {
namespace {

using nlohmann::json;
using Step = VoteSession::Step;

// The session's signals as lines, in order.
class SignalLog {
 public:
  explicit SignalLog(VoteSession* session) {
    QObject::connect(session, &VoteSession::answered, &context_,
                     [this](Step step, int32_t result, uint64_t id,
                            const QConfVote& /*vote*/) {
                       if (step == Step::kCreate && result == 0)
                         created_ = id;
                       Add("answered " + StepName(step) + " " +
                           std::to_string(result) + " " + Id(id));
                     });
    QObject::connect(
        session, &VoteSession::voteAdded, &context_,
        [this](const QConfVote& vote) { Add("added " + Id(vote->vote_id())); });
    QObject::connect(session, &VoteSession::voteStateChanged, &context_,
                     [this](uint64_t id, uint32_t state) {
                       Add("state " + Id(id) + " " + std::to_string(state));
                     });
    QObject::connect(
        session, &VoteSession::voteAnswered, &context_,
        [this](uint64_t id, const QString& account) {
          Add("answered by " + account.toStdString() + " " + Id(id));
        });
    QObject::connect(session, &VoteSession::ballotsArrived, &context_,
                     [this](uint64_t id) { Add("ballots " + Id(id)); });
    QObject::connect(session, &VoteSession::voteRemoved, &context_,
                     [this](uint64_t id) { Add("removed " + Id(id)); });
  }

  // The id the room gave the own vote that was created last (the server
  // numbers the votes it keeps), once its answer came, and its lines
  // taken; the lines that follow name it by `name`.
  uint64_t Created(const std::string& name) {
    EXPECT_TRUE(PumpUntil([&] { return created_ != 0; }));
    const uint64_t id = std::exchange(created_, 0);
    Until("answered create 0 " + std::to_string(id));
    names_[id] = name;
    return id;
  }
  // The vote ids in the lines are named by the test.
  void Name(uint64_t id, const std::string& name) { names_[id] = name; }
  // Waits for the line, then hands over the lines up to it.
  std::vector<std::string> Until(const std::string& line) {
    const bool seen = PumpUntil([&] {
      return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    });
    EXPECT_TRUE(seen) << "no \"" << line << "\"";
    std::vector<std::string> taken;
    auto end = std::find(lines_.begin(), lines_.end(), line);
    if (end != lines_.end())
      ++end;
    taken.assign(lines_.begin(), end);
    lines_.erase(lines_.begin(), end);
    return taken;
  }
  const std::vector<std::string>& pending() const { return lines_; }

 private:
  static std::string StepName(Step step) {
    switch (step) {
      case Step::kCreate:
        return "create";
      case Step::kModify:
        return "modify";
      case Step::kDelete:
        return "delete";
      case Step::kStart:
        return "start";
      case Step::kStop:
        return "stop";
      case Step::kPublish:
        return "publish";
      case Step::kSubmit:
        return "submit";
    }
    return "?";
  }
  std::string Id(uint64_t id) const {
    auto it = names_.find(id);
    return it != names_.end() ? it->second : std::to_string(id);
  }
  void Add(const std::string& line) { lines_.push_back(line); }

  QObject context_;
  uint64_t created_ = 0;
  std::map<uint64_t, std::string> names_;
  std::vector<std::string> lines_;
};

class VoteSessionRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    started_ = room_->Start(&error_);
  }
  static void TearDownTestSuite() {
    delete room_;
    room_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(started_) << error_; }

  static VoteSession* session() {
    return room_->center()->conference_session()->votes();
  }
  static void PeerStep(const json& step) {
    std::string error;
    EXPECT_TRUE(room_->PeerStep("bob", step, &error)) << error;
  }
  static uint64_t PeerCreatedVote() {
    const std::optional<json> created =
        room_->peer("bob")->WaitFor([](const json& line) {
          return line.value("event", "") == "vote_created";
        });
    return created ? (*created)["vote"].value("id", uint64_t{0}) : 0;
  }
  static uint32_t StateOf(uint64_t id) {
    const std::optional<QConfVote> vote = session()->FindVote(id);
    return vote ? (*vote)->state() : 99;
  }

  static VideoAreaRoom* room_;
  static std::string error_;
  static bool started_;
};

VideoAreaRoom* VoteSessionRoomTest::room_ = nullptr;
std::string VoteSessionRoomTest::error_;
bool VoteSessionRoomTest::started_ = false;

// Chair's own vote from creation to publication: each answer and bob's
// ballot arrive as signals, and what chair may do and see follows the
// state.
TEST_F(VoteSessionRoomTest, AnOwnVoteRunsWithItsSignalsRightsAndResult) {
  VoteSession* votes = session();
  ASSERT_TRUE(votes);
  EXPECT_TRUE(votes->may_manage());
  SignalLog log(votes);

  VoteSession::Draft draft;
  draft.topic = "Lunch";
  draft.multiple = true;
  draft.max_choices = 2;
  draft.options = {"pizza", "soup", "salad"};
  ASSERT_EQ(VoteSession::DraftProblem::kNone, VoteSession::CheckDraft(draft));
  QConfVote sent;
  ASSERT_EQ(0, votes->Create(draft, &sent));
  EXPECT_NE(0u, sent->vote_id());
  EXPECT_EQ("Lunch", sent->topic());
  EXPECT_EQ(2u, sent->max_choices());
  EXPECT_EQ(votes->own_account(), sent->creator());
  const uint64_t id = log.Created("lunch");
  ASSERT_NE(0u, id);
  EXPECT_TRUE(log.pending().empty());
  EXPECT_EQ(kVoteNotStarted, StateOf(id));
  EXPECT_TRUE(votes->IsOwn(id));
  EXPECT_TRUE(votes->MayRunSteps(id));
  ASSERT_EQ(std::optional<uint32_t>(kVoteNotStarted), votes->OpenState(id));
  EXPECT_FALSE(votes->Tally(id).can_vote);

  ASSERT_EQ(0, votes->Run(Step::kStart, id));
  log.Until("answered start 0 lunch");
  EXPECT_EQ(kVoteRunning, StateOf(id));
  EXPECT_TRUE(votes->Tally(id).can_vote);

  // Bob answers: chair is told; while it runs not even chair sees counts.
  PeerStep({{"op", "submit_vote"}, {"id", id}, {"choices", {1, 3}}});
  log.Until("answered by bob lunch");
  EXPECT_FALSE(votes->Tally(id).results_visible);

  ASSERT_EQ(0, votes->Submit(id, {3}));
  log.Until("answered submit 0 lunch");
  EXPECT_FALSE(votes->Tally(id).can_vote);
  EXPECT_EQ(std::vector<uint32_t>{3}, votes->Tally(id).own_choices);

  // Stopped: the creator sees the result once the server's ballots came.
  ASSERT_EQ(0, votes->Run(Step::kStop, id));
  log.Until("answered stop 0 lunch");
  log.Until("ballots lunch");
  EXPECT_EQ(kVoteEnded, StateOf(id));
  const ConfVoteTally ended = votes->Tally(id);
  EXPECT_TRUE(ended.results_visible);
  EXPECT_TRUE(ended.voters_visible);
  EXPECT_EQ(2, ended.voters);
  EXPECT_EQ(3, ended.votes);
  EXPECT_EQ((std::vector<int64_t>{1, 0, 2}), ended.counts);
  EXPECT_FALSE(ended.can_vote);

  ASSERT_EQ(0, votes->Run(Step::kPublish, id));
  log.Until("answered publish 0 lunch");
  EXPECT_EQ(kVotePublished, StateOf(id));
  EXPECT_EQ(std::optional<uint32_t>(kVotePublished), votes->OpenState(id));

  ASSERT_EQ(0, votes->Run(Step::kDelete, id));
  log.Until("answered delete 0 lunch");
  EXPECT_FALSE(votes->FindVote(id));
  EXPECT_FALSE(votes->OpenState(id));
  EXPECT_FALSE(votes->MayRunSteps(id));
}

// Bob's vote: listed to chair only once started, followed through its
// states by signals; chair may answer but not run it, and sees its counts
// only once bob publishes them, its voters never (anonymous).
TEST_F(VoteSessionRoomTest,
       APeersVoteIsFollowedAndItsResultShownOncePublished) {
  VoteSession* votes = session();
  SignalLog log(votes);
  PeerStep({{"op", "create_vote"},
            {"id", 0},
            {"topic", "Colour"},
            {"options", {"red", "blue"}},
            {"anonymous", true}});
  const uint64_t id = PeerCreatedVote();
  ASSERT_NE(0u, id);
  log.Name(id, "colour");
  log.Until("added colour");
  const std::optional<QConfVote> created = votes->FindVote(id);
  ASSERT_TRUE(created);
  EXPECT_FALSE(votes->IsOwn(id));
  EXPECT_FALSE(votes->IsListed(*created));
  EXPECT_FALSE(votes->MayRunSteps(id));

  PeerStep({{"op", "start_vote"}, {"id", id}});
  log.Until("state colour 1");
  EXPECT_TRUE(votes->IsListed(*votes->FindVote(id)));
  EXPECT_TRUE(votes->Tally(id).can_vote);
  ASSERT_EQ(0, votes->Submit(id, {2}));
  log.Until("answered submit 0 colour");

  PeerStep({{"op", "stop_vote"}, {"id", id}});
  log.Until("state colour 2");
  EXPECT_FALSE(votes->Tally(id).results_visible);

  PeerStep({{"op", "publish_vote_result"}, {"id", id}});
  log.Until("state colour 3");
  log.Until("ballots colour");
  const ConfVoteTally published = votes->Tally(id);
  EXPECT_TRUE(published.results_visible);
  EXPECT_FALSE(published.voters_visible);
  EXPECT_FALSE(votes->MaySeeVoters(id));
  EXPECT_EQ((std::vector<int64_t>{0, 1}), published.counts);

  PeerStep({{"op", "delete_vote"}, {"id", id}});
  log.Until("removed colour");
  EXPECT_FALSE(votes->FindVote(id));
}

// A running vote waits for chair's own answer, whoever else answered,
// until chair gives it; a vote not started or stopped waits for none.
TEST_F(VoteSessionRoomTest, ARunningVoteAwaitsTheOwnAnswerUntilGiven) {
  VoteSession* votes = session();
  SignalLog log(votes);
  const int32_t before = votes->CountAwaitingOwnAnswer();
  PeerStep({{"op", "create_vote"},
            {"id", 0},
            {"topic", "Break"},
            {"options", {"now", "later"}}});
  const uint64_t id = PeerCreatedVote();
  ASSERT_NE(0u, id);
  log.Name(id, "break");
  log.Until("added break");
  EXPECT_EQ(before, votes->CountAwaitingOwnAnswer());
  EXPECT_FALSE(votes->HasOwnAnswer(id));

  PeerStep({{"op", "start_vote"}, {"id", id}});
  log.Until("state break 1");
  EXPECT_EQ(before + 1, votes->CountAwaitingOwnAnswer());
  PeerStep({{"op", "submit_vote"}, {"id", id}, {"choices", {1}}});
  log.Until("answered by bob break");
  EXPECT_FALSE(votes->HasOwnAnswer(id));
  EXPECT_EQ(before + 1, votes->CountAwaitingOwnAnswer());

  ASSERT_EQ(0, votes->Submit(id, {2}));
  log.Until("answered submit 0 break");
  EXPECT_TRUE(votes->HasOwnAnswer(id));
  EXPECT_EQ(before, votes->CountAwaitingOwnAnswer());

  PeerStep({{"op", "stop_vote"}, {"id", id}});
  log.Until("state break 2");
  EXPECT_TRUE(votes->HasOwnAnswer(id));
  EXPECT_EQ(before, votes->CountAwaitingOwnAnswer());
  PeerStep({{"op", "delete_vote"}, {"id", id}});
  log.Until("removed break");
  EXPECT_FALSE(votes->HasOwnAnswer(id));
}

// What is refused changes nothing: a draft without topic or options, a
// ballot beyond the maximum, empty or for a vote that is gone, a step Run
// does not send, and a start the server refuses, whose answer tells the
// server's code.
TEST_F(VoteSessionRoomTest, RefusedRequestsLeaveTheVoteAsItWas) {
  VoteSession* votes = session();
  SignalLog log(votes);
  VoteSession::Draft draft;
  draft.options = {"yes", "no"};
  EXPECT_EQ(VoteSession::DraftProblem::kNoTopic,
            VoteSession::CheckDraft(draft));
  draft.topic = "Adjourn";
  draft.options = {"yes"};
  EXPECT_EQ(VoteSession::DraftProblem::kTooFewOptions,
            VoteSession::CheckDraft(draft));
  draft.options = {"yes", "no"};
  ASSERT_EQ(0, votes->Create(draft));
  const uint64_t id = log.Created("adjourn");

  // The room refuses the start: the vote stays unstarted.
  ASSERT_TRUE(room_->server()->FailNextRequest(727, -2304));
  ASSERT_EQ(0, votes->Run(Step::kStart, id));
  log.Until("answered start -2304 adjourn");
  EXPECT_EQ(kVoteNotStarted, StateOf(id));
  EXPECT_EQ(VoteSession::kNotAStep, votes->Run(Step::kSubmit, id));

  ASSERT_EQ(0, votes->Run(Step::kStart, id));
  log.Until("answered start 0 adjourn");
  struct Case {
    uint64_t vote;
    std::vector<int32_t> choices;
    VoteSession::Ballot check;
  };
  const Case cases[] = {
      {id, {1, 2}, VoteSession::Ballot::kOverMax},
      {id, {}, VoteSession::Ballot::kEmpty},
      {id + 1, {1}, VoteSession::Ballot::kGone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.check, votes->CheckBallot(c.vote, c.choices));
    EXPECT_EQ(VoteSession::kInvalidBallot, votes->Submit(c.vote, c.choices));
  }
  EXPECT_TRUE(votes->Tally(id).can_vote);
  // Nothing was sent: the one answer that follows is the valid ballot's.
  ASSERT_EQ(0, votes->Submit(id, {2}));
  EXPECT_EQ(std::vector<std::string>{"answered submit 0 adjourn"},
            log.Until("answered submit 0 adjourn"));
  EXPECT_EQ((std::vector<uint32_t>{2}), votes->Tally(id).own_choices);
  ASSERT_EQ(0, votes->Run(Step::kDelete, id));
  log.Until("answered delete 0 adjourn");
}

}  // namespace
}  // namespace conf
