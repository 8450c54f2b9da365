// The voice face of a track manager: the player's voice controls and the
// accounts whose recorded sessions are played.
#ifndef MEETING_CONFERENCE_CLIENT_VOICE_VOICE_PLAYBACK_INTERFACES_H_
#define MEETING_CONFERENCE_CLIENT_VOICE_VOICE_PLAYBACK_INTERFACES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meeting/conference/client/common/track_manager_interfaces.h"

namespace play {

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
