/*
 * Builds the tables that tie a key path in the settings file to the address of a member of
 * ConfSettingData, and splits such paths into keys. A row is made by the Field overload that fits
 * the member's pointer type, which also settles how the default is held. The rows own nothing:
 * they point into the settings object passed in, so a table may be used just as long as that
 * object lives, and whoever walks it can read or change the settings through it. BuildUserFile
 * walks both tables, the scalars first, and nests the values by their split paths.
 */
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_fields.h"

#include "base/string_split.h"

namespace conf {

namespace {

// Default has no bool alternative, so the flag is turned into int64_t explicitly: false is held as
// 0 and true as 1. Code that applies the default has to go by the member's type to know that a
// flag is meant.
SettingField Field(const char* path, bool* member, bool built_in) {
  return {path, member, int64_t{built_in}};
}
// The member's pointer type alone selects among these overloads, because the pointer types do not
// convert to one another. The default travels in a wider type than the member, so a literal in the
// table must itself fit int32_t.
SettingField Field(const char* path, int32_t* member, int64_t built_in) {
  return {path, member, built_in};
}
// The default is held as int64_t but has to lie between 0 and 65535 to fit the member.
SettingField Field(const char* path, uint16_t* member, int64_t built_in) {
  return {path, member, built_in};
}
// An integer literal given for a double setting is converted here, so the default's alternative
// follows the member's type and not the way the literal is written.
SettingField Field(const char* path, double* member, double built_in) {
  return {path, member, built_in};
}
// The row carries one number as the default for the whole group of values, not one for each
// element.
SettingField Field(const char* path, FrameValues* member, int64_t built_in) {
  return {path, member, built_in};
}
// The wrapper gives colours their own alternative in Member, which WriteField recognises in order
// to split the value into three keys. A default of 0xFFFFFF stands for 255 in each of red, green
// and blue.
SettingField Field(const char* path, Rgb* member, int64_t built_in) {
  return {path, RgbMember{member}, built_in};
}
// A text setting without a reset.
SettingField Field(const char* path, std::string* member) {
  // The monostate says that there is no default, which is different from a default of empty text.
  // The live addresses and codes and the loopback name are such rows.
  return {path, member, std::monostate()};
}
SettingField Field(const char* path,
                   std::string* member,
                   const char* built_in) {
  // The pointer is stored, not a copy of the text, and the same holds for path. Both must outlive
  // the row, which string literals do; the c_str() of a temporary string would dangle.
  return {path, member, built_in};
}

}  // namespace

// Makes a fresh table on each call, bound to this one object, which must not be null. A new scalar
// setting needs one row here, and WriteField then handles it by type. The paths are the file
// format, so odd spellings such as "destktop" and "close_open_vidwo" have to stay: under a changed
// key, a value stored earlier would no longer be found.
std::vector<SettingField> ScalarSettingFields(ConfSettingData* s) {
  // These aliases must be references. With a copy, the addresses taken in the rows would point at
  // a local that is gone when the function returns. The paths of this group have a "default" level
  // that the members lack: "general.default.auto_share_video" is g.auto_share_video.
  ConfSettingData::General& g = s->general;
  // The loopback name is the one text among the audio rows. The selected devices' guids are in
  // UserOnlyTextFields, and the lists of device names are added by BuildUserFile.
  ConfSettingData::Audio& a = s->audio;
  // These rows cover single values. Camera configurations, device lists and the camera control
  // records under "video" are lists, which BuildUserFile writes itself after this table; a new row
  // must not reuse one of their paths.
  ConfSettingData::Video& v = s->video;
  ConfSettingData::ScreenShare& ss = s->screen_share;
  ConfSettingData::Whiteboard& wb = s->whiteboard;
  ConfSettingData::MediaPlayer& mp = s->media_player;
  // The mix resolution packs two numbers into one: the width in the upper 16 bits and the height
  // in the lower. 1280 << 16 | 720 is 83886080 + 720 = 83886800, which fits int32_t. The shift
  // binds tighter than the bar, so no parentheses are needed.
  ConfSettingData::VideoSource& vs = s->video_source;
  // The "record.split_file" group is divided between the two tables: its switch, type, time and
  // size are here, its path is in UserOnlyTextFields. Both end up in the same dictionary of the
  // file, because setting a path adds to a dictionary that already exists.
  ConfSettingData::Record& r = s->record;
  // The two codes are held here in plain form, and WriteField copies them as they are.
  // BuildUserFile then overwrites both paths with sealed values. Another secret added as a row
  // would need the same replacement there, or it would reach the file unsealed.
  ConfSettingData::Live& l = s->live;
  ConfSettingData::RoundTour& rt = s->round_tour;
  // The returned vector owns its rows, but copying it copies the pointers: two tables made from
  // one object refer to the same members.
  return {
      Field("general.default.frame_layout.use_last", &g.frame_layout.use_last,
            false),
      Field("general.default.frame_layout.value", &g.frame_layout.value, 1),
      Field("general.default.video_layout.use_last", &g.video_layout.use_last,
            true),
      Field("general.default.video_layout.value", &g.video_layout.value, 20),
      Field("general.default.data_module.use_last", &g.data_module.use_last,
            false),
      Field("general.default.data_module.value", &g.data_module.value, 1),
      Field("general.default.function_panel_module.use_last",
            &g.function_panel_module.use_last, false),
      Field("general.default.function_panel_module.value",
            &g.function_panel_module.value, 0),
      Field("general.default.fold_video_container.use_last",
            &g.fold_video_container.use_last, false),
      Field("general.default.fold_video_container.value",
            &g.fold_video_container.value, false),
      Field("general.default.fold_right_panel.use_last",
            &g.fold_right_panel.use_last, false),
      Field("general.default.fold_right_panel.value", &g.fold_right_panel.value,
            false),
      Field("general.default.frame_window_state.use_last",
            &g.frame_window_state.use_last, false),
      Field("general.default.frame_window_state.value",
            &g.frame_window_state.value, 1),
      Field("general.default.auto_apply_speak", &g.auto_apply_speak, true),
      Field("general.default.auto_share_video", &g.auto_share_video, true),
      Field("general.default.preview_owner_video_type",
            &g.preview_owner_video_type, 0),
      Field("general.default.preview_speaker_video_type",
            &g.preview_speaker_video_type, 1),
      Field("general.default.close_speaker_video_type",
            &g.close_speaker_video_type, 1),
      Field("general.default.pinning_bar_when_fullscreen",
            &g.pinning_bar_when_fullscreen, true),

      Field("audio.loopback", &a.loopback, false),
      Field("audio.loopback_name", &a.loopback_name),
      Field("audio.input_volume_2", &a.input_volume_2, 1.0),
      Field("audio.output_volume_2", &a.output_volume_2, 1.0),
      Field("audio.tones.value", &a.tones.value, 0),
      Field("audio.auto_use_new_input_audio_device",
            &a.auto_use_new_input_audio_device, true),
      Field("audio.auto_use_new_output_audio_device",
            &a.auto_use_new_output_audio_device, true),
      Field("audio.stimulation.window_index", &a.stimulation.window_index, 0),
      Field("audio.advanced.codec_mode", &a.advanced.codec_mode, 0),
      Field("audio.advanced.echo_control", &a.advanced.echo_control, true),
      Field("audio.advanced.noise_suppression", &a.advanced.noise_suppression,
            true),
      Field("audio.advanced.automatic_gain_control",
            &a.advanced.automatic_gain_control, true),
      Field("audio.advanced.voice_activation_detection",
            &a.advanced.voice_activation_detection, true),
      Field("audio.advanced.high_pass_filter", &a.advanced.high_pass_filter,
            true),
      Field("audio.advanced.comfortable_noise", &a.advanced.comfortable_noise,
            false),
      Field("audio.advanced.delay_mode", &a.advanced.delay_mode, 3),
      Field("audio.advanced.io_mode", &a.advanced.io_mode, 0),

      Field("video.text.type", &v.text.type, 0),
      Field("video.text.position", &v.text.position, 0),
      Field("video.text.x_offset", &v.text.x_offset, 0),
      Field("video.text.y_offset", &v.text.y_offset, 0),
      Field("video.text.color", &v.text.color, 0xFFFFFF),
      Field("video.text.frame_color", &v.text.frame_color, 0),
      Field("video.volume_bar", &v.volume_bar, true),
      Field("video.fill_mode", &v.fill_mode, 1),
      Field("video.advanced.jitter", &v.advanced.jitter, true),
      Field("video.advanced.preview_activity_detection",
            &v.advanced.preview_activity_detection, true),
      Field("video.advanced.svc_send", &v.advanced.svc_send, true),
      Field("video.advanced.svc_recv_type", &v.advanced.svc_recv_type, 0),
      Field("video.advanced.degradation_preference",
            &v.advanced.degradation_preference, 2),
      Field("video.advanced.encode_rc_mode", &v.advanced.encode_rc_mode, 1),
      Field("video.advanced.quality_scale", &v.advanced.quality_scale, 0.0),
      Field("video.advanced.hardware_accelerated",
            &v.advanced.hardware_accelerated, true),
      Field("video.advanced.compatible_acquisition_card",
            &v.advanced.compatible_acquisition_card, false),
      Field("video.advanced.debug", &v.advanced.debug, false),

      Field("virtual_camera.destktop", &s->virtual_camera.destktop, false),

      Field("external_device.webcamera.scan.ip",
            &s->external_device.webcamera.scan.ip, "239.255.255.250"),
      Field("external_device.webcamera.scan.port",
            &s->external_device.webcamera.scan.port, 3702),

      Field("screen_share.share_codec", &ss.share_codec, 0),
      Field("screen_share.display_mode", &ss.display_mode, 1),
      Field("screen_share.capture_fps", &ss.capture_fps, 6),
      Field("screen_share.encode_quality", &ss.encode_quality, 70),
      Field("screen_share.share_audio", &ss.share_audio, false),
      Field("screen_share.share_owner_ui", &ss.share_owner_ui, false),
      Field("screen_share.auto_view_others_share", &ss.auto_view_others_share,
            true),
      Field("screen_share.auto_accept", &ss.auto_accept, false),

      Field("whiteboard.general.show_new_dialog", &wb.general.show_new_dialog,
            true),
      Field("whiteboard.general.show_close_tip", &wb.general.show_close_tip,
            true),
      Field("whiteboard.general.screenshot_mini_window",
            &wb.general.screenshot_mini_window, true),
      Field("whiteboard.general.refuse_sync_scale",
            &wb.general.refuse_sync_scale, false),
      Field("whiteboard.document.size", &wb.document.size, 0),
      Field("whiteboard.document.page_number", &wb.document.page_number, 10),
      Field("whiteboard.analyse.mode", &wb.analyse.mode, 0),
      Field("whiteboard.analyse.page_quality", &wb.analyse.page_quality, 100),
      Field("whiteboard.analyse.page_y_resolution",
            &wb.analyse.page_y_resolution, 100),

      Field("media_player.remote_resolution", &mp.remote_resolution, 2),
      Field("media_player.remote_quality", &mp.remote_quality, 1),
      Field("media_player.play.mode", &mp.play.mode, 2),
      Field("media_player.play.volume", &mp.play.volume, 80),
      Field("media_player.play.step_second", &mp.play.step_second, 10),
      Field("media_player.play.page_second", &mp.play.page_second, 20),

      // Sharing a file starts its upload: others can download it as soon
      // as it is on the server.
      Field("file_share.auto_upload", &s->file_share.auto_upload, true),
      Field("file_share.auto_download", &s->file_share.auto_download, false),
      Field("textmessage.enter_send", &s->textmessage.enter_send, false),
      Field("textmessage.max_messages", &s->textmessage.max_messages,
            ConfSettingData::kDefaultMaxChatMessages),

      Field("video_source.mix.resolution", &vs.mix.resolution,
            1280 << 16 | 720),
      Field("video_source.mix.fps", &vs.mix.fps, 20),
      Field("video_source.mix.quality", &vs.mix.quality, 80),
      Field("video_source.mix.video_layout", &vs.mix.video_layout, 13),
      Field("video_source.mix.video_fill_mode", &vs.mix.video_fill_mode, 0),
      Field("video_source.mix.audio_format.sample_rate",
            &vs.mix.audio_format.sample_rate, 44100),
      Field("video_source.mix.audio_format.channels",
            &vs.mix.audio_format.channels, 1),
      Field("video_source.mix.user_mode", &vs.mix.user_mode, 1),
      Field("video_source.screen.zoom", &vs.screen.zoom, 100),
      Field("video_source.screen.quality", &vs.screen.quality, 80),
      Field("video_source.screen.audio_format.sample_rate",
            &vs.screen.audio_format.sample_rate, 44100),
      Field("video_source.screen.audio_format.channels",
            &vs.screen.audio_format.channels, 1),
      Field("video_source.screen.share_audio", &vs.screen.share_audio, false),
      Field("video_source.single_point.audio_format.sample_rate",
            &vs.single_point.audio_format.sample_rate, 44100),
      Field("video_source.single_point.audio_format.channels",
            &vs.single_point.audio_format.channels, 1),

      // A first recording shows the meeting: the mixed recording of the
      // room's videos and voices. A screen recording without the program's
      // own windows, while they fill the screen, would be black.
      Field("record.record_type", &r.record_type, 4),
      Field("record.show_setting", &r.show_setting, true),
      Field("record.mix.open", &r.mix.open, false),
      Field("record.mix.format", &r.mix.format, 0),
      Field("record.screen.open", &r.screen.open, false),
      Field("record.screen.format", &r.screen.format, 0),
      Field("record.single_point.open", &r.single_point.open, false),
      Field("record.single_point.format", &r.single_point.format, 0),
      Field("record.single_point.user_mode", &r.single_point.user_mode, 1),
      Field("record.module.open", &r.module.open, false),
      Field("record.module.audio", &r.module.audio, true),
      Field("record.module.video", &r.module.video, true),
      Field("record.module.whiteboard", &r.module.whiteboard, true),
      Field("record.module.screenshare", &r.module.screenshare, true),
      Field("record.module.text_msg", &r.module.text_msg, true),
      Field("record.module.layout", &r.module.layout, true),
      Field("record.module.user_mode", &r.module.user_mode, 1),
      Field("record.split_file.enable", &r.split_file.enable, false),
      Field("record.split_file.type", &r.split_file.type, 1),
      Field("record.split_file.time", &r.split_file.time, 60),
      Field("record.split_file.size", &r.split_file.size, 1000),

      Field("live.live_type", &l.live_type, 4),
      Field("live.show_setting", &l.show_setting, true),
      Field("live.mix.open", &l.mix.open, false),
      Field("live.mix.address", &l.mix.address),
      Field("live.mix.code", &l.mix.code),
      Field("live.screen.open", &l.screen.open, false),
      Field("live.screen.address", &l.screen.address),
      Field("live.screen.code", &l.screen.code),

      Field("round_tour.window_count", &rt.window_count, 1),
      Field("round_tour.time_interval", &rt.time_interval, 30),
      Field("round_tour.mode.speaker.enable", &rt.mode.speaker.enable, true),
      Field("round_tour.mode.speaker.type", &rt.mode.speaker.type, 0),
      Field("round_tour.mode.non_speaker.enable", &rt.mode.non_speaker.enable,
            true),
      Field("round_tour.mode.non_speaker.type", &rt.mode.non_speaker.type, 0),
      Field("round_tour.mode.owner.enable", &rt.mode.owner.enable, false),
      Field("round_tour.mode.owner.type", &rt.mode.owner.type, 0),
      Field("round_tour.close_open_vidwo", &rt.close_open_vidwo, true),

      Field("av_test.show", &s->av_test.show, false),
      Field("speak_seats.auto_add_apply_speakers",
            &s->speak_seats.auto_add_apply_speakers, true),
      Field("speak_seats.position_after_speech",
            &s->speak_seats.position_after_speech, 0),
      Field("speak_seats.auto_remove_offline",
            &s->speak_seats.auto_remove_offline, false),
  };
}

// These rows have no column for a default, so a walk over them has nothing to reset a member to.
// Each call makes a new table that points into s, which must not be null and must outlive it.
// BuildUserFile writes the rows after the scalar ones, empty texts included.
std::vector<UserOnlyField> UserOnlyTextFields(ConfSettingData* s) {
  // The type of the address selects the alternative, std::string or QString, and a member of
  // another type does not compile. Some rows share a parent with scalar settings:
  // "whiteboard.general.last_open_path" is added beside "whiteboard.general.show_close_tip"
  // without disturbing it.
  return {
      {"audio.input_guid", &s->audio.input_guid},
      {"audio.output_guid", &s->audio.output_guid},
      {"video.main_guid", &s->video.main_guid},
      {"video.virtual_device_path", &s->video.virtual_device_path},
      {"video.snapshots_path", &s->video.snapshots_path},
      {"virtual_camera.file_path", &s->virtual_camera.file_path},
      {"screen_share.snapshots_path", &s->screen_share.snapshots_path},
      {"whiteboard.general.last_open_path",
       &s->whiteboard.general.last_open_path},
      {"media_player.last_open_path", &s->media_player.last_open_path},
      {"file_share.last_open_path", &s->file_share.last_open_path},
      {"file_share.download_path", &s->file_share.download_path},
      {"record.split_file.path", &s->record.split_file.path},
      {"playback.last_open_path", &s->playback.last_open_path},
      {"roll_call.save_path", &s->roll_call.save_path},
      {"sign_in.save_path", &s->sign_in.save_path},
      {"vote.save_path", &s->vote.save_path},
  };
}

// The keys are copies, so they do not depend on path after the call. "video.ptz.serial_setting"
// gives "video", "ptz" and "serial_setting", and a path without a dot gives a single key. A key
// that itself contains a dot cannot be expressed this way.
std::vector<std::string> SettingKeys(const char* path) {
  // Nothing is trimmed or dropped: "a..b" would give "a", an empty key and "b", so a stray dot
  // changes where the value lands. The path must not be empty, since that yields no keys at all
  // and WriteField calls back() on the result for colours.
  return base::SplitString(path, ".", base::KEEP_WHITESPACE,
                           base::SPLIT_WANT_ALL);
}

}  // namespace conf
