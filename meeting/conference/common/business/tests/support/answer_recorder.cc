#include "meeting/conference/common/business/tests/support/answer_recorder.h"

namespace conf {

namespace {

// Records `Event(entry, args...)` for a callback of any signature.
template <typename... Args>
std::function<void(Args...)> Recorder(std::vector<std::string>* calls,
                                      int entry) {
  return
      [calls, entry](Args... args) { calls->push_back(Event(entry, args...)); };
}

std::string BytesText(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::string Accounts(const std::vector<QConfVideoShower>& showers) {
  std::string out;
  for (const QConfVideoShower& shower : showers)
    out += (out.empty() ? "" : ",") + shower.Get().account();
  return out;
}

}  // namespace

void RecordAnswerCallbacks(BusinessAnswerCallbacks* c,
                           std::vector<std::string>* calls) {
  using S = const std::string&;
  using U = uint32_t;
  using I = int32_t;
  c->on_conference_launcher_answer = Recorder<I, bool>(calls, 5);
  c->on_conference_launcher = Recorder<S, bool>(calls, 6);
  c->on_room_notice = Recorder<S, S, bool, I>(calls, 7);
  c->on_command774_answer = Recorder<U, I>(calls, 11);
  c->on_conference_deleted = Recorder<U>(calls, 12);
  struct FlagEntry {
    FlagAnswerCallback BusinessAnswerCallbacks::*answer;
    FlagPushCallback BusinessAnswerCallbacks::*push;
    int entry;
  };
  const FlagEntry flag_entries[] = {
      {&BusinessAnswerCallbacks::on_apply_keynote_speaker, nullptr, 22},
      {&BusinessAnswerCallbacks::on_keynote_speaker_authority, nullptr, 23},
      {nullptr, &BusinessAnswerCallbacks::on_keynote_speaker_changed, 24},
      {&BusinessAnswerCallbacks::on_apply_speak, nullptr, 25},
      {&BusinessAnswerCallbacks::on_control_speak, nullptr, 26},
      {nullptr, &BusinessAnswerCallbacks::on_speak_changed, 27},
      {&BusinessAnswerCallbacks::on_apply_data_operation, nullptr, 28},
      {&BusinessAnswerCallbacks::on_authorize_data_operation, nullptr, 29},
      {nullptr, &BusinessAnswerCallbacks::on_data_operation_changed, 30},
      {&BusinessAnswerCallbacks::on_apply_sync_right, nullptr, 31},
      {&BusinessAnswerCallbacks::on_authorize_sync_right, nullptr, 32},
      {nullptr, &BusinessAnswerCallbacks::on_sync_right_changed, 33},
      {&BusinessAnswerCallbacks::on_administrator_status, nullptr, 36},
      {&BusinessAnswerCallbacks::on_temp_administrator, nullptr, 37},
      {nullptr, &BusinessAnswerCallbacks::on_temp_administrator_changed, 39},
  };
  for (const FlagEntry& e : flag_entries) {
    if (e.answer)
      c->*e.answer = Recorder<I, S, U, U, bool>(calls, e.entry);
    else
      c->*e.push = Recorder<S, U, U, bool>(calls, e.entry);
  }
  c->on_send_layout = Recorder<I>(calls, 34);
  c->on_sync_layout = [calls](S account, const ConfSyncState_Data& data) {
    calls->push_back(Event(35, account, data.frames_size()));
  };
  c->on_apply_temp_administrator = Recorder<I, S>(calls, 38);
  c->on_open_video = Recorder<I, S, U, uint64_t>(calls, 40);
  c->on_close_video = Recorder<I, S, U, uint64_t>(calls, 41);
  c->on_video_opened = Recorder<S, U>(calls, 42);
  c->on_video_closed = Recorder<S, U>(calls, 43);
  c->on_video_shower_request = Recorder<S, S, U, bool>(calls, 44);
  c->on_command776_answer = [calls](I r, S text, U value,
                                    const std::vector<std::string>& list) {
    calls->push_back(Event(45, r, text, value, list.size()));
  };
  c->on_video_shower_list = [calls](I r, S text,
                                    const std::vector<QConfVideoShower>& list) {
    calls->push_back(Event(46, r, text, Accounts(list)));
  };
  c->on_main_video_changed = Recorder<S, U, U>(calls, 47);
  c->on_video_share_changed = Recorder<S, bool>(calls, 48);
  c->on_remote_preview_permission = Recorder<S, U, bool>(calls, 49);
  c->on_video_device_list =
      [calls](S account, const std::vector<QVideoDeviceState>& before,
              const std::vector<QVideoDeviceState>& after, U old_main,
              U new_main) {
        calls->push_back(Event(50, account, before.size(), after.size(),
                               old_main, new_main));
      };
  c->on_video_show_name = Recorder<S, U, S>(calls, 51);
  c->on_video_device_name = Recorder<S, U, S>(calls, 52);
  c->on_video_device_level = Recorder<S, U, I>(calls, 53);
  c->on_video_device_state = Recorder<S, U, I, bool, bool>(calls, 54);
  c->on_video_device_preview = Recorder<S, U, bool>(calls, 55);
  c->on_room_operation_answer = Recorder<I, S, I>(calls, 56);
  c->on_room_operation = Recorder<S, S, I>(calls, 57);
  c->on_nickname_changed = Recorder<S, S, S>(calls, 58);
  c->on_private_text = [calls](S sender, S receiver,
                               const ConfTextMessage& message) {
    calls->push_back(Event(59, sender, receiver, message.version()));
  };
  c->on_text_to_all = [calls](S sender, const ConfTextMessage& message) {
    calls->push_back(Event(60, sender, message.version()));
  };
  c->on_relay_to_one = [calls](S a, S b, const uint8_t* data, size_t size) {
    calls->push_back(Event(61, a, b, BytesText(data, size)));
  };
  c->on_relay_to_all = [calls](S a, const uint8_t* data, size_t size) {
    calls->push_back(Event(62, a, BytesText(data, size)));
  };
  c->on_remote_monitor = [calls](S account, const ConfRemoteMonitor& report) {
    calls->push_back(Event(63, account, report.whiteboard_server_address()));
  };
  c->on_set_room_attribute_answer = Recorder<I, I, I>(calls, 64);
  c->on_set_room_attribute = Recorder<S, I, I>(calls, 65);
  c->on_command816_answer = Recorder<I>(calls, 66);
  c->on_command816 = Recorder<S>(calls, 67);
  c->on_command649_answer = Recorder<I>(calls, 68);
  c->on_command649 = Recorder<S>(calls, 69);
  c->on_screen_share_started_answer = Recorder<I, U, U>(calls, 70);
  c->on_screen_share_started = Recorder<S, U, U>(calls, 71);
  c->on_screen_share_stopped_answer = Recorder<I, U, U>(calls, 72);
  c->on_screen_share_stopped = Recorder<S, U, U>(calls, 73);
  c->on_apply_remote_control = Recorder<I, S>(calls, 74);
  c->on_remote_control_request = Recorder<S, S>(calls, 75);
  c->on_stop_remote_control_answer = Recorder<I, S>(calls, 76);
  c->on_remote_control_stopped = Recorder<S, S>(calls, 77);
  c->on_reply_remote_control_answer = Recorder<I, S, bool>(calls, 78);
  c->on_remote_control_replied = Recorder<S, S, bool>(calls, 79);
  c->on_take_back_control_answer = Recorder<I, S>(calls, 80);
  c->on_control_taken_back = Recorder<S, S>(calls, 81);
  c->on_authorize_remote_control_answer = Recorder<I, S>(calls, 82);
  c->on_remote_control_authorized = Recorder<S, S>(calls, 83);
  c->on_authorize_screen_share_answer = Recorder<I, S, bool>(calls, 89);
  c->on_screen_share_authorized = Recorder<S, S, bool>(calls, 90);
  c->on_set_subtitles_answer = Recorder<I, S>(calls, 110);
  c->on_subtitles = Recorder<S, S>(calls, 111);
  c->on_mute_answer = Recorder<I, S, bool, bool, U, U>(calls, 112);
  c->on_mute = Recorder<S, S, bool, bool, U, U>(calls, 113);
  c->on_command808_answer = [calls](U value, const uint8_t* data, size_t size) {
    calls->push_back(Event(143, value, BytesText(data, size)));
  };
  c->on_waiting_room_list =
      [calls](I r, const std::vector<ConfWaitEntryAttendee>& list) {
        std::string accounts;
        for (const ConfWaitEntryAttendee& waiting : list)
          accounts += (accounts.empty() ? "" : ",") + waiting.account();
        calls->push_back(Event(144, r, accounts));
      };
  c->on_waiting_room_text = Recorder<S>(calls, 145);
}

void RecordingAnswerObserver::OnRightsChanged(bool speech_allowed) {
  events.push_back(Event("rights", speech_allowed));
}
void RecordingAnswerObserver::OnClusterGroupChanged(
    const QAccessServerRunState& state) {
  events.push_back(Event("cluster", state.Get().data_servers_size()));
}
void RecordingAnswerObserver::OnConfAttributeChanged(
    const QConfAttribute& old_attribute,
    const QConfAttribute& attribute,
    const QConfRunState& old_run_state,
    const QConfRunState& run_state) {
  events.push_back(
      Event("attribute", old_attribute.Get().name(), attribute.Get().name(),
            old_run_state.Get().mode_flags(), run_state.Get().mode_flags()));
}
void RecordingAnswerObserver::OnVoiceSpeakerActive(
    const std::string& account,
    const QConfVoiceSpeaker& speaker) {
  events.push_back(Event("voice on", account, speaker.Get().stream_id()));
}
void RecordingAnswerObserver::OnVoiceSpeakerInactive(
    const std::string& account,
    const QConfVoiceSpeaker& speaker) {
  events.push_back(Event("voice off", account, speaker.Get().stream_id()));
}
void RecordingAnswerObserver::OnVideoShowerAdded(
    const QConfVideoShower& shower) {
  events.push_back(
      Event("shower", shower.Get().account(), shower.Get().device()));
}
void RecordingAnswerObserver::OnVideoShowerFailed(const std::string& account,
                                                  uint32_t device) {
  events.push_back(Event("shower failed", account, device));
}
void RecordingAnswerObserver::OnVideoShareChanged(const std::string& account,
                                                  bool shared) {
  events.push_back(Event("video share", account, shared));
}
void RecordingAnswerObserver::OnRemotePreviewPermissionChanged(
    const std::string& account,
    uint32_t device_id,
    bool prohibited) {
  events.push_back(Event("preview permission", account, device_id, prohibited));
}
void RecordingAnswerObserver::OnVideoDeviceStateChanged(
    const std::string& account,
    uint32_t device_id,
    int32_t rotation,
    bool flag_a,
    bool flag_b) {
  events.push_back(
      Event("device state", account, device_id, rotation, flag_a, flag_b));
}
void RecordingAnswerObserver::OnVideoDevicePreviewChanged(
    const std::string& account,
    uint32_t device_id,
    bool previewing) {
  events.push_back(Event("previewing", account, device_id, previewing));
}
void RecordingAnswerObserver::OnVideoDeviceShowNameChanged(
    const std::string& account,
    uint32_t device_id,
    const std::string& text) {
  events.push_back(Event("show name", account, device_id, text));
}
void RecordingAnswerObserver::OnMainVideoChanged(const std::string& account,
                                                 uint32_t device_id) {
  events.push_back(Event("main video", account, device_id));
}
void RecordingAnswerObserver::OnVideoDeviceListChanged(
    const std::string& account) {
  events.push_back(Event("device list", account));
}
void RecordingAnswerObserver::OnVideoShowerList(
    const std::string& text,
    const std::vector<QConfVideoShower>& showers) {
  events.push_back(Event("shower list", text, Accounts(showers)));
}
void RecordingAnswerObserver::OnVideoShowerRequest(const std::string& text_a,
                                                   const std::string& text_b,
                                                   uint32_t value,
                                                   bool flag) {
  events.push_back(Event("shower request", text_a, text_b, value, flag));
}
void RecordingAnswerObserver::OnNicknameChanged(const std::string& account,
                                                const std::string& name) {
  events.push_back(Event("nickname", account, name));
}
void RecordingAnswerObserver::OnScreenShareStarted(
    const QConfScreenSharer& sharer) {
  events.push_back(Event("share started", sharer.Get().account()));
}
void RecordingAnswerObserver::OnScreenShareStopped(const std::string& account) {
  events.push_back(Event("share stopped", account));
}
void RecordingAnswerObserver::OnAttendeeValueChanged(const std::string& account,
                                                     uint32_t device_id) {
  events.push_back(Event("video closed", account, device_id));
}
void RecordingAnswerObserver::OnSpeakStateChanged(const std::string& account,
                                                  int32_t state) {
  events.push_back(Event("speak", account, state));
}
void RecordingAnswerObserver::OnBeingControlled(const std::string& controller,
                                                bool on) {
  events.push_back(Event("controlled by", controller, on));
}
void RecordingAnswerObserver::OnControlling(const std::string& sharer,
                                            bool on) {
  events.push_back(Event("controlling", sharer, on));
}
void RecordingAnswerObserver::OnDataServerOnline(
    const ConfDataServerRunState& server) {
  events.push_back(Event("server online", server.server_attribute().type(),
                         server.server_attribute().id()));
}
void RecordingAnswerObserver::OnDataServerOffline(
    const ConfDataServerRunState& server) {
  events.push_back(Event("server offline", server.server_attribute().type(),
                         server.server_attribute().id()));
}
void RecordingAnswerObserver::OnDateServerAttendeeChanged(
    uint32_t server_id,
    int32_t server_kind,
    int32_t attendee_count) {
  events.push_back(
      Event("server attendees", server_id, server_kind, attendee_count));
}
void RecordingAnswerObserver::OnSyncRightChanged(bool holds) {
  events.push_back(Event("sync right", holds));
}

}  // namespace conf
