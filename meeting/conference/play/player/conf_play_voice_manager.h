// play::PlayVoiceManager: the player's own manager of recorded voice
// sessions. Each session becomes a playback input device of the media
// engine, subscribed to one audio receiver that mixes and plays them all;
// the recorded frames are pushed into the device as the play controller
// releases them. The voice face mutes all sessions, one by id or one by its
// sender's first name, sets and reads the device module's volume and runs
// the level monitor.
//
// Threads: the voice engine and its receiver live on the thread that
// attaches the controller, and begins, ends and resets come from the play
// controller's dispatch thread (the track observers are touched only
// there); the media engine requires the two to be one thread. Data comes
// from that thread or from the thread that hands objects to the
// controller, the face from the user interface. The lock guards the
// engine, the tables, the records and the mute flags; frames are pushed
// under it, so a session cannot end during a push.
#ifndef MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_VOICE_MANAGER_H_
#define MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_VOICE_MANAGER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/lock.h"
#include "base/observer_list.h"
#include "meeting/conference/play/play_track_interfaces.h"

namespace vv {
class AudioReceiverInterface;
class VoiceEngineInterface;
}  // namespace vv

namespace play {

class PlayVoiceManager : public IVoiceTrackManager {
 public:
  PlayVoiceManager();
  PlayVoiceManager(const PlayVoiceManager&) = delete;
  PlayVoiceManager& operator=(const PlayVoiceManager&) = delete;
  ~PlayVoiceManager() override;

  // ITrackManager:
  // Makes the voice engine and its receiver through the shared play state
  // at the first call; false when none is made. Later calls keep the first
  // controller.
  bool SetPlayController(IPlayController* controller) override;
  // Drops every session (no observer is told), the receiver and the engine.
  void ResetPlayController() override;
  int AddTrack(ITrackObserver* observer) override;
  int RemoveTrack(ITrackObserver* observer) override;
  // Asks for data first; -2000 without an engine, for an open id or for a
  // first name an open session has.
  int OnSessionBegin(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const std::string& first_name,
                     const std::string& second_name) override;
  void OnSessionEnd(uint32_t session_id,
                    int32_t kind,
                    int32_t sub_flag) override;
  // A seek leaves voice sessions as they are.
  void ResetSession(int32_t /*session_id*/) override {}
  // Ends every session, telling the observers (kind 1, sub-flag -1: the
  // begin's is not kept); engine and receiver stay.
  void Reset() override;
  // A big-endian word of total << 16 | audio type (0 to 15), then a frame
  // count byte and per frame a big-endian 16-bit length and its bytes.
  void OnSessionData(uint32_t session_id,
                     int32_t kind,
                     int32_t sub_flag,
                     const uint8_t* data,
                     uint32_t length,
                     uint8_t key) override;

  // IVoiceTrack: 0, or -2000 without an engine or for an unknown session.
  int StartAudioMonitor(vv::AudioMonitorInterface::Client* client,
                        const base::TimeDelta& interval) override;
  int StopAudioMonitor() override;
  int SetVolume(double volume) override;
  int GetVolume(double* volume) override;
  int SetSessionFlag(uint32_t session_id, bool mute) override;
  int SetNamedSessionFlag(const std::string& first_name, bool mute) override;
  int SetAllSessionsFlag(bool mute) override;
  int GetSessionFlag(uint32_t session_id, bool* mute) override;
  int GetNamedSessionFlag(const std::string& first_name, bool* mute) override;
  int GetAllSessionsFlag(bool* mute) override;
  // Accepted and not used: every session plays.
  void SetPlayFilter(const std::vector<std::string>& names) override;

 private:
  struct Session;

  // Under the lock.
  void DestroyAllSessions();

  base::ObserverList<ITrackObserver> observers_;
  base::Lock lock_;
  std::unique_ptr<vv::VoiceEngineInterface> engine_;                 // lock_
  std::unique_ptr<vv::AudioReceiverInterface> receiver_;             // lock_
  bool mute_all_ = false;                                            // lock_
  std::unordered_map<uint32_t, std::unique_ptr<Session>> sessions_;  // lock_
  // The same records by first name, not owning.
  std::unordered_map<std::string, Session*> names_;  // lock_
};

}  // namespace play

#endif  // MEETING_CONFERENCE_PLAY_PLAYER_CONF_PLAY_VOICE_MANAGER_H_
