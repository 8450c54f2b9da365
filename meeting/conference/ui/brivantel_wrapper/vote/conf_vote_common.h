// What the vote windows share beyond the records: the session they show by
// default, the toast time and the columns of the list and of the voting page's
// option table. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_

#include <cstdint>

namespace conf {

class VoteSession;

// The data center's vote session, which the windows made without one of
// their own show; null while the engine does not exist.
VoteSession* DataCenterVoteSession();

inline constexpr int kVoteToastMs = 3000;

// The vote list's topic and state columns.
inline constexpr int kVoteListTopicColumn = 1;
inline constexpr int kVoteListStateColumn = 2;

// The voting page's option table.
inline constexpr int kOptionButtonColumn = 0;
inline constexpr int kOptionTextColumn = 1;
inline constexpr int kOptionBarColumn = 2;

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_
