// ConfDataCenter: the process-wide hub of the conference client's user
// interface. It owns what the windows need to reach the conference: the
// start-up parameters, the program's and the user's folders, the user's
// settings, the language and theme, the network gateway, the in-process
// engine with the module wrappers in front of it, and the per-conference
// records the windows show (per-account video, the round tour, votes and
// groups, file-share tasks, hot keys, the per-screen tables).
//
// Made on first use; the conference start fills in the parameters and
// calls Init once, the shut-down calls Uninit and DestroyInstance. Every
// window reaches the engine, the wrappers and the settings through it.
//
// UI thread only (checked), under the QApplication; engine events reach
// the wrappers on this thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DATA_CENTER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DATA_CENTER_H_

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>

class QComboBox;
class QDialog;
class QPoint;
class QWidget;

#include "base/sequence_checker.h"
#include "base/weak_ptr.h"
#include "core/vv/video/video_format.h"
#include "meeting/conference/common/pb/conf_remote_setting.pb.h"
#include "meeting/conference/common/remote_setting_control.h"
#include "meeting/conference/common/serial_port_enumerator.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_account_info.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_dockable_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_engine_holder.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_folders.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_key_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data_delegate.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_theme.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_translations.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_video_round_tour_queue.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_vote_group_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/session/chat_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/layout_sync_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/vote_session.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_business_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_file_share_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_media_player_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_network_streaming_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_playback_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_ptz_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_record_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_provider_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_screen_share_viewer_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_video_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_web_camera_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_host.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_whiteboard_wrapper.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_wrapper_host.h"
#include "meeting/conference/ui/include/startup_parameters.h"

namespace common {
class ClientNetGateway;
}

namespace conf {

class ConfControlCenter;
class ConferenceSession;
class ConfVideoArea;
class ConfWhiteboardWindow;
class EmojiManager;

class ConfDataCenter : public ConfWrapperHost,
                       public ConfWhiteboardHost,
                       public ConfSettingDataDelegate,
                       public ConfVoteGroupRecords::Context,
                       public VoteSession::Room,
                       public ChatSession::Room,
                       public LayoutSyncSession::Room,
                       private ConfVideoWrapper::Observer {
 public:
  // The instance; made (uninitialised) when there is none and |create|.
  static ConfDataCenter* GetInstance(bool create);
  // Deletes the instance (the shut-down's last step); a later GetInstance
  // with |create| makes a fresh one.
  static void DestroyInstance();

  // Tests run the data center over a program folder of their own; an
  // empty path stands for a program whose folder cannot be found.
  static void SetProgramRootForTesting(std::optional<base::FilePath> root);

  ConfDataCenter(const ConfDataCenter&) = delete;
  ConfDataCenter& operator=(const ConfDataCenter&) = delete;

  // One-time initialisation: folders, developer switch, translations,
  // conference configuration, settings, then the gateway (|gateway| when
  // given, which is then never started or stopped here), the engine and the
  // wrappers. A second call after success does nothing. On a failure of the
  // engine step everything it made is torn down again and false returns.
  bool Init(common::ClientNetGateway* gateway);
  // Undoes Init; nothing when not initialised.
  void Uninit();
  bool initialised() const { return initialised_; }

  // The stored choices the engine gets while Init brings it up: the device
  // presets before it starts (nothing without an engine), then the devices,
  // voice, video and screen-share options once the wrappers exist.
  void ApplyDeviceDefaults();
  void ApplySettingsToEngine();
  // Lets the others see a camera that joins the own devices after the start
  // (an IP camera, a stream, one plugged in) unless the user barred it.
  void OnVideoDeviceChanged(vv::DeviceIdentity device,
                            bool added,
                            int count,
                            vv::DeviceIdentity previous_main,
                            vv::DeviceIdentity main) override;
  // The id of the loudspeaker (microphone) to use when the user prefers a
  // newly plugged-in one: the current device when it is new (not among the
  // devices of the last save), else the last new one listed; empty when
  // none is new.
  std::string FindNewOutputDevice();
  std::string FindNewInputDevice();
  // The loudspeaker and microphone the settings choose, selected.
  void ApplyAudioDeviceChoice();

  // The per-conference state: the round tour, the account information, the
  // file-share stores, the auxiliary session's users. Votes, groups, the
  // tables and the frames stay.
  void ResetConferenceState();

  StartupParameters* parameters() { return parameters_.get(); }
  // Replaces the start-up parameters (a launcher that read them itself).
  void SetParameters(std::unique_ptr<StartupParameters> parameters);
  ConfSettingData* settings() { return settings_.get(); }
  // Null before Init found the program's root.
  const ConfFolders* folders() const { return folders_.get(); }
  bool developer_switch() const { return developer_switch_; }
  bool owns_gateway() const { return owns_gateway_; }
  common::ClientNetGateway* gateway() const { return gateway_; }
  const ConfTranslators& translators() const { return translators_; }
  ConfTheme theme() const;

  Base* GetEngine() override;
  DataServerMonitor* GetDataServerMonitor();
  ConfEngineHolder* engine_holder() { return engine_holder_.get(); }
  ConfBusinessWrapper* business_wrapper() { return business_wrapper_.get(); }
  ConfAudioWrapper* audio_wrapper() { return audio_wrapper_.get(); }
  ConfVideoWrapper* video_wrapper() { return video_wrapper_.get(); }
  ConfMediaPlayerWrapper* media_player_wrapper() {
    return media_player_wrapper_.get();
  }
  ConfPtzWrapper* ptz_wrapper() { return ptz_wrapper_.get(); }
  ConfRecordWrapper* record_wrapper() { return record_wrapper_.get(); }
  ConfWebCameraWrapper* web_camera_wrapper() {
    return web_camera_wrapper_.get();
  }
  ConfNetworkStreamingWrapper* network_streaming_wrapper() {
    return network_streaming_wrapper_.get();
  }
  ConfWhiteboardWrapper* whiteboard_wrapper() {
    return whiteboard_wrapper_.get();
  }
  ConfFileShareWrapper* file_share_wrapper() {
    return file_share_wrapper_.get();
  }
  ConfScreenShareProviderWrapper* screen_share_provider_wrapper() {
    return screen_share_provider_wrapper_.get();
  }
  ConfScreenShareViewerWrapper* screen_share_viewer_wrapper() {
    return screen_share_viewer_wrapper_.get();
  }
  ConfPlaybackWrapper* playback_wrapper() { return playback_wrapper_.get(); }
  // Null outside Init..Uninit.
  ConfControlCenter* control_center() { return control_center_.get(); }
  // The conference's concern objects, made with the engine's interfaces
  // and handed to the frames; null before and after.
  ConferenceSession* conference_session() { return session_.get(); }

  ConfScreenTables& screen_tables() { return screen_tables_; }
  ConfVideoRoundTourQueue& round_tour_queue() { return round_tour_queue_; }
  ConfVoteGroupRecords& vote_group_records() { return vote_group_records_; }
  ConfHotKeyRegistry& hot_keys() { return hot_keys_; }
  // Null before Init found the user's folders.
  ConfFileShareTasks* file_share_tasks() { return file_share_tasks_.get(); }
  // The record of |account|'s video, made on first request.
  ConfAccountInfo* GetAccountInfo(const std::string& account);
  ConfAccountInfo* FindAccountInfo(const std::string& account);
  // The media player's state as its windows last reported it; stopped at
  // the start of every conference.
  MediaPlayState media_play_state() const { return media_play_state_; }
  void set_media_play_state(MediaPlayState state) { media_play_state_ = state; }
  // The id of a new playlist entry; ids count from 0 in each conference.
  int32_t TakePlaylistId() { return next_playlist_id_++; }
  // Set while the own participant edits the whiteboard undisturbed by the
  // host's synchronised layout.
  bool whiteboard_editable() const { return whiteboard_editable_; }
  void set_whiteboard_editable(bool editable) {
    whiteboard_editable_ = editable;
  }
  // The video areas of the frames, by frame index; an area registers
  // itself for its lifetime (a later one of the same index takes over).
  void RegisterVideoArea(ConfVideoArea* area);
  void UnregisterVideoArea(ConfVideoArea* area);
  ConfVideoArea* FindVideoArea(int frame_index);

  // Questions about the own participant, other participants and the room,
  // read live from the engine's records; each answers its empty value
  // (false, "", -1, none) while the engine has no record of the kind.
  std::optional<QConfAttendee> FindAttendee(const std::string& account);
  // Its name, else "Account(<account>)" (translated).
  QString GetAttendeeDisplayName(const QConfAttendee& attendee);
  QString GetAccountDisplayName(const std::string& account);
  std::string GetDeviceShowName(const std::string& account, uint32_t device);
  bool AttendeeNameContains(const std::string& account,
                            const std::string& text);
  // The attendee's main video device; -1 when it is not found.
  uint32_t GetMainVideoDevice(const std::string& account);
  // Devices of this computer: kinds 0 to 3 and 9 of an identity's bits 16
  // to 19 (kind 6 is the media player's source).
  static bool IsLocalVideoDevice(uint32_t device);
  bool HasMediaPlayerDevice(const QConfAttendee& attendee);
  uint32_t FindMediaPlayerDevice(const std::string& account);
  // The account's record playback source: the first video device whose
  // class (bits 20 to 23) is 6; -1 when it has none.
  uint32_t FindAccountDeviceOfClass6(const std::string& account);
  // Roles 1 and 6 are listeners: restricted, without hot keys or the
  // buttons to apply for speech. Role 1 may not chat or operate data
  // either; role 6 may chat.
  bool IsSelfRoleType1();
  bool IsSelfRoleType6();
  // Role other than 0, 1 and 6, or the keynote speaker (flag bit 20).
  static bool IsSpeechUnrestricted(const QConfAttendee& attendee);
  bool IsSelfSpeechUnrestricted();
  // Whether this participant may act on the account's devices, by the
  // room's device operation mode.
  bool CanOperateAccount(const std::string& account);
  void RemoveAccountInfo(const std::string& account);
  struct RoundTourChoice {
    bool include = false;
    int32_t mode = 0;  // 0 the main device only, 1 every device
  };
  std::vector<std::pair<std::string, uint32_t>> CollectRoundTourVideos(
      RoundTourChoice speakers,
      RoundTourChoice others,
      RoundTourChoice own);
  bool IsRoomId(uint32_t room_id);
  bool IsStartupRoomId(uint32_t room_id);
  std::string GetScreenShareOperator();
  bool IsScreenShareOperator(const std::string& account);
  // The launcher's custom title, else "<room>(<mode>) - <own name>".
  QString GetRoomTitle();
  bool IsMixVideoSourceInUse();
  bool IsScreenVideoSourceInUse();
  // "<name or account>(2024-01-02 090507).jpg", the name made one safe
  // file-name component; "2024-01-02 090507.png".
  std::string MakeSnapshotFileName(const std::string& account,
                                   base::Time now = base::Time::Now());
  std::string MakeScreenSnapshotFileName(base::Time now = base::Time::Now());
  // A local recording's path in the settings' recording folder (its date
  // folder): "<date time>_<room>[_<kind>]" with `extension`, or, without
  // one, a new folder of that name for per-participant files. A taken
  // name gets the lowest free " (n)"; empty when no folder or free name
  // can be had.
  base::FilePath MakeRecordFileName(const std::string& kind,
                                    const std::string& extension,
                                    base::Time now = base::Time::Now());
  // The room's run state while the engine is in a room.
  std::optional<QConfRunState> GetRunState();
  // Set from the data center's creation until the first entry has been
  // prepared; while it is set the main frames restore no layout of their
  // own.
  bool is_first_enter() const { return is_first_enter_; }
  void set_first_enter(bool first) { is_first_enter_ = first; }

  // Main frames, at most kMaxScreenKeys, one per frame index, in the
  // order they were made. The list does not own them (Qt does); a frame
  // takes itself off the list when it is destroyed. Frames are made by the
  // factory the mainframe library registers (none: no frames are made).
  void SetMainframeFactory(ConfMainframeFactory* factory);
  // Null for an index outside 0 to 7, an index that has a frame, a ninth
  // frame or without a factory.
  ConfMainframeHost* CreateMainframe(int frame_index);
  ConfMainframeHost* FindMainframe(int frame_index);
  // The primary frame (frame index 0), or null.
  ConfMainframeHost* FindPrimaryMainframe() { return FindMainframe(0); }
  std::vector<int> GetMainframeKeys() const;
  // Takes the first frame with the index off the list without deleting it.
  void RemoveMainframe(int frame_index);
  // Closes every frame but the primary one.
  void CloseSecondaryMainframes();

  // The frames' shared flags: the primary frame's full-screen request, the
  // right-panel fold saved on entering full screen, whether the
  // conference has been entered and whether it is being left, the
  // remembered refusal of the host's whiteboard synchronisation.
  void SetPrimaryFrameFullScreen(bool on) { primary_full_screen_ = on; }
  bool primary_frame_full_screen() const { return primary_full_screen_; }
  void SetRightPanelFoldBeforeFullScreen(bool fold) {
    right_fold_before_full_screen_ = fold;
  }
  bool right_panel_fold_before_full_screen() const {
    return right_fold_before_full_screen_;
  }
  void SetConferenceEntered(bool entered) { conference_entered_ = entered; }
  bool conference_entered() const { return conference_entered_; }
  void SetLeavingConference(bool leaving) { leaving_conference_ = leaving; }
  bool leaving_conference() const { return leaving_conference_; }
  // While above 0 no synchronisation record is sent; every send asked for
  // meanwhile raises it by one, so a batch that reads 2 or more afterwards
  // knows that it held one back.
  int& sync_deferral() { return sync_deferral_; }

  // The process-wide windows the frames dock (null: none of that kind).
  void SetDockableWindow(ConfDockableKind kind, ConfDockableWindow* window);
  ConfDockableWindow* GetDockableWindow(ConfDockableKind kind) const;

  // Set while the user muted the microphone by hand: the client then never
  // unmutes it on its own.
  bool manual_microphone_mute() const { return manual_microphone_mute_; }
  void set_manual_microphone_mute(bool mute) { manual_microphone_mute_ = mute; }
  // Keeps a camera's capture configuration under its GUID in the settings
  // and saves them, only when it differs from the one kept.
  void StoreVideoCaptureConfig(const std::string& guid,
                               const VideoCaptureConfig& config);

  // The reply to another participant's request for this client's settings:
  // the audio part, then the video part, each made when missing.
  void FillRemoteSetting(ConfRemoteSetting* setting);
  // The voice module's devices, mutes, volumes and processing with the
  // stored tone and the engine's new-device choices.
  void FillRemoteAudioSetting(ConfRemoteSetting::Audio* audio);
  // The local cameras with their formats and configurations, the own
  // record's devices, the stored camera-control lines of cameras that are
  // there, the machine's serial ports, the video text and the video
  // options; untouched while the engine has no own attendee record.
  void FillRemoteVideoSetting(ConfRemoteSetting::Video* video);
  // The two parts' sources; GetLocalVideoState() answers false (and leaves
  // `state` alone) while the engine has no own attendee record.
  LocalAudioState GetLocalAudioState();
  bool GetLocalVideoState(LocalVideoState* state);
  // The serial ports a camera's control may use, as the enumerator below
  // names them; a peer's port name is checked against the same list.
  std::vector<std::string> GetSerialPortNames();
  // Where the serial ports come from (the machine's /dev by default).
  void SetSerialPortEnumeratorForTesting(
      std::unique_ptr<SerialPortEnumerator> enumerator);

  // The moves between the main venue and the discussion groups. Switching
  // is set from the start of a room change until the new room has been
  // entered: entry results and the screen-share follow-up are then
  // ignored. Returned-to-venue is set when the client heads back to the
  // main venue and cleared once the entry there has been told.
  void set_switching_room(bool switching) { switching_room_ = switching; }
  bool switching_room() const { return switching_room_; }
  void set_returned_to_venue(bool returned) { returned_to_venue_ = returned; }
  bool returned_to_venue() const { return returned_to_venue_; }
  // What the user holds in a room and takes along to the next one: taken
  // as the room is left for a group or for the main venue, given again at
  // the entry there.
  struct CarriedOwnState {
    std::string nickname;
    bool video_shared = false;
  };
  std::optional<CarriedOwnState>& carried_own_state() {
    return carried_own_state_;
  }
  // The temporary administrator right is the main venue's: noted as the
  // venue is left and asked for again, with the code the user applied
  // with, when the venue takes the user back.
  void set_venue_temp_administrator(bool held) {
    venue_temp_administrator_ = held;
  }
  bool venue_temp_administrator() const { return venue_temp_administrator_; }
  // The code of the user's last application for the temporary
  // administrator right.
  void set_temp_administrator_code(const std::string& code) {
    temp_administrator_code_ = code;
  }
  const std::string& temp_administrator_code() const {
    return temp_administrator_code_;
  }
  // How many users want the engine's auxiliary server session; 0 again
  // with the per-conference state.
  int32_t& auxiliary_session_users() { return auxiliary_session_users_; }
  // The room the last entry request asked for (0 before any).
  void set_entering_room_id(uint32_t room_id) { entering_room_id_ = room_id; }
  // Set while a move of the own account that this client asked for is
  // unanswered: the room's move notice then is the own request's outcome,
  // not a group manager's move.
  void set_own_move_requested(bool requested) {
    own_move_requested_ = requested;
  }
  bool own_move_requested() const { return own_move_requested_; }
  uint32_t entering_room_id() const { return entering_room_id_; }

  // ConfWrapperHost.
  std::string GetSelfAccount() override;
  void EraseAccountInfo(const std::string& account) override;
  void ClearVotes() override;
  void AddOrUpdateVote(const QConfVote& vote) override;
  void SetVoteRefused(uint64_t vote_id, bool refused) override;
  void RemoveVote(uint64_t vote_id) override;
  void StartVote(uint64_t vote_id, const base::Time& time) override;
  void StopVote(uint64_t vote_id, const base::Time& time) override;
  void PublishVote(uint64_t vote_id) override;
  void TakeVoteBallots(const ConfVote& record) override;
  void AddVoteRecord(uint64_t vote_id,
                     const std::string& account,
                     const std::vector<int32_t>& choices,
                     const base::Time& time) override;
  void SetCurrentGroup(const QConfGroup& group) override;
  RemoteSettingControl* GetRemoteSettingControl() override;
  SerialPortEnumerator* GetSerialPortEnumerator() override;

  // ConfWhiteboardHost (GetEngine is the wrappers' host's).
  wb_launcher::WhiteboardSetting GetWhiteboardSetting() override;
  void SaveWhiteboardSetting(
      const wb_launcher::WhiteboardSetting& setting) override;
  QString GetProgramFolder() override;
  QString GetStartupLanguage() override;
  QString GetStartupTheme() override;
  bool CheckWhiteboardDataOperation() override;
  void SetPrimaryFrameAsideForScreenshot(bool aside) override;
  void ShowWhiteboardSettingPage() override;

  // ConfSettingDataDelegate.
  PtzSerialSetting* GetPtzSerialSettingByGuid(const std::string& guid,
                                              bool create) override;
  PtzPresetSetting* GetPtzPresetSettingByGuid(const std::string& guid,
                                              bool create) override;
  VirtualFileCameraEntry* NewVirtualCamera() override;
  ExternalDeviceEntry* NewExternalDevice(int32_t type) override;
  std::vector<std::string> GetMicrophoneNames() override;
  std::vector<std::string> GetSpeakerNames() override;

  // ConfVoteGroupRecords::Context.
  bool IsSelfAccount(const std::string& account) override;
  std::string GetNameOrAccount(const std::string& account) override;
  // Role 4 leads group discussions and counts as unrestricted.
  bool IsSelfRoleType4() override;
  uint32_t GetStartupRoomId() override;
  bool IsCurrentRoom() override;
  std::optional<QConfStartupOptions> GetStartupOptions() override;

  // VoteSession::Room: the vote records and the own user.
  std::vector<QConfVote> RoomVotes() override;
  std::optional<QConfVote> FindRoomVote(uint64_t vote_id) override;
  bool IsRoomVoteRefused(uint64_t vote_id) override;
  std::string OwnAccount() override;
  bool IsOwnAccount(const std::string& account) override;
  bool MayManageVotes() override;

  // ChatSession::Room (with OwnAccount above): the attendee records, the
  // engine's attendees and the run state.
  std::optional<QConfAttendee> FindRoomAttendee(
      const std::string& account) override;
  bool IsAttendeeOnline(const std::string& account) override;
  std::optional<QConfRunState> RoomRunState() override;
  bool IsOwnSpeechUnrestricted() override;

  // LayoutSyncSession::Room (with the attendee records, the run state and
  // the own account above): the room's synchronisation state and the
  // remembered refusal (whiteboard_editable).
  std::optional<QConfSyncState> RoomSyncState() override;
  bool RefusesUnforcedSync() override;

  // The chat's emoji table: made and filled by Init, deleted by Uninit;
  // null outside them.
  EmojiManager* emoji_manager() { return emoji_manager_.get(); }
  // Init's emoji step: makes the table when there is none, then fills it
  // for the start-up theme.
  void InitEmojiData();
  // The text-message side window, made when missing by the maker the chat
  // library registers; whether it exists (none without a maker).
  bool CreateTextMessageWindow();
  // The windows of the libraries above this one are made through their
  // entries in the window registry (conf_window_registry.h), which those
  // libraries fill at the program's start. CreateParticipantsWindow runs
  // the participants side window's maker and tells whether the window
  // exists.
  bool CreateParticipantsWindow();
  // The same for the "My device" side window, which lives in the device
  // library.
  bool CreateDeviceWindow();
  // The whiteboard host of the module panel (conf_whiteboard_window.h):
  // made by CreateWhiteboardWindow, at the conference's start, only with a
  // maker of the whiteboard window and while the room's start-up options
  // leave the whiteboard on; registered as the dockable whiteboard window
  // and deleted by Uninit. Whether it exists. SetWhiteboardWindowMaker
  // sets the registry's entry (null: none).
  using WhiteboardWindowMaker = ConfHostedWindowMaker;
  void SetWhiteboardWindowMaker(WhiteboardWindowMaker maker) {
    ConfWindowRegistry::Set<ConfWindow::kWhiteboard>(maker);
  }
  bool CreateWhiteboardWindow();
  void DestroyWhiteboardWindow();
  // The media player: CreateMediaPlayerWindow runs its maker at the
  // conference's start unless the room's start-up options switch the media
  // player off; the window registers itself as the dockable media player.
  // Whether it exists. DestroyMediaPlayerWindow (and Uninit) delete it.
  bool CreateMediaPlayerWindow();
  void DestroyMediaPlayerWindow();
  // The file-share window likewise: made by its maker at the conference's
  // start unless the room's start-up options switch file sharing off; it
  // registers itself as the dockable file share.
  bool CreateFileShareWindow();
  void DestroyFileShareWindow();
  ConfWhiteboardWindow* whiteboard_window() const {
    return whiteboard_window_.get();
  }
  // The group discussion windows' entries (null: none): the one "Group
  // discussion" dialog shown over `parent`, and the progress dialog of a
  // switch into the room `room_id`, shown over the primary frame `parent`,
  // which starts the switch. Each answers whether it showed its window.
  struct GroupDiscussionMakers {
    ConfWindowShower show_dialog = nullptr;
    ConfRoomSwitchShower show_join_progress = nullptr;
  };
  void SetGroupDiscussionMakers(const GroupDiscussionMakers& makers) {
    ConfWindowRegistry::Set<ConfWindow::kGroupDiscussion>(makers.show_dialog);
    ConfWindowRegistry::Set<ConfWindow::kGroupJoinProgress>(
        makers.show_join_progress);
  }
  // The room authority dialog, opened over the primary main frame and
  // shown without blocking; false (and nothing opened) without an opener.
  bool ShowRoomAuthorityDialog();
  // The participant settings menu of `account` at the screen point
  // `global`, popped up when the own rights give it entries; false (and
  // nothing opened) without an opener.
  bool ShowParticipantMenu(const std::string& account, const QPoint& global);
  // The "System setting" dialog's maker builds a new dialog under `parent`
  // on `page`, not shown (null: none is made).
  using SettingDialogMaker = ConfDialogMaker;
  void SetSettingDialogMaker(SettingDialogMaker maker) {
    ConfWindowRegistry::Set<ConfWindow::kSystemSetting>(maker);
  }
  // The audio and video test dialog's maker, likewise: mode 0 tests both,
  // any other mode the sound alone.
  using AVTestDialogMaker = ConfDialogMaker;
  void SetAVTestDialogMaker(AVTestDialogMaker maker) {
    ConfWindowRegistry::Set<ConfWindow::kAudioTest>(maker);
  }
  // The monitoring and server switching windows' openers (null: none)
  // show the window of an account and the process's server switching
  // window.
  struct DiagnosticsWindowOpeners {
    ConfAccountWindowOpener show_monitor = nullptr;
    ConfWindowOpener show_switch_server = nullptr;
  };
  void SetDiagnosticsWindowOpeners(const DiagnosticsWindowOpeners& openers) {
    ConfWindowRegistry::Set<ConfWindow::kMonitoring>(openers.show_monitor);
    ConfWindowRegistry::Set<ConfWindow::kServerSwitching>(
        openers.show_switch_server);
  }
  // False (and nothing opened) without an opener.
  bool ShowMonitorWindow(const std::string& account);
  bool ShowSwitchServerWindow();
  // The remote setting dialog's opener shows the one dialog of the
  // participant `account` (null: none).
  using AccountDialogOpener = ConfAccountWindowOpener;
  void SetRemoteSettingDialogOpener(AccountDialogOpener opener) {
    ConfWindowRegistry::Set<ConfWindow::kRemoteParticipantSetting>(opener);
  }
  // False (and nothing opened) without an opener.
  bool ShowRemoteSettingDialog(const std::string& account);
  // The account that asked to control, or controls, the own desktop;
  // forgotten when it leaves the room.
  const std::string& remote_control_account() const {
    return remote_control_account_;
  }
  void set_remote_control_account(const std::string& account) {
    remote_control_account_ = account;
  }
  // What the own share captures: the screen's index, or the window's id,
  // as the last share request named it.
  int64_t screen_share_source() const { return screen_share_source_; }
  void set_screen_share_source(int64_t source) {
    screen_share_source_ = source;
  }
  // Every account's information, ordered by account.
  const std::map<std::string, std::unique_ptr<ConfAccountInfo>>& account_infos()
      const {
    return account_infos_;
  }
  // --- The video tools: snapshots, the round tour, voice stimulation,
  // external devices and camera control (conf_data_center_video_tools.cc).
  // The folders of video snapshots (the settings' snapshots_path, else the
  // user data folder's VideoSnapshot) and of temporary files, created;
  // empty when they cannot be had.
  base::FilePath GetVideoSnapshotDir();
  base::FilePath GetTempDir();
  // The frame the round tour runs on, -1 while none runs.
  int round_tour_frame_index() const { return round_tour_frame_index_; }
  void set_round_tour_frame_index(int frame_index) {
    round_tour_frame_index_ = frame_index;
  }
  // The room's preview mode when the tour started.
  int32_t remembered_preview_mode() const { return remembered_preview_mode_; }
  void set_remembered_preview_mode(int32_t mode) {
    remembered_preview_mode_ = mode;
  }
  // Voice stimulation always brings the speaker into the primary frame.
  int voice_stimulation_frame_index() const { return 0; }
  // One item "%1 screen" (the frame index + 1) per main frame, its frame
  // index as the item's data.
  void FillScreenIndexCombo(QComboBox* combo);
  // The camera's capture formats (item data tag_LocalResolutionData), the
  // one in force selected; what is in force, all zero when none of the
  // offered formats is (conf_data_center_video_tools.cc).
  vv::VideoFormat FillPixelFormatCombo(QComboBox* combo, uint32_t device);
  // --- The remembered camera settings and external devices
  // (conf_data_center_devices.cc). Per-camera records are kept under the
  // camera's unique identifier text; the operations that say they save
  // write the settings file before they return.
  //
  // The capture configuration stored for the camera: false when none is.
  bool GetVideoCaptureSetting(uint32_t device, VideoCaptureConfig* config);
  // Stores it, replacing an older one, and saves.
  void SetVideoCaptureSetting(uint32_t device,
                              const VideoCaptureConfig& config);
  // Hands the stored configuration to the video module; nothing when none
  // is stored.
  void ApplyVideoDeviceSetting(uint32_t device);

  // The stored serial line of a local camera (kind 0), made with protocol
  // 2 and 9600 baud when missing and `create`; null for other kinds and
  // devices the video module does not name.
  PtzSerialSetting* GetPtzSerialSetting(uint32_t device, bool create);
  // Drops a local camera's serial line (does not save).
  void RemovePtzSerialSetting(uint32_t device);
  // The stored presets of a local (kind 0) or network (kind 2) camera.
  PtzPresetSetting* GetPtzPresetSetting(uint32_t device, bool create);
  // Sends the camera to a stored preset: the camera-control module's
  // answer, or -2000 (nothing sent) when the camera has no such preset.
  int GotoPtzPreset(uint32_t device, const std::string& token);
  // Stores the camera's present position as the preset `token` (a preset
  // number) through the camera-control module; on its 0 the preset is
  // kept under `name`, becomes the default when `make_default` or stops
  // being it otherwise, and the settings are saved. -2000 for a camera
  // that takes no presets or a token that is no preset number.
  int SavePtzPreset(uint32_t device,
                    const std::string& token,
                    const std::string& name,
                    bool make_default);
  // Forgets a stored preset (the camera is not told) and saves.
  void RemovePtzPreset(uint32_t device, const std::string& token);
  // Drops all of a camera's presets (does not save).
  void RemovePtzPresetSetting(uint32_t device);

  VirtualFileCameraEntry* FindVirtualCamera(int32_t id);
  VirtualFileCameraEntry* FindVirtualCameraByPath(const std::string& path);
  // A new unique path (no extension) in the virtual camera folder, where a
  // picture chosen for a virtual camera is copied; empty without folders.
  QString NewVirtualCameraFilePath();
  // Opens the entry's file as a camera through the engine: false for an
  // unknown id; whether it is open.
  bool OpenVirtualCamera(int32_t id);
  // Closes the first entry with the path.
  void CloseVirtualCamera(const std::string& path);
  // Closes the entry when it is open, drops it and the copy of its file in
  // the virtual camera folder, and saves; an unknown id does nothing.
  void RemoveVirtualCamera(int32_t id);
  // Opens every entry set to connect by itself that is not open.
  void OpenRememberedVirtualCameras();

  ExternalDeviceEntry* FindExternalDeviceById(int32_t id);
  // The network camera (type 1) or network stream (type 2) entry whose
  // module handle is the video device's number, or null.
  ExternalDeviceEntry* FindExternalDevice(int32_t type, uint32_t device);
  // The entry behind a video device of kind 2 (network camera) or 3
  // (network stream), or null.
  ExternalDeviceEntry* FindExternalDeviceByVideoId(uint32_t device);
  // Opens the camera's profile (its channel index) or the stream through
  // its module and keeps the module's handle: whether it is open.
  bool OpenWebCamera(ExternalDeviceEntry* entry);
  bool OpenNetworkStreaming(ExternalDeviceEntry* entry);
  // Closes the entry's camera or stream when it is open, drops the entry
  // and saves the settings; an unknown id does nothing.
  void RemoveExternalDevice(int32_t id);
  // Closes every open camera and stream through its module; the entries
  // stay as they are.
  void CloseAllExternalDevices();
  // The conference start's reopening: streams open at once, cameras are
  // described one after the other (each request after the previous
  // answer) and opened when they name a profile.
  void OpenRememberedExternalDevices();
  // The ids of cameras still to be described, in order.
  const std::deque<int32_t>& pending_camera_info() const {
    return pending_camera_info_;
  }

  // Tests run the device operations over stand-ins of the camera-control,
  // IP camera and IP stream modules (null: the engine's own).
  struct DeviceModules {
    Ptz* ptz = nullptr;
    IPCamera* ip_camera = nullptr;
    IPStream* ip_stream = nullptr;
  };
  void SetDeviceModulesForTesting(const DeviceModules& modules) {
    device_modules_for_testing_ = modules;
  }

 private:
  ConfDataCenter();
  ~ConfDataCenter() override;

  // The engine while it has a room's records (the business module is past
  // idle); null otherwise.
  Base* EngineInRoom();
  void ReadDeveloperSwitch();
  bool LoadSettings();
  // The engine step and its tear-down.
  bool CreateEngineAndWrappers();
  void DestroyEngineAndWrappers();
  // Uninit's steps without its state change, also run by a failed Init.
  void TearDown();
  // The device modules the remembered devices are opened with.
  Ptz* PtzModule();
  IPCamera* IPCameraModule();
  IPStream* IPStreamModule();
  // Closes an external device through its module by its handle; the entry
  // itself is left as it is.
  void CloseExternalDeviceInModule(const ExternalDeviceEntry& entry);
  // The unique identifier text of a camera the video module describes;
  // empty when it does not.
  std::string VideoDeviceGuid(uint32_t device);
  // Describes the first camera of the queue that still has an entry.
  void RequestNextCameraInfo();
  void OnGetInfoResult(int32_t id, const IPCameraSearchResult& result);

  SEQUENCE_CHECKER(sequence_checker_);
  std::unique_ptr<StartupParameters> parameters_;
  std::unique_ptr<ConfFolders> folders_;
  std::unique_ptr<ConfSettingData> settings_;
  bool developer_switch_ = false;
  bool initialised_ = false;
  bool owns_gateway_ = true;
  common::ClientNetGateway* gateway_ = nullptr;
  std::unique_ptr<common::ClientNetGateway> owned_gateway_;
  std::unique_ptr<ConfEngineHolder> engine_holder_;
  std::unique_ptr<ConferenceSession> session_;
  std::unique_ptr<ConfControlCenter> control_center_;
  // What applies other participants' remote-setting requests
  // (conf_remote_setting_control.h); made with the business wrapper, which
  // uses it, and kept until the data center goes. Its serial ports live as
  // long.
  std::unique_ptr<RemoteSettingControl> remote_setting_control_;
  SerialPortEnumerator* remote_setting_serial_ports_ = nullptr;
  // The module wrappers, made in this order and deleted in the reverse.
  std::unique_ptr<ConfBusinessWrapper> business_wrapper_;
  std::unique_ptr<ConfAudioWrapper> audio_wrapper_;
  std::unique_ptr<ConfVideoWrapper> video_wrapper_;
  std::unique_ptr<ConfWhiteboardWrapper> whiteboard_wrapper_;
  std::unique_ptr<ConfMediaPlayerWrapper> media_player_wrapper_;
  std::unique_ptr<ConfFileShareWrapper> file_share_wrapper_;
  std::unique_ptr<ConfScreenShareProviderWrapper>
      screen_share_provider_wrapper_;
  std::unique_ptr<ConfScreenShareViewerWrapper> screen_share_viewer_wrapper_;
  std::unique_ptr<ConfPtzWrapper> ptz_wrapper_;
  std::unique_ptr<ConfRecordWrapper> record_wrapper_;
  std::unique_ptr<ConfPlaybackWrapper> playback_wrapper_;
  std::unique_ptr<ConfWebCameraWrapper> web_camera_wrapper_;
  std::unique_ptr<ConfNetworkStreamingWrapper> network_streaming_wrapper_;
  ConfTranslators translators_;
  ConfScreenTables screen_tables_;
  ConfVideoRoundTourQueue round_tour_queue_;
  QPointer<QWidget> media_player_window_;
  QPointer<QWidget> file_share_window_;
  std::unique_ptr<ConfWhiteboardWindow> whiteboard_window_;
  // The primary frame's state when a screenshot put it aside.
  bool frame_full_screen_before_screenshot_ = false;
  bool frame_maximized_before_screenshot_ = false;
  std::string remote_control_account_;
  int64_t screen_share_source_ = 0;
  int32_t next_device_entry_id_ = 0;
  std::map<std::string, std::unique_ptr<ConfAccountInfo>> account_infos_;
  std::map<int, ConfVideoArea*> video_areas_;
  std::unique_ptr<ConfFileShareTasks> file_share_tasks_;
  ConfVoteGroupRecords vote_group_records_{this};
  ConfHotKeyRegistry hot_keys_;
  MediaPlayState media_play_state_ = MEDIA_PLAY_STATE_STOPPED;
  int32_t next_playlist_id_ = 0;
  bool whiteboard_editable_ = false;
  bool is_first_enter_ = true;
  ConfMainframeFactory* mainframe_factory_ = nullptr;
  std::vector<ConfMainframeHost*> mainframes_;
  bool primary_full_screen_ = false;
  bool right_fold_before_full_screen_ = false;
  bool conference_entered_ = false;
  bool leaving_conference_ = false;
  int sync_deferral_ = 0;
  std::array<ConfDockableWindow*, kDockableKindCount> dockable_windows_{};
  bool manual_microphone_mute_ = false;
  std::unique_ptr<SerialPortEnumerator> serial_ports_;
  bool switching_room_ = false;
  bool returned_to_venue_ = false;
  std::optional<CarriedOwnState> carried_own_state_;
  bool venue_temp_administrator_ = false;
  std::string temp_administrator_code_;
  int32_t auxiliary_session_users_ = 0;
  uint32_t entering_room_id_ = 0;
  bool own_move_requested_ = false;
  std::unique_ptr<EmojiManager> emoji_manager_;
  int round_tour_frame_index_ = -1;
  int32_t remembered_preview_mode_ = 0;
  std::deque<int32_t> pending_camera_info_;
  // Set from a camera-information request until its answer.
  bool camera_info_requested_ = false;
  DeviceModules device_modules_for_testing_;
  base::WeakPtrFactory<ConfDataCenter> weak_factory_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_DATA_CENTER_H_
