/*
 * Ties the playback module to the shared play state it runs on, and offers the factory that makes
 * this slot for a hub.
 */
#include "meeting/conference/client/playback/playback_hub_module.h"

#include "base/bind.h"
#include "meeting/conference/play/conf_play_shared.h"
#include "meeting/conference/play/player/conf_play_shared_factory.h"

namespace conf {

PlaybackHubModule::PlaybackHubModule(SharedData* hub) {
  // shared_ stays null when an instance exists, so the destructor frees only its own.
  if (!play::PlayShared::GetInstance())
    shared_ = play::CreatePlayShared();
  module_ = std::make_unique<PlaybackModule>(hub);
}

PlaybackHubModule::~PlaybackHubModule() {
  module_.reset();
  shared_.reset();
}

HubModuleFactory PlaybackHubModuleFactory() {
  return base::BindRepeating([](SharedData* hub) -> std::unique_ptr<HubModule> {
    return std::make_unique<PlaybackHubModule>(hub);
  });
}

}  // namespace conf
