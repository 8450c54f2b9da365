// The playback engine's side of a track manager: the controller that hands
// out recorded data on request, the record objects it hands over, and the
// track-manager interfaces the client modules implement for recorded
// sessions.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_PLAYBACK_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_PLAYBACK_INTERFACES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace play {

// One recorded data object of a session, valid during the call.
struct RecordObject {
  int32_t session_id = 0;
  const uint8_t* data = nullptr;
  size_t length = 0;
  bool key = false;
};

class IPlayController {
 public:
  // Asks for the next record data of a session (session id, kind, 0, 0).
  virtual int32_t RequestData(int32_t session_id,
                              int32_t kind,
                              int32_t reserved1,
                              int32_t reserved2) = 0;

 protected:
  virtual ~IPlayController() = default;
};

class ITrackManager {
 public:
  virtual ~ITrackManager() = default;

  virtual bool SetPlayController(IPlayController* controller) = 0;
  virtual void ResetPlayController() = 0;
  virtual int32_t AddTrack(void* /*observer*/) { return 0; }
  virtual int32_t RemoveTrack(void* /*observer*/) { return 0; }
  virtual int32_t OnSessionBegin(int32_t session_id,
                                 int32_t kind,
                                 int32_t sub_flag,
                                 const std::string& first_name,
                                 const std::string& second_name) = 0;
  virtual void OnSessionEnd(int32_t session_id,
                            int32_t kind,
                            int32_t sub_flag) = 0;
  virtual void ResetType() {}
  virtual void Reset() = 0;
  virtual void OnSessionData(const RecordObject& object) = 0;
};

// The player's voice controls, then the accounts to play (empty: all).
class IVoiceTrack {
 public:
  virtual int32_t VoiceControl0(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl1() = 0;
  virtual int32_t VoiceControl2(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl3(int32_t) = 0;
  virtual int32_t VoiceControl4(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl5(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl6(int32_t) = 0;
  virtual int32_t VoiceControl7(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl8(int32_t, int32_t) = 0;
  virtual int32_t VoiceControl9(int32_t) = 0;
  virtual void SetPlayAccounts(const std::vector<std::string>& accounts) = 0;

 protected:
  virtual ~IVoiceTrack() = default;
};

class IVoiceTrackManager : public ITrackManager, public IVoiceTrack {};

}  // namespace play

#endif  // MEETING_CONFERENCE_CLIENT_VOICE_VOICE_PLAYBACK_INTERFACES_H_
