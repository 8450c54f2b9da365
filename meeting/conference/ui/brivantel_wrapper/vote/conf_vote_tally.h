// How the vote windows write a vote's times and texts, beside the count of
// its ballots (session/vote_tally.h), which they read through the vote
// session. Pure functions; any thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_TALLY_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_TALLY_H_

#include <cstdint>
#include <string>

#include <QString>

#include "meeting/conference/ui/brivantel_wrapper/session/vote_tally.h"

namespace conf {

// A ballot time (microseconds since 1601-01-01 UTC) as local time,
// "YYYY-MM-DD hh:mm:ss"; all six numbers 0 for a time before 1601 (the
// unsigned value read as signed) or one the system cannot convert.
QString VoteTimeText(uint64_t vote_time);

// A text of a peer's record as the windows show it: invalid UTF-8 becomes
// the replacement character.
inline QString VoteText(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()));
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_TALLY_H_
