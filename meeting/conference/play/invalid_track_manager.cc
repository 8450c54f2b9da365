#include "meeting/conference/play/invalid_track_manager.h"

namespace play {
namespace internal {

// static
InvaildTrackManager* InvaildTrackManager::Get() {
  static InvaildTrackManager instance;
  return &instance;
}

int InvaildTrackManager::OnSessionBegin(uint32_t session_id,
                                        int32_t kind,
                                        int32_t /*sub_flag*/,
                                        const std::string& /*first_name*/,
                                        const std::string& /*second_name*/) {
  if (IPlayController* controller = play_controller())
    controller->NeedMoreData(static_cast<int32_t>(session_id), kind, 0);
  return 0;
}

void InvaildTrackManager::OnSessionData(uint32_t session_id,
                                        int32_t /*kind*/,
                                        int32_t /*sub_flag*/,
                                        const uint8_t* /*data*/,
                                        uint32_t /*length*/,
                                        uint8_t /*key*/) {
  if (IPlayController* controller = play_controller())
    controller->NeedMoreData(static_cast<int32_t>(session_id), 0, 0);
}

}  // namespace internal
}  // namespace play
