// play::PlayDesktopSharedManager: the player's own manager of recorded
// desktop shares. Every share's data goes to one screen-share frame
// decoder, which exists only while a viewer is attached; without a viewer
// the data is consumed and dropped, so playback keeps its pace.
//
// Threads: begins and ends on the play controller's dispatch thread (the
// track observers are touched only there), data on that thread or on the
// thread that hands objects to the controller, Attach and Detach from the
// user interface. The lock guards the viewer and the decoder; frames are
// handed to the decoder under it, so Detach never destroys a decoder in use.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_DESKTOP_SHARED_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_DESKTOP_SHARED_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>

#include "base/lock.h"
#include "base/observer_list.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace ss {
class DecodeInterface;
}  // namespace ss

namespace play {

class PlayDesktopSharedManager : public IDesktopSharedTrackManager {
 public:
  PlayDesktopSharedManager();
  PlayDesktopSharedManager(const PlayDesktopSharedManager&) = delete;
  PlayDesktopSharedManager& operator=(const PlayDesktopSharedManager&) = delete;
  ~PlayDesktopSharedManager() override;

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
  void ResetSession(int32_t /*session_id*/) override {}
  void Reset() override {}
  // Asks for more first. Without a viewer, under 4 bytes or with the word
  // 0xFFFFFFFF nothing else happens; word 0 is a frame in its stream form
  // (one that does not parse is dropped), any other word an encoded
  // picture.
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // IDesktopSharedTrack: one viewer at a time, each with a new decoder.
  bool Attach(int32_t value, ss::DecoderObserver* viewer) override;
  void Detach(int32_t value) override;

 private:
  base::ObserverList<ITrackObserver> observers_;
  base::Lock lock_;
  ss::DecoderObserver* viewer_ = nullptr;         // lock_
  std::unique_ptr<ss::DecodeInterface> decoder_;  // lock_
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_DESKTOP_SHARED_MANAGER_H_
