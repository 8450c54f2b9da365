// What a vote may hold: the limits of the editing page, which every client
// also applies to a vote that arrives from the room. A peer's client can
// send anything the wire carries, and the server stores and sends a vote on
// as it is; a vote beyond these limits is kept only as a refused stub (its
// id, state, creator and cut topic), so that no window ever lays out its
// options. Pure functions; any thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOTE_LIMITS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOTE_LIMITS_H_

#include <string>

#include "meeting/conference/common/pb/conf_vote.pb.h"

namespace conf {

// Lengths count UTF-16 code units of the decoded text, as the editing
// page's fields do.
inline constexpr int kVoteTopicMaxChars = 50;
inline constexpr int kVoteDescriptionMaxChars = 200;
inline constexpr int kVoteOptionMaxChars = 40;
// The most options of one vote. The result workbook takes two columns an
// option and a worksheet has 16,384, so a vote within this limit always
// exports.
inline constexpr int kVoteMaxOptions = 1000;

// Empty when the vote is within the limits; otherwise why it is not, for
// the log ("1200 options, at most 1000").
std::string VoteLimitBreach(const ConfVote& vote);

// The stub kept in place of a refused vote: its id, state, creator, sort
// key and times, and its topic cut to the limit; no description, options
// or ballots.
ConfVote RefusedVoteStub(const ConfVote& vote);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_WRAPPER_CONF_VOTE_LIMITS_H_
