// play::PlayWhiteboardManager: the player's own manager of recorded
// whiteboard sessions. It owns a whiteboard player over the process's
// whiteboard engine and replays each recorded command into it, so the
// whiteboard views show the recorded board. The engine is cleared at each
// session begin and each seek, so it shows only what the commands since
// then have built.
//
// Threads: everything on the play controller's dispatch thread (the
// controller posts whiteboard data there), which is the engine's thread.
// No lock.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_WHITEBOARD_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_WHITEBOARD_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/observer_list.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace wb {
class WBPlayerImpl;
}  // namespace wb

namespace play {

class PlayWhiteboardManager : public IWhiteboardTrackManager {
 public:
  PlayWhiteboardManager();
  PlayWhiteboardManager(const PlayWhiteboardManager&) = delete;
  PlayWhiteboardManager& operator=(const PlayWhiteboardManager&) = delete;
  ~PlayWhiteboardManager() override;

  // ITrackManager: the first controller makes the player; true always, and
  // while a player exists the stored controller stays.
  bool SetPlayController(IPlayController* controller) override;
  // Destroys the player (which resets the engine) and forgets the
  // controller.
  void ResetPlayController() override;
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  // -1 without a player, and nothing is asked or told.
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  // Any id: clears the engine.
  void ResetSession(int32_t session_id) override;
  void Reset() override {}
  // Without a player nothing, not even an ask.
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // IWhiteboardTrack: the player's engine, null without a player.
  wb::IWBClientEngine* GetWhiteboard() override;

 private:
  base::ObserverList<ITrackObserver> observers_;
  std::unique_ptr<wb::WBPlayerImpl> player_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_WHITEBOARD_MANAGER_H_
