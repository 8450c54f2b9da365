#include "meeting/conference/ui/brivantel_wrapper/vote/conf_vote_tally.h"

#include <time.h>

#include <limits>

namespace conf {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDeltaSeconds = 11644473600;

}  // namespace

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

QString VoteTimeText(uint64_t vote_time) {
  int fields[6] = {0, 0, 0, 0, 0, 0};
  const int64_t micros = static_cast<int64_t>(vote_time);
  if (micros >= 0) {
    const int64_t seconds = micros / 1000000 - kEpochDeltaSeconds;
    struct tm local = {};
    const time_t t = static_cast<time_t>(seconds);
    if (localtime_r(&t, &local)) {
      fields[0] = local.tm_year + 1900;
      fields[1] = local.tm_mon + 1;
      fields[2] = local.tm_mday;
      fields[3] = local.tm_hour;
      fields[4] = local.tm_min;
      fields[5] = local.tm_sec;
    }
  }
  return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d", fields[0],
                           fields[1], fields[2], fields[3], fields[4],
                           fields[5]);
}

}  // namespace conf
