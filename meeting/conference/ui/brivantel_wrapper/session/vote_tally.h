// What a vote's record says once its ballots are counted: the voters, the
// votes, each option's count, the own choices and who may see what. The
// vote session answers the windows' questions about a vote's results and
// rights through it, so the voting page, the voter pop-up and the result
// workbook agree on every number. Pure functions of the record and the own
// account; any thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_TALLY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_TALLY_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/common/pb/conf_vote.pb.h"

namespace conf {

inline constexpr uint32_t kVoteNotStarted = 0;
inline constexpr uint32_t kVoteRunning = 1;
inline constexpr uint32_t kVoteEnded = 2;
inline constexpr uint32_t kVotePublished = 3;

struct ConfVoteTally {
  bool creator = false;
  int64_t voters = 0;
  int64_t votes = 0;
  // Entry k - 1 counts the ballots' choices of option k (options count
  // from 1); choices outside 1 to the number of options count nowhere.
  std::vector<int64_t> counts;
  std::vector<uint32_t> own_choices;
  bool own_ballot = false;
  bool results_visible = false;
  bool voters_visible = false;
  bool can_vote = false;
};

ConfVoteTally TallyVote(const ConfVote& vote, const std::string& own_account);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_SESSION_VOTE_TALLY_H_
