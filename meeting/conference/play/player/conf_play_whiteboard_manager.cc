/*
 * Replays recorded whiteboard sessions by pulling: a session's begin asks for its first object,
 * and each object handed in asks for the next, so playback moves only as long as that chain is
 * kept. The existence of the player is the switch for this; begins and data are refused or dropped
 * until a controller has been set. Sessions share one board.
 */
#include "meeting/conference/play/player/conf_play_whiteboard_manager.h"

#include "meeting/whiteboard/client/wb_player.h"

namespace play {

PlayWhiteboardManager::PlayWhiteboardManager() = default;

PlayWhiteboardManager::~PlayWhiteboardManager() = default;

bool PlayWhiteboardManager::SetPlayController(IPlayController* controller) {
  // To change controllers, ResetPlayController must come first.
  if (!player_) {
    player_ = std::make_unique<wb::WBPlayerImpl>();
    ITrackManager::SetPlayController(controller);
  }
  return true;
}

void PlayWhiteboardManager::ResetPlayController() {
  if (!player_)
    return;
  player_.reset();
  ITrackManager::ResetPlayController();
}

int PlayWhiteboardManager::AddTrack(ITrackObserver* observer) {
  // An observer added twice is told once, and one RemoveTrack undoes both adds.
  if (observer && !observers_.HasObserver(observer))
    observers_.AddObserver(observer);
  return 0;
}

int PlayWhiteboardManager::RemoveTrack(ITrackObserver* observer) {
  observers_.RemoveObserver(observer);
  return 0;
}

int PlayWhiteboardManager::OnSessionBegin(uint32_t session_id,
                                          int32_t kind,
                                          int32_t sub_flag,
                                          const std::string& first_name,
                                          const std::string& second_name) {
  if (!player_)
    return -1;
  // Clears before the observers hear of the session, so none finds the previous board at
  // OnTrackBegin.
  player_->Reset();
  for (ITrackObserver& observer : observers_)
    observer.OnTrackBegin(session_id, kind, sub_flag, first_name, second_name);
  NeedMoreData(session_id, kind);
  return 0;
}

void PlayWhiteboardManager::OnSessionEnd(uint32_t session_id,
                                         int32_t kind,
                                         int32_t sub_flag) {
  // Leaves the board as it stands; the next begin or reset clears it.
  for (ITrackObserver& observer : observers_)
    observer.OnTrackEnd(session_id, kind, sub_flag);
}

void PlayWhiteboardManager::ResetSession(int32_t /*session_id*/) {
  if (player_)
    player_->Reset();
}

void PlayWhiteboardManager::OnSessionData(uint32_t session_id,
                                          int32_t kind,
                                          int32_t /*sub_flag*/,
                                          const uint8_t* data,
                                          uint32_t length,
                                          uint8_t /*key*/) {
  if (!player_)
    return;
  if (data && length != 0)
    player_->PlayData(data, length);
  // Asked even when the object was empty (length 0) and not played, or the session would stop
  // there.
  NeedMoreData(session_id, kind);
}

wb::IWBClientEngine* PlayWhiteboardManager::GetWhiteboard() {
  return player_ ? player_->GetEngine() : nullptr;
}

}  // namespace play
