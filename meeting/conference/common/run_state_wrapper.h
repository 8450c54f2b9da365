// The room's run state behind its copy-on-write holder, with the room-switch
// queries the user interface reads and setters that detach first.
#ifndef MEETING_CONFERENCE_COMMON_RUN_STATE_WRAPPER_H_
#define MEETING_CONFERENCE_COMMON_RUN_STATE_WRAPPER_H_

#include <cstdint>
#include <string>

#include "meeting/conference/common/copy_on_write_pb_proxy.h"
#include "meeting/conference/common/pb/conf_run_state.pb.h"

namespace conf {

// Bits of ConfRunState::mode_flags.
enum RunStateMode : uint32_t {
  kRunStateFreeSpeech = 1u << 0,
  kRunStateLocked = 1u << 1,
  kRunStateTextDisabled = 1u << 2,
  kRunStateRecordDisabled = 1u << 3,
  kRunStateSpeechDisabled = 1u << 5,
  kRunStateAllMuted = 1u << 6,
  kRunStateScreenLocked = 1u << 7,
  kRunStateMediaPlay = 1u << 8,
  kRunStateMediaPlay2 = 1u << 9,
  kRunStateServerRecording = 1u << 11,
  kRunStateKeynoteMode = 1u << 14,
  kRunStateLiveDisabled = 1u << 15,
  kRunStateScreenSharing = 1u << 16,
  kRunStateForceSync = 1u << 17,
};

class QConfRunState : public base::CopyOnWritePBProxy<ConfRunState> {
 public:
  using CopyOnWritePBProxy<ConfRunState>::CopyOnWritePBProxy;

  bool HasMode(uint32_t mask) const { return (Get().mode_flags() & mask) != 0; }
  bool IsFreeSpeech() const { return HasMode(kRunStateFreeSpeech); }
  bool IsLocked() const { return HasMode(kRunStateLocked); }
  bool IsTextDisabled() const { return HasMode(kRunStateTextDisabled); }
  bool IsRecordDisabled() const { return HasMode(kRunStateRecordDisabled); }
  bool IsSpeechDisabled() const { return HasMode(kRunStateSpeechDisabled); }
  bool IsAllMuted() const { return HasMode(kRunStateAllMuted); }
  bool IsScreenLocked() const { return HasMode(kRunStateScreenLocked); }
  bool IsMediaPlaying() const { return HasMode(kRunStateMediaPlay); }
  bool IsMediaPlaying2() const { return HasMode(kRunStateMediaPlay2); }
  bool IsServerRecording() const { return HasMode(kRunStateServerRecording); }
  bool IsKeynoteMode() const { return HasMode(kRunStateKeynoteMode); }
  bool IsLiveDisabled() const { return HasMode(kRunStateLiveDisabled); }
  bool IsScreenSharing() const { return HasMode(kRunStateScreenSharing); }
  bool IsForceSync() const { return HasMode(kRunStateForceSync); }

  // Sets or clears the bits of |mask|, leaving the others.
  void SetMode(uint32_t mask, bool on) {
    ConfRunState* state = Mutable();
    state->set_mode_flags(on ? (state->mode_flags() | mask)
                             : (state->mode_flags() & ~mask));
  }

#define CONF_RUN_STATE_SETTER(Name, field, Type) \
  void Set##Name(Type value) {                   \
    Mutable()->set_##field(value);               \
  }
  CONF_RUN_STATE_SETTER(Value1, value1, uint32_t)
  CONF_RUN_STATE_SETTER(ModeFlags, mode_flags, uint32_t)
  CONF_RUN_STATE_SETTER(AttendeeCount, attendee_count, uint32_t)
  CONF_RUN_STATE_SETTER(Value4, value4, uint32_t)
  CONF_RUN_STATE_SETTER(PreviewVideoPermission,
                        preview_video_permission,
                        uint32_t)
  CONF_RUN_STATE_SETTER(StartTime, start_time, uint64_t)
  CONF_RUN_STATE_SETTER(StopTime, stop_time, uint64_t)
  CONF_RUN_STATE_SETTER(ConfPassword, conf_password, const std::string&)
  CONF_RUN_STATE_SETTER(AdminPassword, admin_password, const std::string&)
  CONF_RUN_STATE_SETTER(DisableMicrophoneOper,
                        disable_microphone_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(MutedOper, muted_oper, const std::string&)
  CONF_RUN_STATE_SETTER(LockOper, lock_oper, const std::string&)
  CONF_RUN_STATE_SETTER(FreeOper, free_oper, const std::string&)
  CONF_RUN_STATE_SETTER(DisableTextOper, disable_text_oper, const std::string&)
  CONF_RUN_STATE_SETTER(DisableRecordOper,
                        disable_record_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(LockScreenOper, lock_screen_oper, const std::string&)
  CONF_RUN_STATE_SETTER(MediaplayOper, mediaplay_oper, const std::string&)
  CONF_RUN_STATE_SETTER(ServerRecordOper,
                        server_record_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(PreviewVideoPermissionOper,
                        preview_video_permission_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(KeynoteSpeakerModelOper,
                        keynote_speaker_model_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(SigninLauncher, signin_launcher, const std::string&)
  CONF_RUN_STATE_SETTER(DisableLiveOper, disable_live_oper, const std::string&)
  CONF_RUN_STATE_SETTER(ScreenShareOper, screen_share_oper, const std::string&)
  CONF_RUN_STATE_SETTER(Subtitles, subtitles, const std::string&)
  CONF_RUN_STATE_SETTER(FullscreenSubtitlesOper,
                        fullscreen_subtitles_oper,
                        const std::string&)
  CONF_RUN_STATE_SETTER(ConferenceLauncher,
                        conference_launcher,
                        const std::string&)
  CONF_RUN_STATE_SETTER(PlaybackOper, playback_oper, const std::string&)
  CONF_RUN_STATE_SETTER(ForcesyncOper, forcesync_oper, const std::string&)
#undef CONF_RUN_STATE_SETTER
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_RUN_STATE_WRAPPER_H_
