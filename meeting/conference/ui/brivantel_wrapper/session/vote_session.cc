/*
 * Gives the user interface one place to read votes and to send vote requests. It stores no votes:
 * reads go to the Room on each call, so an answer reflects what the room holds at that moment.
 * Requests pass through Send to the engine, and their return value covers the sending alone; the
 * outcome arrives later at an observer callback of the wrapper, which turns it into a Qt signal.
 * Results of the user's own requests come as answered, what happens to votes in the room as
 * voteAdded, voteStateChanged and the like. The checks on drafts and rights stand apart from the
 * sending methods; Submit alone applies its check itself.
 */
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"

#include <unistd.h>

#include <algorithm>

#include <QRandomGenerator>
#include <QString>

namespace conf {
namespace {

// The room of a session made without one: no votes, no own user.
class NoRoom : public VoteSession::Room {
 public:
  std::vector<QConfVote> RoomVotes() override { return {}; }
  std::optional<QConfVote> FindRoomVote(uint64_t /*vote_id*/) override {
    return std::nullopt;
  }
  bool IsRoomVoteRefused(uint64_t /*vote_id*/) override { return false; }
  std::string OwnAccount() override { return std::string(); }
  bool IsOwnAccount(const std::string& /*account*/) override { return false; }
  bool MayManageVotes() override { return false; }
};

// One stateless instance serves all sessions without a room. It is never owned by a session, so
// none may delete its room_.
VoteSession::Room* TheNoRoom() {
  static NoRoom room;
  return &room;
}

}  // namespace

// Replacing a null room here keeps room_ non-null, so the methods below call it unchecked. A null
// business or wrapper stays null: requests then return kNoEngine, or no callbacks arrive.
VoteSession::VoteSession(Business* business,
                         ConfBusinessWrapper* wrapper,
                         Room* room,
                         QObject* parent)
    : QObject(parent),
      business_(business),
      wrapper_(wrapper),
      room_(room ? room : TheNoRoom()) {
  if (wrapper_)
    wrapper_->AddObserver(this);
}

// Undoes the registration made in the constructor, so the wrapper holds no pointer to a destroyed
// session. The wrapper has to outlive the session for this call.
VoteSession::~VoteSession() {
  if (wrapper_)
    wrapper_->RemoveObserver(this);
}

std::vector<QConfVote> VoteSession::votes() const {
  return room_->RoomVotes();
}

std::optional<QConfVote> VoteSession::FindVote(uint64_t vote_id) const {
  return room_->FindRoomVote(vote_id);
}

bool VoteSession::IsRefused(uint64_t vote_id) const {
  return room_->IsRoomVoteRefused(vote_id);
}

std::string VoteSession::own_account() const {
  return room_->OwnAccount();
}

bool VoteSession::may_manage() const {
  return room_->MayManageVotes();
}

bool VoteSession::IsOwn(const QConfVote& vote) const {
  return room_->IsOwnAccount(vote->creator());
}

bool VoteSession::IsOwn(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return vote && IsOwn(*vote);
}

// A vote not yet started shows to its creator alone; from the start on it is listed for everyone.
bool VoteSession::IsListed(const QConfVote& vote) const {
  return vote->state() != kVoteNotStarted || IsOwn(vote);
}

// Empty for an unknown vote, a refused one, or a state beyond kVotePublished, so callers get one
// of the known states or nothing.
std::optional<uint32_t> VoteSession::OpenState(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  // A refused vote has nothing to show.
  if (!vote || IsRefused(vote_id) || (*vote)->state() > kVotePublished)
    return std::nullopt;
  return (*vote)->state();
}

// An unknown id is tallied as a default ConfVote, so callers get a tally in every case and need
// FindVote to tell a missing vote apart.
ConfVoteTally VoteSession::Tally(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return TallyVote(vote ? vote->Get() : ConfVote(), own_account());
}

// Running steps depends on being the creator, not on may_manage(). Id 0 marks a vote not yet
// created, which has no steps to run.
bool VoteSession::MayRunSteps(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return vote && (*vote)->vote_id() != 0 && IsOwn(*vote);
}

// The creator may see the voters even of an anonymous vote; others only if it is not anonymous.
// This says nothing about whether results are out yet, which Tally reports.
bool VoteSession::MaySeeVoters(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return vote && (IsOwn(*vote) || (*vote)->anonymous() != 1);
}

// Looks for the own account among the ballots stored in the vote, so another attendee's ballot
// does not count as an answer.
bool VoteSession::HoldsOwnBallot(const QConfVote& vote) const {
  const auto& ballots = vote->result_list();
  return std::any_of(ballots.begin(), ballots.end(),
                     [this](const ConfVote_Result& ballot) {
                       return room_->IsOwnAccount(ballot.account());
                     });
}

bool VoteSession::HasOwnAnswer(uint64_t vote_id) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return vote && HoldsOwnBallot(*vote);
}

// Counts running votes that are not refused and lack an own ballot. With two running votes, one of
// them answered, the count is 1; stopping the other brings it to 0.
int32_t VoteSession::CountAwaitingOwnAnswer() const {
  int32_t count = 0;
  for (const QConfVote& vote : votes()) {
    if (vote->state() == kVoteRunning && !HoldsOwnBallot(vote) &&
        !IsRefused(vote->vote_id()))
      ++count;
  }
  return count;
}

VoteSession::DraftProblem VoteSession::CheckDraft(const Draft& draft) {
  if (draft.topic.empty())
    return DraftProblem::kNoTopic;
  if (draft.options.size() < 2)
    return DraftProblem::kTooFewOptions;
  return DraftProblem::kNone;
}

// The request runs before Send returns, which is why callers may capture their locals by
// reference.
int32_t VoteSession::Send(
    const std::function<int32_t(Business*)>& request) const {
  return business_ ? request(business_) : kNoEngine;
}

// Does not run CheckDraft; callers do that first. The id drawn here is only the one sent: the room
// may give the vote another, so later steps take the id from the answer.
int32_t VoteSession::Create(const Draft& draft, QConfVote* sent) {
  QConfVote attempt;
  ConfVote* vote = attempt.Mutable();
  vote->set_vote_id(NewVoteId());
  vote->set_state(kVoteNotStarted);
  vote->set_topic(draft.topic);
  vote->set_description(draft.description);
  vote->set_multiple(draft.multiple ? 1 : 0);
  // A single-choice vote has a maximum of 1, whatever number the draft still carries.
  vote->set_max_choices(draft.multiple ? draft.max_choices : 1);
  vote->set_anonymous(draft.anonymous ? 1 : 0);
  vote->set_creator(own_account());
  for (const std::string& option : draft.options)
    vote->add_option_list(option);
  // Filled before sending, so the caller has the attempted vote even when Send fails.
  if (sent)
    *sent = attempt;
  return Send(
      [&](Business* business) { return business->CreateVote(attempt); });
}

// Sends nothing and returns kUnchanged when the draft matches the stored vote. The draft is
// normalised first: single choice with max_choices 5 compares as 1, and so equals a stored
// single-choice vote.
int32_t VoteSession::Modify(const QConfVote& stored_vote, const Draft& draft) {
  const ConfVote& stored = stored_vote.Get();
  const uint32_t type = draft.multiple ? 1 : 0;
  const uint32_t max_choices = draft.multiple ? draft.max_choices : 1;
  const uint32_t anonymous = draft.anonymous ? 1 : 0;
  const bool changed =
      stored.topic() != draft.topic ||
      stored.description() != draft.description || stored.multiple() != type ||
      stored.max_choices() != max_choices || stored.anonymous() != anonymous;
  // The sizes must be compared first: std::equal reads as many stored options as the draft has and
  // would run past a shorter stored list.
  const bool options_changed =
      static_cast<size_t>(stored.option_list_size()) != draft.options.size() ||
      !std::equal(draft.options.begin(), draft.options.end(),
                  stored.option_list().begin());
  if (!changed && !options_changed)
    return kUnchanged;
  // The attempt; the stored vote stays as the server confirmed it.
  QConfVote attempt = stored_vote;
  ConfVote* vote = attempt.Mutable();
  vote->set_topic(draft.topic);
  vote->set_description(draft.description);
  vote->set_multiple(type);
  vote->set_max_choices(max_choices);
  vote->set_anonymous(anonymous);
  if (options_changed) {
    // add_option_list appends, so the copied options have to go first or the new ones would follow
    // them.
    vote->clear_option_list();
    for (const std::string& option : draft.options)
      vote->add_option_list(option);
  }
  vote->set_state(kVoteNotStarted);
  return Send(
      [&](Business* business) { return business->ModifyVote(attempt); });
}

// The step is judged inside the request, so without an engine even a step that cannot be run
// returns kNoEngine rather than kNotAStep.
int32_t VoteSession::Run(Step step, uint64_t vote_id) {
  return Send([&](Business* business) -> int32_t {
    switch (step) {
      case Step::kStart:
        return business->StartVote(vote_id);
      case Step::kStop:
        return business->StopVote(vote_id);
      case Step::kPublish:
        return business->PublishVoteResult(vote_id);
      case Step::kDelete:
        return business->DeleteVote(vote_id);
      case Step::kCreate:
      case Step::kModify:
      case Step::kSubmit:
        break;
    }
    return kNotAStep;
  });
}

// The order decides the reason given: IsOverMaxChoice is also true for a missing vote, so kGone
// has to be ruled out first. With a maximum of 1, choices {1, 2} give kOverMax and {} gives
// kEmpty.
VoteSession::Ballot VoteSession::CheckBallot(
    uint64_t vote_id,
    const std::vector<int32_t>& choices) const {
  if (!FindVote(vote_id))
    return Ballot::kGone;
  if (choices.empty())
    return Ballot::kEmpty;
  if (IsOverMaxChoice(vote_id, choices.size()))
    return Ballot::kOverMax;
  return Ballot::kValid;
}

bool VoteSession::IsOverMaxChoice(uint64_t vote_id, size_t ticked) const {
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return !vote || ticked > (*vote)->max_choices();
}

int32_t VoteSession::Submit(uint64_t vote_id,
                            const std::vector<int32_t>& choices) {
  if (CheckBallot(vote_id, choices) != Ballot::kValid)
    return kInvalidBallot;
  return Send([&](Business* business) {
    return business->SubmitVote(vote_id, choices);
  });
}

uint64_t VoteSession::NewVoteId() {
  // 0 names a vote not yet created: draw again.
  const uint64_t pid = static_cast<uint64_t>(::getpid());
  uint64_t id = 0;
  // The unsigned product wraps at 64 bits, so it can be 0 even when both factors are not.
  while (id == 0)
    id = QRandomGenerator::system()->generate64() * pid;
  return id;
}

void VoteSession::OnCreateVoteResult(int32_t result, const QConfVote& vote) {
  emit answered(Step::kCreate, result, vote->vote_id(), vote);
}

void VoteSession::OnVoteCreated(const std::string& /*account*/,
                                const QConfVote& vote) {
  emit voteAdded(vote);
}

void VoteSession::OnModifyVoteResult(int32_t result, const QConfVote& vote) {
  emit answered(Step::kModify, result, vote->vote_id(), vote);
}

void VoteSession::OnVoteModified(const std::string& /*account*/,
                                 const QConfVote& vote) {
  emit voteChanged(vote);
}

void VoteSession::OnDeleteVoteResult(int32_t result, uint64_t vote_id) {
  // This callback brings only the id, so the signal carries an empty vote; receivers must go by
  // the id argument. The start, stop, publish and submit answers do the same.
  emit answered(Step::kDelete, result, vote_id, QConfVote());
}

void VoteSession::OnVoteDeleted(const std::string& /*account*/,
                                uint64_t vote_id) {
  emit voteRemoved(vote_id);
}

void VoteSession::OnStartVoteResult(int32_t result,
                                    uint64_t vote_id,
                                    const base::Time& /*start_time*/) {
  emit answered(Step::kStart, result, vote_id, QConfVote());
}

void VoteSession::OnVoteStarted(const std::string& /*account*/,
                                uint64_t vote_id,
                                const base::Time& /*start_time*/) {
  emit voteStateChanged(vote_id, kVoteRunning);
}

void VoteSession::OnStopVoteResult(int32_t result,
                                   uint64_t vote_id,
                                   const base::Time& /*end_time*/) {
  emit answered(Step::kStop, result, vote_id, QConfVote());
}

void VoteSession::OnVoteStopped(const std::string& /*account*/,
                                uint64_t vote_id,
                                const base::Time& /*end_time*/) {
  emit voteStateChanged(vote_id, kVoteEnded);
}

void VoteSession::OnPublishVoteResult(int32_t result, uint64_t vote_id) {
  emit answered(Step::kPublish, result, vote_id, QConfVote());
}

void VoteSession::OnVoteResultPublished(const std::string& /*account*/,
                                        uint64_t vote_id) {
  emit voteStateChanged(vote_id, kVotePublished);
}

void VoteSession::OnSubmitVoteResult(int32_t result,
                                     uint64_t vote_id,
                                     const std::vector<int32_t>& /*choices*/,
                                     const base::Time& /*time*/) {
  emit answered(Step::kSubmit, result, vote_id, QConfVote());
}

void VoteSession::OnVoteSubmitted(const std::string& account,
                                  uint64_t vote_id,
                                  const std::vector<int32_t>& /*choices*/,
                                  const base::Time& /*time*/) {
  emit voteAnswered(vote_id, QString::fromStdString(account));
}

// One signal per vote in the answer, and none when the request failed or the list is empty.
void VoteSession::OnGetVoteListResult(int32_t result,
                                      uint64_t /*value*/,
                                      const std::vector<QConfVote>& votes) {
  if (result != 0)
    return;
  for (const QConfVote& vote : votes)
    emit ballotsArrived(vote->vote_id());
}

void VoteSession::OnVoteListLoaded(const std::vector<QConfVote>& /*votes*/) {
  emit votesReset();
}

}  // namespace conf
