// The data center's copy of the room's votes and of its breakout groups
// (group discussion). The business wrapper feeds the votes from the
// server's vote pushes and sets the current group from the group pushes;
// the vote windows read the votes, the group discussion dialog keeps its
// prepared allocation as the group list.
//
// Votes are kept in arrival order and share their records copy-on-write
// with whoever handed them in: every change makes the stored record private
// first, so a copy held by a window never changes under it. The current
// group is kept only while its creater is not empty (an empty creater means
// that no discussion runs). Operations on a vote id that is not listed do
// nothing and answer none.
//
// What the records need to know about the own participant and the room they
// ask the Context, which the data center implements from the engine's
// shared data and the start-up parameters. Lives on the UI thread with the
// data center.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VOTE_GROUP_RECORDS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VOTE_GROUP_RECORDS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

class ConfVoteGroupRecords {
 public:
  class Context {
   public:
    // True when the own attendee exists and has this account, byte for
    // byte.
    virtual bool IsSelfAccount(const std::string& account) = 0;
    // The attendee's name when the account is a known attendee with a name,
    // else the account itself.
    virtual std::string GetNameOrAccount(const std::string& account) = 0;
    // True when the own attendee exists and has role 4, the role that leads
    // group discussions.
    virtual bool IsSelfRoleType4() = 0;
    // The room of the start-up parameters.
    virtual uint32_t GetStartupRoomId() = 0;
    // True when the run state exists and names the start-up room.
    virtual bool IsCurrentRoom() = 0;
    // The room's start-up options; none while the engine has no record.
    virtual std::optional<QConfStartupOptions> GetStartupOptions() = 0;

   protected:
    virtual ~Context() = default;
  };

  // `context` must outlive the records.
  explicit ConfVoteGroupRecords(Context* context);
  ConfVoteGroupRecords(const ConfVoteGroupRecords&) = delete;
  ConfVoteGroupRecords& operator=(const ConfVoteGroupRecords&) = delete;
  ~ConfVoteGroupRecords();

  // Votes.
  const std::vector<QConfVote>& votes() const { return votes_; }
  // The first listed vote with the id (sharing its record).
  std::optional<QConfVote> FindVote(uint64_t vote_id) const;
  // A listed vote of the same id takes the given content and keeps its
  // place; otherwise the vote is appended, sharing the given record.
  void AddOrUpdateVote(const QConfVote& vote);
  // Removes the first vote with the id.
  void RemoveVote(uint64_t vote_id);
  // A vote that arrived beyond the limits of conf_vote_limits.h is listed
  // as its refused stub: the list shows it as refused, no page opens it
  // and it awaits no answer. The mark is kept by id, whether the vote is
  // listed or not, until it is taken back.
  void SetRefused(uint64_t vote_id, bool refused);
  bool IsRefused(uint64_t vote_id) const;
  // State 1 (voting) and the start time; the changed vote.
  std::optional<QConfVote> StartVote(uint64_t vote_id, base::Time time);
  // State 2 (ended) and the end time; the changed vote.
  std::optional<QConfVote> StopVote(uint64_t vote_id, base::Time time);
  // State 3 (results published).
  void PublishVote(uint64_t vote_id);
  // Appends one answer: the account, its attendee name (else the account),
  // the time and the chosen option indices in their order.
  void AddVoteAnswer(uint64_t vote_id,
                     const std::string& account,
                     const std::vector<int32_t>& choices,
                     base::Time time);
  // The listed vote of the record's id takes the record's ballots in place
  // of its own (the server's list holds every attendee's choices).
  void TakeVoteBallots(const ConfVote& record);
  // True when the vote is listed and holds an answer of the own account.
  bool HasVoted(uint64_t vote_id) const;
  // Votes in state 1 without an answer of the own account.
  int32_t CountVotesAwaitingOwnAnswer() const;
  // The entry's vote list: replaces the list, which stays empty when the
  // room's start-up options are missing or disable votes.
  void InitVotes(const std::vector<QConfVote>& votes);

  // The running group discussion.
  // Drops the current group, then keeps the given one when its creater is
  // not empty.
  void SetCurrentGroup(const QConfGroup& group);
  std::optional<QConfGroup> GetCurrentGroup() const { return current_group_; }
  bool HasCurrentGroup() const;
  // False without a current group. Otherwise true, and `*may_return` is
  // true exactly when (`ignore_allow_return` is false or the group allows
  // returning) and the group does not assign automatically.
  bool GetCurrentGroupState(bool ignore_allow_return, bool* may_return) const;
  // True for the own role 4, else whether the current group allows
  // returning (false without one).
  bool IsGroupDiscussionActive() const;
  // The first grouping (other than the start-up room's) that lists the own
  // account; 0 without one or without a current group.
  uint32_t GetOwnGroupId() const;
  bool IsInDiscussionGroup() const;
  // True while the client sits in the start-up room although a running
  // discussion puts the own account into a group of its own.
  bool IsAwayFromOwnGroup() const;
  // The name of that grouping of the current group; empty when none.
  std::string GetGroupingName(uint32_t grouping_id) const;

  // The allocation being prepared.
  void SetGroupList(const QConfGroup& group);
  // Forgets it: no plan is stored.
  void ClearGroupList() { group_list_.reset(); }
  // With `renumber` the list is first rebuilt: the start-up room's grouping
  // is dropped and the others get (start-up room) | (k << 24), k = 1, 2, ...
  // in their order; the creater is cleared.
  std::optional<QConfGroup> GetGroupList(bool renumber);
  // The number of the next discussion group that the plan adds, which its
  // default name shows: 1 at creation; it only rises (and stays at its
  // largest value), except where the group discussion dialog sets it
  // from a received record.
  uint16_t group_counter() const { return group_counter_; }
  void set_group_counter(uint16_t counter) { group_counter_ = counter; }
  void RaiseGroupCounter() {
    if (group_counter_ < UINT16_MAX)
      ++group_counter_;
  }

 private:
  QConfVote* FindStoredVote(uint64_t vote_id);
  // Makes the listed vote private and changes it; the changed vote, or none
  // when the id is not listed.
  std::optional<QConfVote> ChangeVote(
      uint64_t vote_id,
      const std::function<void(ConfVote*)>& change);
  bool HasOwnAnswer(const QConfVote& vote) const;

  Context* const context_;
  std::vector<QConfVote> votes_;
  std::set<uint64_t> refused_votes_;
  std::optional<QConfGroup> current_group_;
  std::optional<QConfGroup> group_list_;
  uint16_t group_counter_ = 1;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_VOTE_GROUP_RECORDS_H_
