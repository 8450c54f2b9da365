// Makes the process's shared play state with all its parts: the play
// centre manager, the repair centre manager and the player's own track
// manager factory. The caller keeps it from before the first engine until
// after the last.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_SHARED_FACTORY_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_SHARED_FACTORY_H_

#include <memory>

#include "base/file_path.h"
#include "meeting/conference/play/conf_play_shared.h"

namespace base {
class TickClock;
}

namespace play {

struct PlaySharedOptions {
  // Drives the play clock; null: the program's. Outlives the state.
  const base::TickClock* clock = nullptr;
  // Where working copies go; empty: the system's temporary folder.
  base::FilePath temp_dir;
};

std::unique_ptr<PlayShared> CreatePlayShared(
    const PlaySharedOptions& options = PlaySharedOptions());

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_SHARED_FACTORY_H_
