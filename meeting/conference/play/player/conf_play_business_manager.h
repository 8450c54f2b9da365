// play::PlayBusinessManager: the player's own manager of recorded business
// sessions: subflag 1 holds the room's text messages, any other subflag the
// host's synchronised layout states. Each object is read back and handed to
// the business observers; one that does not read is dropped, and every
// object asks for the next one.
//
// Threads: everything on the play controller's dispatch thread (the
// controller posts business data there); the observers are called there.
// No lock.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_BUSINESS_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_BUSINESS_MANAGER_H_

#include <cstdint>
#include <string>

#include "base/observer_list.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace play {

// The subflag of the text-message session.
inline constexpr int32_t kBusinessTextSubflag = 1;

class PlayBusinessManager : public IBusinessTrackManager {
 public:
  PlayBusinessManager();
  PlayBusinessManager(const PlayBusinessManager&) = delete;
  PlayBusinessManager& operator=(const PlayBusinessManager&) = delete;
  ~PlayBusinessManager() override;

  // ITrackManager:
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  void ResetSession(int32_t session_id) override;
  void Reset() override;
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // IBusinessTrack: an observer already there is not added again.
  int AddBusinessObserver(IBusinessObserver* observer) override;
  int RemoveBusinessObserver(IBusinessObserver* observer) override;

 private:
  base::ObserverList<ITrackObserver> track_observers_;
  base::ObserverList<IBusinessObserver> business_observers_;
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_BUSINESS_MANAGER_H_
