// The steps of a headless client: each a line of JSON naming its operation
// in "op" and its arguments by name, run on the engine through conf::Base,
// conf::Business and, for the media steps, conf::Video and conf::Voice. Every
// step is answered with one line,
//
//   {"event":"step","op":"apply_speak","result":0}
//
// carrying what the operation returned; a failure (a negative result) also
// names its code, "error_name" ("ERR_ENTRY_CONFERENCE_STATE"), and gives
// its text where the error list has one, "error_text" ("Password error"),
// as the callback lines do. "state" adds the client's view of the room
// (business state, own attendee, the other attendees with their flag
// words, whether their video is unshared ("video_closed") and their main
// camera ("main_video_device"), and "sync", the room's synchronisation state).
// A line that is not JSON, names no known operation or lacks an argument is
// answered {"event":"error","message":...} and changes nothing. The operations
// and their arguments:
//
//   enter        servers, conference_id, account, [nickname, token,
//                password, use_tcp (0)]; in a room (or entering one) it
//                switches rooms: the room is left without waiting and the
//                answer carries "switched"; while a waiting leave runs the
//                engine refuses (-2008) and the answer carries "leaving"
//   exit         [wait (true)]: with wait, the next enter comes after the
//                "exit_result" line
//   state        [accounts]: the attendees asked about, as the store has
//                them
//   quit         ends the client (the program shuts the engine down)
//   apply_speak, apply_data_operation, apply_sync_right,
//   apply_keynote_speaker                       apply
//   authorize_speak, authorize_data_operation, authorize_sync_right,
//   authorize_keynote_speaker                   account, grant
//   authorize_screen_share                      account, grant
//   modify_nickname  nickname
//   text_all     text;  text_private  receiver, text: a message with the
//                own account and name as sender, one text piece; or
//                "pieces" ([{type, content}]) in place of the text, and
//                "sender_nickname", "receiver_nickname" to name others
//   set_room_attribute  kind, value;  room_operation  account, operation
//   admit_waiting       account, admit;  query_waiting_room
//   create_vote, modify_vote  id, topic, options and optionally
//   description, multiple (0 or 1), max (1 unless given), anonymous
//   (bool);  start_vote, stop_vote, publish_vote_result, delete_vote,
//   vote_results (every vote with its submits)  id;
//   submit_vote  id, choices (options counted from 1);
//   set_sign_in  start (bool, true unless given);  sign_in;
//   sign_in_records;  set_subtitles  state (1 unless given), text, size,
//   style, speed, text_color, background_color (ARGB); "state" tells the
//   run state's subtitle
//   start_group  groups ([{id, name, accounts}]) and the options
//                auto_move, allow_select, allow_return (false unless
//                given), auto_end_minutes (0 unless given);  stop_group;
//   move_to_groups  moves ([{account, group}]);  query_group
//   broadcast_relay  data;  send_relay  account, data or hex (any bytes,
//                    two hex digits each)
//   latency_probe    enable
//
// The media steps (media_steps.cc), answered with an error by a runner
// made without the media interfaces:
//   stream_cipher_iv iv: the installation's stream-cipher vector (16
//                    bytes), set before entering a room with media
//   installation_file  file: the installation file the program reads
//                    (conf/installation.json), whose stream-cipher vector
//                    it sets in place of stream_cipher_iv; read once per
//                    process
//   voice_devices    the microphones and loudspeakers ("inputs",
//                    "outputs": [{id, name}]) and those in use
//   choose_voice_devices  [input, output]: a device by id (a number) or
//                    by a part of its name (a text); an error when none
//                    fits
//   mute             [microphone, speaker]
//   voice_processing [echo, noise, gain, high_pass, vad]: switches
//   microphone_file  file, [loop (true), volume (1.0, 0 to 1)]: sends the
//                    wave file in place of the microphone; {"stop": true}
//                    goes back to the microphone
//   audio_io_mode    mode
//   video_devices    the local cameras ("devices": [{id, name,
//                    id_string}])
//   share_camera     device, [share (true)]: takes the camera into the
//                    room (or out), so that the video module opens (closes)
//                    it, and starts (stops) sending
//   remote_preview   device, [prohibit (true)]: bars the others from
//                    seeing the own camera (or lets them again)
//   open_remote_video  account, device, [value (0), open (true)]: asks
//                    the attendee to open (close) that camera
//   add_viewer       account, device, [width (320), height (180)]: a
//                    viewer of that remote video whose pictures are
//                    counted (result -2000 when the module gives none); at
//                    its first picture and every 30th after it the client
//                    prints {"event":"pictures","account":...,"device":...,
//                    "frames":...,"width":...,"height":...,"u":...,"v":...}
//                    with the count so far, the last picture's size and the
//                    mean chroma of its centre (-1 without planes)
//   media_stats      "frames": pictures the viewers got, per account;
//                    "device_frames": the same per account and device
//                    (the device's id as a text);
//                    "pictures": per account whose viewers got any,
//                    {frames, width, height, u, v} of the latest picture
//                    and "u_range", "v_range": [least, most] mean chroma
//                    over all of them; "microphone_muted", "speaker_muted",
//                    "audio_io_mode"
//
// The screen-share steps (screen_share_steps.cc): share_screen, stop_share,
// view_share, control and remote_control; see that file.
//
// The media play steps (media_play_steps.cc): media_play_open_file,
// media_play_open_uri, media_play_pause, media_play_seek,
// media_play_volume, media_play_close and media_play_state, with every
// event of an open printed as a "media_play_..." line; see that file.
//
// The network stream steps (ip_stream_steps.cc): ip_stream_open,
// ip_stream_close and ip_stream_audio, with every event of the streams
// printed as an "ip_stream_..." line; the file camera steps
// file_camera_add and file_camera_remove, and microphone_beep; see that
// file.
//
// The network camera and camera control steps (ip_camera_steps.cc):
// ip_camera_search, ip_camera_info, ip_camera_open, ip_camera_close,
// ptz_open_camera, ptz_open_serial and ptz_command, with one
// "ip_camera_..." or "ptz_..." line per callback; see that file.
//
// The file-share steps (file_share_steps.cc): share_file, download_file,
// pause and resume, with every file-share callback printed as a
// "file_share" line; see that file.
//
// The synchronised-layout step (sync_state_steps.cc):
//   send_sync_state  data: a host's record, {screens: [{index, width,
//                    height}], frames: [{frame_index, position, layout,
//                    data_module, function_panel_module, fold_left_panel,
//                    fold_right_panel, video_fill_mode, cell_count,
//                    open_videos: [{cell_index, account, device_id,
//                    cell_kind, tour_index}], popup_videos: [{account,
//                    device_id, position, cell_kind, tour_index}],
//                    pinning_bar_when_fullscreen}]}, a position being
//                    {screen_index, full_screen, maximized, minimized, x,
//                    y, width, height}; any field may be left out. "state"
//                    answers the room's state in the same words, under
//                    "sync": {syncing, syncer, data}
//
// The whiteboard steps (whiteboard_steps.cc): wb_state, wb_new_document,
// wb_open_document, wb_close_document, wb_activate, wb_switch_page,
// wb_add_item, wb_move_items, wb_set_corners, wb_update_items,
// wb_delete_items, wb_order_item, wb_edit_text, wb_digest, wb_save,
// wb_cancel_save, wb_record_start, wb_record_stop and wb_play, with every
// event of the whiteboard engine printed as a "wb" line
// (whiteboard_event_lines.h); see that file.
//
// The record steps (record_steps.cc): conf_record_start (path, [mode,
// accounts, flags]), conf_record_stop, screen_record_start and _stop,
// screen_live_start and _stop, mix_record_start and _stop, mix_live_start
// and _stop, mix_layout, mix_fill_mode, single_point_start and _stop, and
// record_state, with every notice of the media outputs printed as a
// "record" line; see that file.
//
// The playback steps (playback_steps.cc): playback_open, playback_play,
// playback_pause, playback_continue, playback_seek, playback_close,
// playback_state, playback_repair and playback_stop_repair, with every
// playback callback printed as a "playback" line; see that file.
//
// The voice monitoring steps (voice_monitor_steps.cc):
//   voice_monitor    the voice part of the own monitoring report
//                    (conf::Base::FillRemoteMonitor): "servers" (the
//                    room's voice servers), "current", "channel"
//                    {connected, type}, "local" {speaking, sending, codec,
//                    packet_time, fps, kbps}, "remote" [{account, fps,
//                    kbps}]: units and kilobits of the last second
//   voice_receive    what the voice module received of each remote voice
//                    since it came, "remote" [{account, stream_id, units,
//                    parity_units, delivered, recovered, window_started,
//                    window_base, window_highest, loss}] (loss -1 while
//                    the loss window has no span), and, where the program
//                    gave it, what this client sent, "local" {units,
//                    parity_units, parity_units_skipped} (the data units
//                    after a stream's first that went without their parity
//                    unit); an error unless the program gave the runner
//                    its voice module
//
// Lives on the engine's thread (the user-interface thread), which runs a
// message loop. The viewers' renderers live with the runner, so the engine
// is shut down before the runner goes.
#ifndef TESTS_INTEGRATION_STEP_RUNNER_H_
#define TESTS_INTEGRATION_STEP_RUNNER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sequence_checker.h"
#include "meeting/conference/client/voice/voice_receive_counts.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "tests/integration/callback_lines.h"

namespace conf {
class WhiteboardModuleImpl;
}  // namespace conf

namespace integration {

struct MediaState;
struct WhiteboardState;

// What the room's voice module received of each remote voice, read on the
// runner's thread.
using VoiceReceiveSource =
    std::function<std::vector<conf::RemoteVoiceReceiveStats>()>;

// What the room's voice module sent over the voice channel, read on the
// runner's thread.
struct VoiceSentCounts {
  int64_t units = 0;
  int64_t parity_units = 0;
  int64_t parity_units_skipped = 0;
};
using VoiceSentSource = std::function<VoiceSentCounts()>;

// Longer step lines are refused.
constexpr size_t kMaxStepLine = 64 * 1024;

class StepRunner {
 public:
  // The engine's interfaces outlive the runner; without `video` and
  // `voice` the media steps are refused.
  StepRunner(conf::Base* base, conf::Business* business, LineSink sink);
  StepRunner(conf::Base* base,
             conf::Business* business,
             conf::Video* video,
             conf::Voice* voice,
             LineSink sink);
  StepRunner(const StepRunner&) = delete;
  StepRunner& operator=(const StepRunner&) = delete;
  ~StepRunner();

  // Where "voice_receive" reads; both must stay valid while steps run
  // (without `sent` the answer has no "local").
  void SetVoiceReceiveSource(VoiceReceiveSource source,
                             VoiceSentSource sent = {});
  // The engine's screen-share interfaces, for the screen-share steps
  // (screen_share_steps.cc); without them those steps are refused.
  void SetScreenShare(conf::SSProvider* provider, conf::SSViewer* viewer);
  // The file-share steps run on `file_share` (not owned; outlives the
  // runner), whose callbacks the runner takes over and prints.
  void SetFileShare(conf::FileShare* file_share);
  // The conference record steps (record_steps.cc) run on `record` (not
  // owned; outlives the runner); without it they are refused.
  void SetRecord(conf::Record* record);
  // The playback steps (playback_steps.cc) run on `playback` (not owned;
  // outlives the runner), whose callbacks the runner takes over and prints;
  // without it they are refused.
  void SetPlayback(conf::Playback* playback);

  // The media play steps (media_play_steps.cc) run on `player` (not owned;
  // outlives the runner); without it they are refused.
  void SetMediaPlayer(conf::MediaPlayer* player);

  // The network stream steps (ip_stream_steps.cc) run on `ip_stream` (not
  // owned; outlives the runner); without it they are refused.
  void SetIPStream(conf::IPStream* ip_stream);
  // The network camera and camera control steps (ip_camera_steps.cc) run
  // on these (not owned; they outlive the runner); without them those
  // steps are refused.
  void SetIPCamera(conf::IPCamera* ip_camera, conf::Ptz* ptz);

  // The whiteboard steps (whiteboard_steps.cc) run on `whiteboard`'s
  // engine, whose events the runner prints from now on; the recording
  // steps need the program's whiteboard module. Both are not owned and
  // may go before the runner (with the engine's shutdown); without them
  // those steps are refused.
  void SetWhiteboard(conf::Whiteboard* whiteboard,
                     conf::WhiteboardModuleImpl* module);

  // Runs one step and prints its answer; false once the step was "quit".
  bool Run(const std::string& line);

 private:
  conf::Base* const base_;
  conf::Business* const business_;
  conf::Video* const video_;
  conf::Voice* const voice_;
  const std::unique_ptr<MediaState> media_;
  const std::unique_ptr<WhiteboardState> whiteboard_;
  const LineSink sink_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace integration

#endif  // TESTS_INTEGRATION_STEP_RUNNER_H_
