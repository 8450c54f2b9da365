// What the vote windows share beyond the records: the toast time, the code
// a request gets without an engine, and the columns of the list and of the
// voting page's option table. UI thread only.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_

#include <cstdint>

namespace conf {

inline constexpr int kVoteToastMs = 3000;
// The request could not be sent: there is no engine.
inline constexpr int32_t kVoteNoEngine = -2000;

// The vote list's topic and state columns.
inline constexpr int kVoteListTopicColumn = 1;
inline constexpr int kVoteListStateColumn = 2;

// The voting page's option table.
inline constexpr int kOptionButtonColumn = 0;
inline constexpr int kOptionTextColumn = 1;
inline constexpr int kOptionBarColumn = 2;

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_VOTE_CONF_VOTE_COMMON_H_
