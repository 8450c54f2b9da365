/*
 * Assembles the shared play state from its parts and hands ownership to the caller.
 */
#include "meeting/conference/play/player/conf_play_shared_factory.h"

#include <utility>

#include "meeting/conference/play/player/conf_play_center_manager.h"
#include "meeting/conference/play/player/conf_play_track_manager_factory.h"
#include "meeting/conference/play/repair/conf_play_repair_center_manager.h"

namespace play {

std::unique_ptr<PlayShared> CreatePlayShared(const PlaySharedOptions& options) {
  PlayShared::Parts parts;
  parts.play_center =
      std::make_unique<PlayCenterManager>(options.clock, options.temp_dir);
  parts.repair_center = std::make_unique<RepairCenterManager>();
  // Captures nothing, so it can be called after `options` is gone. Each call makes a new factory,
  // converted to the interface pointer.
  parts.make_player_factory = [] {
    return std::unique_ptr<ITrackManagerFactory>(
        std::make_unique<TrackManagerFactory>());
  };
  return std::make_unique<PlayShared>(std::move(parts));
}

}  // namespace play
