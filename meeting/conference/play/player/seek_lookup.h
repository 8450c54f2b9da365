// Finds the time-index entry a seek lands on: the walk starts at the entry
// of the target's whole second (the index holds about one entry a second)
// and goes down or up; a walk that went down ends on the first entry at or
// after the target, one that went up on the last entry at or before it, and
// the target becomes that entry's time. Beyond either end of the index the
// end entry is used and the target does not change.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_SEEK_LOOKUP_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_SEEK_LOOKUP_H_

#include <cstddef>
#include <cstdint>

#include "meeting/conference/record/record_format.h"

namespace play {

struct SeekEntry {
  // The entry's index; -1 for an empty index.
  int64_t index = -1;
  int64_t entry_offset = 0;
  // The key object to rebuild pictures from: the entry's key offset when it
  // is set and differs, else the entry's own offset.
  int64_t key_offset = 0;
};

// `target` is relative to `start_time` (microseconds) and is moved onto the
// entry's time as described above. Visits at most `count` + 1 entries.
SeekEntry SeekLookup(const rec::RecordIndexObj* index,
                     size_t count,
                     int64_t start_time,
                     int64_t* target);

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_SEEK_LOOKUP_H_
