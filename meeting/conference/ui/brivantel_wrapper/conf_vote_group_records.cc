/*
 * Keeps the conference's votes, the ids of refused votes, the current grouping record and a
 * separate group list, and asks the context about the own user and room to answer questions on
 * them. Stored votes are edited through Mutable(), which detaches the message first, so handles
 * given out earlier keep their old content. A change or lookup for an unknown vote id does nothing
 * or returns nothing.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_vote_group_records.h"

#include <functional>
#include <utility>

#include "meeting/conference/ui/brivantel_wrapper/session/vote_tally.h"

namespace conf {

namespace {

// The counter of renumbered groupings is eight bits wide; past 255 it starts
// again at 1, never at 0, which would give a grouping the main room's id.
uint8_t NextGroupingCounter(uint8_t k) {
  return k == 255 ? 1 : static_cast<uint8_t>(k + 1);
}

}  // namespace

ConfVoteGroupRecords::ConfVoteGroupRecords(Context* context)
    : context_(context) {}

ConfVoteGroupRecords::~ConfVoteGroupRecords() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
}

// The pointer leads into the vector, so it must not be kept across anything that adds or removes
// votes.
QConfVote* ConfVoteGroupRecords::FindStoredVote(uint64_t vote_id) {
  for (QConfVote& vote : votes_) {
    if (vote->vote_id() == vote_id)
      return &vote;
  }
  return nullptr;
}

std::optional<QConfVote> ConfVoteGroupRecords::FindVote(
    uint64_t vote_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const QConfVote& vote : votes_) {
    if (vote->vote_id() == vote_id)
      return vote;
  }
  return std::nullopt;
}

void ConfVoteGroupRecords::AddOrUpdateVote(const QConfVote& vote) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Held apart: `vote` may be the listed handle itself, whose message the
  // detach below replaces.
  const QConfVote incoming = vote;
  QConfVote* stored = FindStoredVote(incoming->vote_id());
  if (!stored) {
    votes_.push_back(incoming);
    return;
  }
  ConfVote* message = stored->Mutable();
  // An update replaces the whole record but keeps its place in the list. Clear() is needed because
  // MergeFrom() appends to repeated fields: two stored ballots merged with three incoming ones
  // would make five.
  message->Clear();
  message->MergeFrom(incoming.Get());
}

void ConfVoteGroupRecords::RemoveVote(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (auto it = votes_.begin(); it != votes_.end(); ++it) {
    if ((*it)->vote_id() == vote_id) {
      votes_.erase(it);
      return;
    }
  }
}

// The ids are kept apart from the list, so refusing a vote does not require it to be listed.
void ConfVoteGroupRecords::SetRefused(uint64_t vote_id, bool refused) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (refused)
    refused_votes_.insert(vote_id);
  else
    refused_votes_.erase(vote_id);
}

bool ConfVoteGroupRecords::IsRefused(uint64_t vote_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return refused_votes_.count(vote_id) != 0;
}

std::optional<QConfVote> ConfVoteGroupRecords::ChangeVote(
    uint64_t vote_id,
    const std::function<void(ConfVote*)>& change) {
  QConfVote* stored = FindStoredVote(vote_id);
  if (!stored)
    return std::nullopt;
  // `change` runs once, on the detached message. It must not add or remove votes, since `stored`
  // is used again for the returned handle.
  change(stored->Mutable());
  return *stored;
}

std::optional<QConfVote> ConfVoteGroupRecords::StartVote(uint64_t vote_id,
                                                         base::Time time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The earlier state is not checked, so the callers decide when a vote may start. The time is
  // kept as base::Time's internal value and has to be read back as such.
  return ChangeVote(vote_id, [time](ConfVote* vote) {
    vote->set_state(kVoteRunning);
    vote->set_start_time(static_cast<uint64_t>(time.ToInternalValue()));
  });
}

std::optional<QConfVote> ConfVoteGroupRecords::StopVote(uint64_t vote_id,
                                                        base::Time time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return ChangeVote(vote_id, [time](ConfVote* vote) {
    vote->set_state(kVoteEnded);
    vote->set_stop_time(static_cast<uint64_t>(time.ToInternalValue()));
  });
}

void ConfVoteGroupRecords::PublishVote(uint64_t vote_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ChangeVote(vote_id, [](ConfVote* vote) { vote->set_state(kVotePublished); });
}

void ConfVoteGroupRecords::AddVoteAnswer(uint64_t vote_id,
                                         const std::string& account,
                                         const std::vector<int32_t>& choices,
                                         base::Time time) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!FindStoredVote(vote_id))
    return;
  // Asked before the record changes: the context reads other records only.
  std::string name = context_->GetNameOrAccount(account);
  ChangeVote(vote_id, [&](ConfVote* vote) {
    ConfVote_Result* result = vote->add_result_list();
    result->set_account(account);
    // The ballot stores the name as text, so it keeps the one that was in use when the answer came
    // in.
    result->set_name(std::move(name));
    result->set_vote_time(static_cast<uint64_t>(time.ToInternalValue()));
    for (int32_t choice : choices)
      result->add_choice_list(static_cast<uint32_t>(choice));
  });
}

void ConfVoteGroupRecords::TakeVoteBallots(const ConfVote& record) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Only the ballots are replaced; the state, the times and the other fields of the stored vote
  // stay as they are.
  ChangeVote(record.vote_id(), [&](ConfVote* vote) {
    *vote->mutable_result_list() = record.result_list();
  });
}

bool ConfVoteGroupRecords::HasOwnAnswer(const QConfVote& vote) const {
  for (const ConfVote_Result& result : vote->result_list()) {
    if (context_->IsSelfAccount(result.account()))
      return true;
  }
  return false;
}

bool ConfVoteGroupRecords::HasVoted(uint64_t vote_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::optional<QConfVote> vote = FindVote(vote_id);
  return vote && HasOwnAnswer(*vote);
}

int32_t ConfVoteGroupRecords::CountVotesAwaitingOwnAnswer() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  int32_t count = 0;
  for (const QConfVote& vote : votes_) {
    // Of three running votes, one answered by the own user and one refused, only the third is
    // counted.
    if (vote->state() == kVoteRunning && !HasOwnAnswer(vote) &&
        !IsRefused(vote->vote_id()))
      ++count;
  }
  return count;
}

void ConfVoteGroupRecords::InitVotes(const std::vector<QConfVote>& votes) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Copied first: `votes` may be this list.
  std::vector<QConfVote> entry_votes = votes;
  votes_.clear();
  const std::optional<QConfStartupOptions> options =
      context_->GetStartupOptions();
  // Without start-up options, or with voting disabled, the list stays empty and does not fall back
  // to the earlier votes.
  if (options && !(*options)->disable_vote())
    votes_ = std::move(entry_votes);
}

void ConfVoteGroupRecords::SetCurrentGroup(const QConfGroup& group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Copied first, as `group` may refer to the stored value that reset() destroys.
  const QConfGroup incoming = group;
  current_group_.reset();
  // A record without a creator stands for no group, so passing one clears the current group.
  if (!incoming->creater().empty())
    current_group_ = incoming;
}

bool ConfVoteGroupRecords::HasCurrentGroup() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return current_group_ && !(*current_group_)->creater().empty();
}

bool ConfVoteGroupRecords::GetCurrentGroupState(bool ignore_allow_return,
                                                bool* may_return) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // On false `*may_return` is left untouched, so callers must test the result before they read it.
  if (!HasCurrentGroup())
    return false;
  // Passing true for `ignore_allow_return` makes allow_return count; passing false leaves the
  // decision to auto_assign alone. With both group flags false, the answer is false in the first
  // case and true in the second.
  const ConfGroup& group = current_group_->Get();
  *may_return =
      (!ignore_allow_return || group.allow_return()) && !group.auto_assign();
  return true;
}

bool ConfVoteGroupRecords::IsGroupDiscussionActive() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (context_->IsSelfRoleType4())
    return true;
  return current_group_ && (*current_group_)->allow_return();
}

uint32_t ConfVoteGroupRecords::GetOwnGroupId() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!current_group_)
    return 0;
  const uint32_t room = context_->GetStartupRoomId();
  for (const ConfGroup_Grouping& grouping :
       (*current_group_)->grouping_list()) {
    // The grouping with the start-up room's id is the main room, so being listed there does not
    // count as having a group. 0 is the answer for no group.
    if (grouping.group_id() == room)
      continue;
    for (const ConfGroup_AttendeeInfo& member : grouping.attendee_list()) {
      if (context_->IsSelfAccount(member.account()))
        return grouping.group_id();
    }
  }
  return 0;
}

bool ConfVoteGroupRecords::IsInDiscussionGroup() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (context_->IsSelfRoleType4())
    return true;
  if (!current_group_)
    return false;
  // Where members pick their group themselves, the own user counts as in the discussion without
  // being listed in a grouping.
  if ((*current_group_)->allow_self_select())
    return true;
  return GetOwnGroupId() != 0 && context_->IsCurrentRoom();
}

bool ConfVoteGroupRecords::IsAwayFromOwnGroup() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!context_->IsCurrentRoom())
    return false;
  const uint32_t own_group = GetOwnGroupId();
  if (own_group == 0 || own_group == context_->GetStartupRoomId())
    return false;
  if (!HasCurrentGroup())
    return false;
  const ConfGroup& group = current_group_->Get();
  // When returning is not allowed the answer is true; when it is allowed, only automatic
  // assignment makes it true.
  return group.allow_return() ? group.auto_assign() : true;
}

std::string ConfVoteGroupRecords::GetGroupingName(uint32_t grouping_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!current_group_)
    return std::string();
  // Unlike GetOwnGroupId(), this search includes the main room's grouping. An unknown id gives an
  // empty name.
  for (const ConfGroup_Grouping& grouping :
       (*current_group_)->grouping_list()) {
    if (grouping.group_id() == grouping_id)
      return grouping.name();
  }
  return std::string();
}

void ConfVoteGroupRecords::SetGroupList(const QConfGroup& group) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  group_list_ = group;
}

std::optional<QConfGroup> ConfVoteGroupRecords::GetGroupList(bool renumber) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!group_list_ || !renumber)
    return group_list_;
  // This second handle keeps the old message alive: Mutable() detaches `rebuilt` from it, so the
  // loop can read the old groupings while the new list is filled.
  const QConfGroup stored = *group_list_;
  QConfGroup rebuilt = stored;
  ConfGroup* message = rebuilt.Mutable();
  message->clear_creater();
  message->clear_grouping_list();
  const uint32_t room = context_->GetStartupRoomId();
  uint8_t k = 1;
  for (const ConfGroup_Grouping& grouping : stored->grouping_list()) {
    // The main room's grouping is left out and uses up no number, so the first group copied gets
    // 1.
    if (grouping.group_id() == room)
      continue;
    ConfGroup_Grouping* copy = message->add_grouping_list();
    *copy = grouping;
    // The counter goes into the top byte above the room's id: for room 5 the first two groups
    // become 16777221 and 33554437.
    copy->set_group_id(room | (static_cast<uint32_t>(k) << 24));
    k = NextGroupingCounter(k);
  }
  // The rebuilt record replaces the stored one, so later calls without renumbering return the new
  // ids too.
  group_list_ = rebuilt;
  return group_list_;
}

}  // namespace conf
