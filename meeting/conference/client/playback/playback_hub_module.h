// The engine hub's playback slot: the process's shared play state and the
// playback module over it. The state is made before the module and goes
// after it; when another engine of the process already made one, the slot
// uses that one and leaves it be.
#ifndef MEETING_CONFERENCE_CLIENT_PLAYBACK_PLAYBACK_HUB_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_PLAYBACK_PLAYBACK_HUB_MODULE_H_

#include <memory>

#include "meeting/conference/client/playback/conf_playback_module.h"
#include "meeting/conference/common/engine/hub_module.h"

namespace play {
class PlayShared;
}  // namespace play

namespace conf {

class PlaybackHubModule : public HubModule {
 public:
  explicit PlaybackHubModule(SharedData* hub);
  PlaybackHubModule(const PlaybackHubModule&) = delete;
  PlaybackHubModule& operator=(const PlaybackHubModule&) = delete;
  // The module first, then the shared play state it made.
  ~PlaybackHubModule() override;

  PlaybackModule* playback() { return module_.get(); }

  // HubModule:
  Playback* playback_interface() override { return module_.get(); }

 private:
  std::unique_ptr<play::PlayShared> shared_;
  std::unique_ptr<PlaybackModule> module_;
};

HubModuleFactory PlaybackHubModuleFactory();

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_PLAYBACK_PLAYBACK_HUB_MODULE_H_
