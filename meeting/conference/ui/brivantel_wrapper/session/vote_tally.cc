#include "meeting/conference/ui/brivantel_wrapper/session/vote_tally.h"

namespace conf {

ConfVoteTally TallyVote(const ConfVote& vote, const std::string& own_account) {
  ConfVoteTally tally;
  tally.creator = !own_account.empty() && vote.creator() == own_account;
  const size_t options = static_cast<size_t>(vote.option_list_size());
  tally.counts.assign(options, 0);
  tally.voters = vote.result_list_size();
  for (const ConfVote::Result& result : vote.result_list()) {
    tally.votes += result.choice_list_size();
    const bool own = !own_account.empty() && result.account() == own_account;
    tally.own_ballot = tally.own_ballot || own;
    for (uint32_t choice : result.choice_list()) {
      if (choice >= 1 && choice <= options)
        ++tally.counts[choice - 1];
      if (own)
        tally.own_choices.push_back(choice);
    }
  }
  tally.results_visible = vote.state() != kVoteRunning &&
                          (vote.state() == kVotePublished || tally.creator);
  tally.voters_visible =
      tally.results_visible && (tally.creator || vote.anonymous() != 1);
  // A ballot of the own account whose choices did not reach this client
  // still counts as voted: the server takes one ballot per attendee.
  tally.can_vote = vote.state() == kVoteRunning && !tally.own_ballot;
  return tally;
}

}  // namespace conf
