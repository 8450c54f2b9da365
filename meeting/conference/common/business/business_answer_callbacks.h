// The engine wrapper's callbacks that the answers and pushes of the floor,
// rights and roles, the room, the attendees' video devices, remote desktop
// control, layout sync, text messages, relay and remote monitoring call,
// by their entry in the wrapper's table. Empty ones are skipped; records
// are lent for the duration of the call.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_CALLBACKS_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_CALLBACKS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// An answer about a flag word: result, the attendee's account, old and new
// flag word (new = old when nothing changed), the request's bool.
using FlagAnswerCallback =
    std::function<void(int32_t, const std::string&, uint32_t, uint32_t, bool)>;
// A push about a flag word: account, old and new flag word, the bool.
using FlagPushCallback =
    std::function<void(const std::string&, uint32_t, uint32_t, bool)>;
// An answer that changed the own flag word (screen share, media play,
// playback): result, old and new flag word.
using ResultFlagsCallback = std::function<void(int32_t, uint32_t, uint32_t)>;
// The push of such a change: the acting account, old and new flag word.
using AccountFlagsCallback =
    std::function<void(const std::string&, uint32_t, uint32_t)>;
using ResultCallback = std::function<void(int32_t)>;
using AccountCallback = std::function<void(const std::string&)>;
// Result and an account.
using ResultAccountCallback = std::function<void(int32_t, const std::string&)>;
// Two accounts (controller and sharer, requester and sharer).
using AccountPairCallback =
    std::function<void(const std::string&, const std::string&)>;
// Account, device id, and the device's new bool.
using DeviceFlagCallback =
    std::function<void(const std::string&, uint32_t, bool)>;
using DeviceTextCallback =
    std::function<void(const std::string&, uint32_t, const std::string&)>;
// Muting: result or operator, account, microphone (else loudspeaker),
// mute, old and new flag word.
using MuteAnswerCallback = std::function<
    void(int32_t, const std::string&, bool, bool, uint32_t, uint32_t)>;
using MutePushCallback = std::function<void(const std::string&,
                                            const std::string&,
                                            bool,
                                            bool,
                                            uint32_t,
                                            uint32_t)>;

struct BusinessAnswerCallbacks {
  BusinessAnswerCallbacks();
  BusinessAnswerCallbacks(const BusinessAnswerCallbacks&);
  BusinessAnswerCallbacks& operator=(const BusinessAnswerCallbacks&);
  ~BusinessAnswerCallbacks();

  // 5 / 6: the conference launcher taken or given up (result or account,
  // on).
  std::function<void(int32_t, bool)> on_conference_launcher_answer;
  std::function<void(const std::string&, bool)> on_conference_launcher;
  // 7: a room notice (two texts, a flag, a value).
  std::function<void(const std::string&, const std::string&, bool, int32_t)>
      on_room_notice;
  // 11: answer 775 to 774, a waiting attendee admitted or turned away
  // (conference id, value); 12: the room was deleted.
  std::function<void(uint32_t, int32_t)> on_command774_answer;
  std::function<void(uint32_t)> on_conference_deleted;
  // 22 / 23 / 24: the keynote speaker role.
  FlagAnswerCallback on_apply_keynote_speaker;
  FlagAnswerCallback on_keynote_speaker_authority;
  FlagPushCallback on_keynote_speaker_changed;
  // 25 / 26 / 27: speech applied for, granted or revoked; a new speech
  // state (also after a keynote change).
  FlagAnswerCallback on_apply_speak;
  FlagAnswerCallback on_control_speak;
  FlagPushCallback on_speak_changed;
  // 28 / 29 / 30: the data-operation right.
  FlagAnswerCallback on_apply_data_operation;
  FlagAnswerCallback on_authorize_data_operation;
  FlagPushCallback on_data_operation_changed;
  // 31 / 32 / 33: the sync right.
  FlagAnswerCallback on_apply_sync_right;
  FlagAnswerCallback on_authorize_sync_right;
  FlagPushCallback on_sync_right_changed;
  // 34: the own layout was taken; 35: the syncer's layout arrived.
  ResultCallback on_send_layout;
  std::function<void(const std::string&, const ConfSyncState_Data&)>
      on_sync_layout;
  // 36 / 37: the administrator status and the temporary administrator.
  FlagAnswerCallback on_administrator_status;
  FlagAnswerCallback on_temp_administrator;
  // 38: applied for temporary administrator (result, own account).
  ResultAccountCallback on_apply_temp_administrator;
  // 39: an attendee's role changed (bool: the role byte was not 0).
  FlagPushCallback on_temp_administrator_changed;
  // 40 / 41: opening or closing another attendee's video (result,
  // account, device, cookie).
  std::function<void(int32_t, const std::string&, uint32_t, uint64_t)>
      on_open_video;
  std::function<void(int32_t, const std::string&, uint32_t, uint64_t)>
      on_close_video;
  // 42 / 43: an own video device is watched or no longer watched.
  std::function<void(const std::string&, uint32_t)> on_video_opened;
  std::function<void(const std::string&, uint32_t)> on_video_closed;
  // 44: a video viewer request (two texts, value, flag).
  std::function<void(const std::string&, const std::string&, uint32_t, bool)>
      on_video_shower_request;
  // 45: answer 777 (result, text, value, list).
  std::function<void(int32_t,
                     const std::string&,
                     uint32_t,
                     const std::vector<std::string>&)>
      on_command776_answer;
  // 46: the video viewers (result, text, list).
  std::function<
      void(int32_t, const std::string&, const std::vector<QConfVideoShower>&)>
      on_video_shower_list;
  // 47: the main video device (account, old id, new id).
  std::function<void(const std::string&, uint32_t, uint32_t)>
      on_main_video_changed;
  // 48: the attendee shares its video (true) or not.
  std::function<void(const std::string&, bool)> on_video_share_changed;
  // 49: remote preview prohibited.
  DeviceFlagCallback on_remote_preview_permission;
  // 50: the device list (account, before, after, old and new main id).
  std::function<void(const std::string&,
                     const std::vector<QVideoDeviceState>&,
                     const std::vector<QVideoDeviceState>&,
                     uint32_t,
                     uint32_t)>
      on_video_device_list;
  // 51 / 52: a device's show text and name.
  DeviceTextCallback on_video_show_name;
  DeviceTextCallback on_video_device_name;
  // 53: a device's level.
  std::function<void(const std::string&, uint32_t, int32_t)>
      on_video_device_level;
  // 54: a device's rotation and its two orientation flags.
  std::function<void(const std::string&, uint32_t, int32_t, bool, bool)>
      on_video_device_state;
  // 55: a device is previewing.
  DeviceFlagCallback on_video_device_preview;
  // 56 / 57: a room operation (result or operator, target, operation).
  std::function<void(int32_t, const std::string&, int32_t)>
      on_room_operation_answer;
  std::function<void(const std::string&, const std::string&, int32_t)>
      on_room_operation;
  // 58: a nickname (account, old, new).
  std::function<
      void(const std::string&, const std::string&, const std::string&)>
      on_nickname_changed;
  // 59 / 60: text messages (sender, [receiver,] message).
  std::function<
      void(const std::string&, const std::string&, const ConfTextMessage&)>
      on_private_text;
  std::function<void(const std::string&, const ConfTextMessage&)>
      on_text_to_all;
  // 61 / 62: relay payloads; the bytes are lent, not copied.
  std::function<
      void(const std::string&, const std::string&, const uint8_t*, size_t)>
      on_relay_to_one;
  std::function<void(const std::string&, const uint8_t*, size_t)>
      on_relay_to_all;
  // 63: another attendee's remote monitor report.
  std::function<void(const std::string&, const ConfRemoteMonitor&)>
      on_remote_monitor;
  // 64 / 65: a room attribute (result or operator, kind, value).
  std::function<void(int32_t, int32_t, int32_t)> on_set_room_attribute_answer;
  std::function<void(const std::string&, int32_t, int32_t)>
      on_set_room_attribute;
  // 66 / 67 and 68 / 69: run-state answers and pushes of 816 and 649.
  ResultCallback on_command816_answer;
  AccountCallback on_command816;
  ResultCallback on_command649_answer;
  AccountCallback on_command649;
  // 70 / 72: the own screen share started / stopped; 71 / 73 another's.
  ResultFlagsCallback on_screen_share_started_answer;
  AccountFlagsCallback on_screen_share_started;
  ResultFlagsCallback on_screen_share_stopped_answer;
  AccountFlagsCallback on_screen_share_stopped;
  // 74: asked an account for control (result, account).
  ResultAccountCallback on_apply_remote_control;
  // 75: somebody asks for control of the own desktop (requester, sharer).
  AccountPairCallback on_remote_control_request;
  // 76: stopped controlling (result, sharer).
  ResultAccountCallback on_stop_remote_control_answer;
  // 77: control ended by the controller (controller, sharer).
  AccountPairCallback on_remote_control_stopped;
  // 78: the own answer to a request (result, requester, allow).
  std::function<void(int32_t, const std::string&, bool)>
      on_reply_remote_control_answer;
  // 79: a sharer answered (requester, sharer, allow).
  std::function<void(const std::string&, const std::string&, bool)>
      on_remote_control_replied;
  // 80: the own desktop was taken back (result, controller).
  ResultAccountCallback on_take_back_control_answer;
  // 81: a sharer took its desktop back (controller, sharer).
  AccountPairCallback on_control_taken_back;
  // 82: the own desktop was handed over (result, controller).
  ResultAccountCallback on_authorize_remote_control_answer;
  // 83: a sharer handed its desktop over (controller, sharer).
  AccountPairCallback on_remote_control_authorized;
  // 89 / 90: screen sharing granted or revoked (result or operator,
  // account, grant).
  std::function<void(int32_t, const std::string&, bool)>
      on_authorize_screen_share_answer;
  std::function<void(const std::string&, const std::string&, bool)>
      on_screen_share_authorized;
  // 110 / 111: the subtitles (result or account, text).
  std::function<void(int32_t, const std::string&)> on_set_subtitles_answer;
  std::function<void(const std::string&, const std::string&)> on_subtitles;
  // 112 / 113: a microphone or loudspeaker muted.
  MuteAnswerCallback on_mute_answer;
  MutePushCallback on_mute;
  // 143: answer 809 (value, the rest of the body, lent).
  std::function<void(uint32_t, const uint8_t*, size_t)> on_command808_answer;
  // 144: the waiting room (result, the waiting attendees in order).
  std::function<void(int32_t, const std::vector<ConfWaitEntryAttendee>&)>
      on_waiting_room_list;
  // 145: a text to those waiting to be admitted.
  AccountCallback on_waiting_room_text;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_ANSWER_CALLBACKS_H_
