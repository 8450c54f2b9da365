// ConfControlCenter: the one object through which the conference windows
// turn the user's actions into engine calls, and the broadcast channel
// through which they learn what happened. It keeps no conference state of
// its own: an operation reads the conference records through the engine,
// calls the module interfaces the wrappers hold, stores the user's choices
// in the settings and then emits its signals, in that order, so that a
// listener reading the engine or the settings inside a signal sees the new
// values.
//
// The class declares exactly its 144 signals and no slots: the signals'
// order is their index, which the windows and the tests rely on. Forwarders
// are plain operations named like a signal without its prefix that only
// emit it; those whose signal carries an out-parameter give back what the
// listener left in it (the initial value without a listener).
//
// One per process, made and owned by the data center from its
// initialisation (after the engine and the wrappers) to its shut-down. UI
// thread only; the audio wrapper calls the observer part on that thread.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_H_

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/file_path.h"
#include "core/vv/video/device_identity.h"
#include "core/vv/video/video_format.h"
#include "core/vv/video/video_rotation.h"
#include "core/vv/video/video_setting_codes.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_available_windows.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_hot_keys.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_mainframe_host.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_ui_types.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/session/recording_session.h"
#include "meeting/conference/ui/brivantel_wrapper/session/roster_model.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/conf_audio_wrapper.h"

class QWidget;

namespace conf {

class ConfScreenShareWindows;
class ConfVideoWindowContainer;

class ConfControlCenter : public QObject, public ConfAudioWrapper::Observer {
  Q_OBJECT

 public:
  // Joins the observers of `audio` (the data center's audio wrapper, which
  // outlives the control center), unless it is null. The recording
  // operations forward to `recording` (the data center's session, which
  // outlives the control center); without one nothing records. The
  // question for the room's accounts (sig_LoadOnlineAccountList) is
  // answered from `roster` (the data center's session's, which outlives
  // the control center) when there is one.
  explicit ConfControlCenter(ConfAudioWrapper* audio = nullptr,
                             RecordingSession* recording = nullptr,
                             RosterModel* roster = nullptr);
  ConfControlCenter(const ConfControlCenter&) = delete;
  ConfControlCenter& operator=(const ConfControlCenter&) = delete;
  ~ConfControlCenter() override;

  // ConfAudioWrapper::Observer.
  void OnVoiceSignalLevel(const std::string& speaker,
                          const ConfAudioWrapper::Levels& levels) override;

  // --- Speaking, rights and room attributes. ---
  // Own applications: 0 when the own record is in the asked state already,
  // else the business module's code.
  int ApplySpeak(bool apply);
  int ApplyKeynoteSpeaker(bool apply);
  int ApplyDataOperation(bool apply);
  int ApplySync(bool apply);
  // -2000 without an own record.
  int ApplyTempAdministrator(bool apply);
  int ApplyTempAdministratorWithPassword(const std::string& password);
  // Apply or cancel, whichever the own record calls for; false after a
  // refusal or failure, which a prompt shows.
  bool ToggleApplySpeak();
  bool ToggleApplyKeynoteSpeaker();
  // Rights of another account: -2000 when it is not in the room, 0 when it
  // is in the asked state already, else the business module's code.
  int AuthorizeSpeak(const std::string& account, bool on);
  int AuthorizeDataOperation(const std::string& account, bool on);
  int AuthorizeSync(const std::string& account, bool on);
  // Withdrawing the keynote role leaves the speaking right as it is.
  int AuthorizeKeynoteSpeaker(const std::string& account, bool on);
  int SetTempAdministrator(const std::string& account, bool on);
  int AuthorizeScreenShare(const std::string& account, bool on);
  int MuteAccountSpeaker(const std::string& account, bool mute);
  int MuteAccountMicrophone(const std::string& account, bool mute);
  // Room attributes: -2000 without a run state, 0 when it shows the asked
  // value already, else the business module's code.
  int LockRoom(bool lock);
  int SetFreeSpeechMode(bool free);
  int SetRoomAllowTextMessage(bool allow);
  int SetRoomAllowRecord(bool allow);
  int LockScreen(bool lock);
  int SetRoomAllowSpeech(bool allow);
  int SetRoomAllMute(bool mute);
  int SetPreviewVideoMode(int mode);
  int SetRoomAllowLive(bool allow);
  int SetForcedSync(bool on);
  // Checks before an action is offered; the Check ones prompt a refusal.
  void UpdateDataOperation();
  bool CheckDataOperation();
  bool CheckRoomAllMute();
  bool IsRoundTourUnblocked();
  void CheckRoundTourWithSpeakers();
  bool IsSpeechManaged();
  // Tells in a toast what sharing or recording the own window changes.
  void ConfirmShareOwnerUIChange(bool from_recording_settings);
  // The screen share's stored choices: whether the computer's sound goes
  // with the shared screen (the provider is switched when it differs) and
  // whether the program's own windows are shared (told with
  // sig_ShareOwnerUIWhenScreenShare when it changed).
  void EnableShareAudio(bool on);
  void ShareOwnerUIWhenScreenShare(bool share);
  // Remembers the source (a screen's index, or a window's id when
  // `is_window`), selects it for capture and asks the room to let the own
  // client share; the business module's code (0 when sent). The room's
  // answer comes as OnRequestScreenShareResult.
  int RequestScreenShare(bool is_window, int32_t source);
  // The own share's windows: granted (`start`), the primary frame steps
  // aside, the video area floats, the tool bar sits at the top centre and
  // a shared window is brought up; ended, all comes back, the room is
  // told, the tool bar and the annotation window close, and a client that
  // follows another's synchronisation takes its layout again. Emits
  // sig_VisibleFrame, sig_PopupVideoContainer (and sig_PopupTextMessage,
  // sig_ScreenShareNotepads when ending), then sig_ScreenShare(start).
  void ScreenShare(bool start);
  // Whether the tool bar serves the own share now.
  bool IsOwnScreenShareArranged() const;
  // The viewer's first watched sharer (the smallest account), or empty.
  static std::string FirstViewedScreenSharer();
  // Another participant's share watched (`view`) or no more: with
  // automatic viewing the frame steps aside and the video area floats,
  // otherwise a prompt says how to open it; the tool bar and the viewer
  // follow. Emits sig_ScreenShareView last.
  void ScreenShareView(const std::string& sharer, bool view);
  // The watched share hidden for a while or shown again; emits
  // sig_ScreenShareHideView last.
  void ScreenShareHideView(const std::string& sharer, bool hide);
  // Opens the annotation window over the share target, or closes it;
  // emits sig_ScreenShareNotepads(show).
  void ShowScreenShareNotepads(bool show);
  // The share's settings: the engine is set only where its value differs,
  // the file saved only when the stored value changed; no signal.
  void SetScreenShareCaptureFps(int fps);
  void SetScreenShareEncodeQuality(int quality);
  // Stored when it differs; sig_ChangeScreenShareDisplayMode in any case.
  void ChangeScreenShareDisplayMode(PvShareDesktopDisplayModes mode);
  // Offers to open the screen snapshot folder.
  void ShowScreenSnapshotFolderTip();
  // The share's windows, installed at start-up by their library (null:
  // none); not owned.
  static void SetScreenShareWindows(ConfScreenShareWindows* windows);
  // The room attribute's failure or notice as a toast.
  void PromptRoomAttributeResult(int error, int kind, int value);
  // Renames the own user and the own cameras that showed the old name.
  int ChangeNickname(const std::string& new_name);

  // --- Audio and video settings. ---
  // Each brings the engine to the new value only where it differs, stores
  // the choice in the settings (the file is rewritten only when a stored
  // value changed) and emits its signal last. Device identities of sound
  // devices are their GUIDs; -2000 names one the engine does not list.
  void EnableLoopbackInputAudioDevice(bool enable);
  int ChangeAudioOutputDevice(const std::string& guid);
  int ChangeAudioInputDevice(const std::string& guid);
  // Both give back the engine's code (0 when nothing needed changing).
  int AudioOutputMute(bool mute);
  // An automatic unmute leaves a microphone the user muted by hand muted.
  int AudioInputMute(bool mute, bool is_manual);
  void ToggleMicrophone();
  // A volume above 0 unmutes, 0 mutes.
  int ChangeAudioOutputVolume(double volume);
  int ChangeAudioInputVolume(double volume);
  void UseNewAudioOutputDevice(bool use);
  void UseNewAudioInputDevice(bool use);
  int SetToneAdjustment(int value);
  // The voice module's code when it refuses the pair; nothing is stored
  // then.
  int SetAudioCodecType(PvVoiceCodecModes codec_mode,
                        PvVoiceDelayModes delay_mode);
  int EnableEchoControlMode(bool enable);
  int EnableNoiseSuppression(bool enable);
  int EnableAutomaticGainControl(bool enable);
  int EnableVoiceActivationDetection(bool enable);
  int EnableHighPassFilter(bool enable);
  int EnableComfortableNoise(bool enable);
  int SetAudioIoMode(int mode);

  // Sharing and the own cameras; device names and flags live in the own
  // attendee record, the user's choices in the settings by device GUID.
  bool ToggleShareVideo();
  int ShareVideo(bool share);
  int SwitchToNextMainVideo();
  int SwitchMainVideo(vv::DeviceIdentity device);
  int DisableVideoDevice(vv::DeviceIdentity device, bool disable);
  int DisableRemotePreviewVideo(vv::DeviceIdentity device, bool disable);
  // An empty name restores the video module's name of the device.
  int ChangeVideoDeviceName(vv::DeviceIdentity device, const std::string& name);
  int ChangeVideoShowName(vv::DeviceIdentity device,
                          const std::string& show_name);
  // Capture configuration of one camera, read from and written back to the
  // video module and (but for the format) stored by the data center.
  int ToggleVideoMirror(vv::DeviceIdentity device, bool x_axis);
  // 0, 90, 180, 270 and back to 0.
  int RotateVideoDevice(vv::DeviceIdentity device);
  int ChangeVideoFormat(vv::DeviceIdentity device,
                        const vv::VideoFormat& format);
  int ChangeVideoEncodeResolution(vv::DeviceIdentity device,
                                  int width,
                                  int height);
  // A rate below 1 is refused (-2000) and nothing is stored.
  int ChangeVideoEncodeFps(vv::DeviceIdentity device, int fps);
  int ChangeVideoEncodeQuality(vv::DeviceIdentity device, int quality);

  // The text drawn into videos and the video display and tuning switches.
  struct VideoTextPosition {
    int32_t position = 0;  // one of nine places
    int32_t x_offset = 0;
    int32_t y_offset = 0;
  };
  int SetVideoTextType(int type);
  // The configuration's point size is its `reserved` field.
  int SetVideoTextConfig(const VideoTextConfig& config,
                         const VideoTextPosition& position);
  void DisplayVideoVolumeBar(bool show);
  void SetVideoFillWindowMode(int mode);
  void EnableVideoJitter(bool enable);
  void EnablePreviewActivityDetection(bool enable);
  void EnableSVCSend(bool enable);
  void SetSVCRecvType(int type);
  void SetDegradationPreference(int preference);
  void SetEncodeRCMode(int mode);
  void SetQualityScale(double scale);
  void EnableHardwareAccelerated(bool enable);
  void SetCompatibleAcquisitionCard(bool enable);
  void ShowVideoDebugInfo(bool enable);

  // --- Media play, file share and chat. ---
  // Whether the own client may play media into the room now.
  bool CheckMediaPlayPermission();
  void ChangeMediaPlayState(MediaPlayState state);
  // Adds the paths not listed yet with `type` (1 local file, 0 address);
  // the number added.
  int AddMediaPlaylistInfo(const QStringList& paths, uint8_t type);
  void RemovePlaylistItem(int id);
  void MediaStop();
  void ChangeMediaPlayRemoteResolution(MediaPlaybackResolution resolution);
  void ChangeMediaPlayRemoteQuality(MediaPlaybackQuality quality);
  void ChangeMediaPlaybackMode(int mode);
  // Clamped to 0..100; the media player module's code.
  int SetMediaPlayerVolume(int volume);
  void ApplyMediaPlay(int index);
  // The room's file-share limits; a refusal is prompted.
  bool CheckFileShareCount(uint32_t count);
  bool CheckFileShareSize(uint64_t size);
  void RemoveFileShare(const conf::QFileStore& file, bool send_request);
  int SendTextMessage(const QConfTextMessage& message);

  // --- Main frames, layout and synchronised state. ---
  // Window control: each emits its signal; Restore then sends the
  // synchronisation state, FullScreen keeps frame 0's request in the data
  // center.
  void Restore(int frame_index);
  void FullScreen(int frame_index, bool full);
  void TransferVideoContainer(int frame_index, QWidget* widget, bool transfer);
  // Each emits its signal, then sends the synchronisation state.
  void PopupWhiteboard(bool popup);
  void PopupParticipants(int frame_index, bool popup);
  void PopupTextMessage(int frame_index, bool popup);
  // Remembered choices: each stores its value in the settings when their
  // use_last is on, emits its signal, then sends the synchronisation
  // state. A layout of 0 does nothing at all.
  void ChangeLayout(int frame_index, PvConferenceLayout layout);
  void SetCurrentModule(int frame_index, PvConferenceDataModule module);
  void SwitchFunctionPanelModule(int frame_index, FunctionPanelModule module);
  void FoldLeftPanel(int frame_index, bool fold);
  void FoldRightPanel(int frame_index, bool fold);
  // Frame 0 returns to its stored video layout.
  void ApplyStoredVideoLayout();
  // A video-only frame for screen |frame_index|, full screen on that screen
  // (hidden when the screen is missing); null for an index that has a frame
  // or a ninth frame.
  ConfMainframeHost* CreateScreenFrame(int frame_index);
  // Closes frame |frame_index| with its videos and takes it off the list.
  void CloseAllFrameVideo(int frame_index);
  // While the room's synchronisation is on with the own account as syncer
  // and no batch holds it back, sends a record of every frame and docked
  // window.
  void SendSyncState();
  // Makes the local frames follow a syncer's record.
  void ApplySyncState(const ConfSyncState_Data& data);
  // Whether the local whiteboard stays editable against the host's
  // synchronisation; |remember| keeps it as the refusal the main menu
  // shows. Clearing it applies the room's current record again.
  void SetWhiteboardEditable(bool editable, bool remember);
  // The audio/video test and the system setting dialogs come with the
  // settings windows; until then these open nothing.
  void ShowAVTestDialog(int mode);
  void ShowSettingDialog(int page);
  // |layout| as frame |frame_index| shows it: the two module layouts stand
  // for the frame's video layout while no data module has a window.
  static PvConferenceLayout OfferedLayout(int frame_index,
                                          PvConferenceLayout layout);

  // --- Video windows of accounts. ---
  // Shows the account's device in a cell of the frame's video area: 0, 1
  // when the attendee, its device, its record or the area is missing, 3
  // when the frame shows the device already, 4 when the area gives no cell.
  int OpenAccountVideo(const std::string& account,
                       uint32_t device,
                       int frame_index,
                       int origin);
  // Shows the video in a given cell (a renderer made when it has none);
  // the caller keeps its own records. Nothing for a null cell.
  void AttachVideoRender(const std::string& account,
                         uint32_t device,
                         ConfVideoWindowContainer* cell);
  // Every camera-like device of the attendee, opened with origin 2; 1
  // without the attendee or its record.
  int OpenAccountAllVideo(const std::string& account, int frame_index);
  // Empties the cell: its renderer and source go, a remote view is counted
  // off, and the cell keeps no account.
  void CloseContainerVideo(ConfVideoWindowContainer* cell);
  void ShowDeviceNameInCell(const std::string& account,
                            uint32_t device,
                            ConfVideoWindowContainer* cell);
  // 0, 1 when the record or the area is missing, 2 when the frame does not
  // show the device. With `mode` 1 the caller keeps the cell.
  int CloseVideoInWindow(const std::string& account,
                         uint32_t device,
                         int frame_index,
                         int mode);
  // As CloseVideoInWindow, but a video opened by hand or by the host's
  // synchronisation stays.
  int CloseAccountVideo(const std::string& account,
                        uint32_t device,
                        int frame_index,
                        int mode);
  // The device in every frame; 1 without a record or device entry.
  int CloseAccountDeviceVideo(const std::string& account, uint32_t device);
  // Every device of the account in every frame; 1 without a record.
  int CloseAccountVideos(const std::string& account);
  // Every device but `keep` in the frame, as CloseAccountVideo with mode 2.
  int CloseAccountAllVideo(const std::string& account,
                           uint32_t keep,
                           int frame_index);
  // Shows the new device in the old one's cell: 0, 1, 2, or 3 when the
  // frame shows the new device already.
  int MoveVideo(const std::string& account,
                uint32_t device,
                const std::string& new_account,
                uint32_t new_device,
                int frame_index,
                int origin);
  // The two videos' cells change places: 0, 1, or 2 when one is not shown.
  int SwapVideo(const std::string& account,
                uint32_t device,
                const std::string& other_account,
                uint32_t other_device,
                int frame_index);
  void MirrorVideo(int frame_index,
                   std::string account,
                   vv::DeviceIdentity dev_id,
                   vv::MirrorState mirror);

  // --- Video round tour and voice stimulation. ---
  // Runs the round tour's setting dialog modally.
  void ShowVideoRoundTourSettingDialog();
  // Stops a running tour; else opens the setting dialog unless it is open,
  // or warns while the room's synchronisation blocks a tour.
  void ToggleVideoRoundTour();
  // Announces a tour's start or end on the frame and keeps its
  // bookkeeping.
  void VideoRoundTour(int frame_index, bool start);
  // One step: each tour window takes the next video no window shows.
  void RoundTourNext();
  // Whether the setting dialog runs now.
  static bool IsRoundTourDialogOpen();

  // --- External devices and camera control. ---
  // Sound of a network camera or stream off or on.
  void SetExternalDeviceAudio(ExternalDeviceEntry* entry, bool disable);
  // The module's code; -2000 for an entry of another type.
  int SetExternalDeviceVolume(ExternalDeviceEntry* entry, int volume);
  void RemoveVirtualFileCameraDevice(int device_index);
  void RemoveWebCameraDevice(int device_index);
  void RemoveNetworkStreamingDevice(int device_index);
  // Camera control of a local camera over its stored serial line or of a
  // network camera, published to the room; 0, -2000 for a device without
  // setting, entry or control, else the module's or the room's refusal.
  int OpenPtzControl(vv::DeviceIdentity device, bool goto_default);
  // The serial part of it, also taken at start for every camera with a
  // stored serial line (before the control center exists).
  static int OpenSerialCameraControl(vv::DeviceIdentity device);
  // With `forget` the stored serial line goes too.
  void ClosePtzControl(vv::DeviceIdentity device, bool forget);
  // The camera-control module's code: 0, or -1 for a device without
  // control.
  int PtzStartMove(vv::DeviceIdentity device,
                   int direction,
                   const std::pair<int, int>& speeds);
  int PtzStartZoom(vv::DeviceIdentity device, bool zoom_out, int speed);
  int PtzStop(vv::DeviceIdentity device);

  // --- Entering and leaving the conference. ---
  // The entry record for `room_id` from the start-up parameters and the
  // settings; texts are cut to their field's bound on a character boundary.
  EntryConfInfo MakeEntryRecord(uint32_t room_id);
  // Starts entering `room_id`: 0, or the engine's refusal (-2008 while an
  // entry is under way or done, -108 for an address without a server).
  // The outcome arrives through the business wrapper.
  int EnterConferenceRoom(uint32_t room_id);
  // Prepares the client after the engine reported a successful entry:
  // start-up choices, the own devices' state reported to the room, and
  // sig_EnterConference.
  void EnterConference(bool is_first_enter);
  // Leaves the room in order: recordings and media play stopped, the exit
  // sent, the settings saved (sig_SaveConfig first), and sig_ExitConference
  // when `emit_exit`.
  void ExitConference(bool emit_exit);
  // Emits sig_CheckNeedJoinGroupDiscussion when the own discussion group is
  // not the room the client sits in.
  void CheckNeedJoinGroupDiscussion(bool is_first_enter, bool is_from_admin);

  // --- Interaction windows, discussion groups and hot keys. ---
  // The vote, sign-in, roll call and subtitle setting dialogs live in
  // libraries above this one, which register their openers in the window
  // registry at start-up (null: none); SetWindowOpener sets the entry of a
  // window whose maker is a plain opener (conf_window_registry.h) and
  // ignores any other. OpenWindow runs the window's opener and tells
  // whether there was one.
  using WindowOpener = ConfWindowOpener;
  static void SetWindowOpener(ConfWindow window, WindowOpener opener);
  static bool OpenWindow(ConfWindow window);
  // The subtitle window's show-or-update and close, the registry's entries
  // of the subtitle strip (null: none).
  using SubtitleUpdater = ConfSubtitleShower;
  using SubtitleCloser = ConfWindowOpener;
  static void SetSubtitleWindowHooks(SubtitleUpdater update,
                                     SubtitleCloser close);
  // The notes window over the own share lives in a library above this
  // one and follows this class's signals: its follower, installed at
  // start-up (null: none), is handed every control center made afterwards
  // once, from the constructor.
  using SignalFollower = void (*)(ConfControlCenter* control);
  static void SetScreenShareNotepadsFollower(SignalFollower follower);
  void ShowVoteDialog();
  void ShowGroupDiscussionDialog();
  void UpdateSubtitleWindow(const QConfSubtitle& subtitle);
  void CloseSubtitleWindow();
  // Sends `account` into discussion group `group_id` (0: back to the main
  // venue): 0 once sent, -2008 outside a room.
  int MoveAccountToGroup(const std::string& account, uint32_t group_id);
  // Leaves the room for the room of `group_id` (without
  // sig_ExitConference) and forgets the per-conference state; the client
  // counts as switching rooms until EnterGroupDiscussion.
  void PrepareJoinGroupDiscussion(uint32_t group_id);
  void EnterGroupDiscussion();
  // Whether applicants for speech take a speaker seat by themselves; saved.
  void AddApplySpeakerToSeat(bool add);
  // Counted use of the engine's auxiliary server session: it stays wanted
  // while one acquisition is not released.
  void AcquireAuxiliarySession();
  void ReleaseAuxiliarySession();
  // Switches all hot keys on or off; saved, and told only on a change.
  void OpenHotKey(bool open);
  void SetHotKey(HotkeyType type, HotkeyState state, QKeySequence key);
  // Runs the action of a hot key while hot keys are on.
  void ExecuteHotKey(HotkeyType type);
  void SetPrimaryFrameFullScreen(bool full);

  // --- Recording, live streaming and playback. ---
  // The recording session decides; these keep the operations' names and
  // add the user's settings. Local recordings go into the recording folder
  // under names the data center makes; a start that cannot make a name
  // answers -2000, and one whose folder's file system has less than 100 MiB
  // free answers -2600 before anything is handed to the record module.
  // Other answers are the record or business module's.
  static constexpr int64_t kMinRecordFreeSpace =
      RecordingSession::kMinFreeSpace;
  static constexpr int kRecordNoFileName = RecordingSession::kNoFileName;
  static constexpr int kRecordNoDiskSpace = RecordingSession::kNoDiskSpace;
  // Null without a session.
  RecordingSession* recording() const { return recording_; }
  // The free bytes where a path will be written, -1 when unknown; by
  // default the file system's own answer. A null query restores it.
  using FreeDiskSpaceQuery = RecordingSession::FreeDiskSpaceQuery;
  void SetFreeDiskSpaceQuery(FreeDiskSpaceQuery query);
  // Start: emits sig_ConfRecord(true) unless a local recording runs (the
  // control bar then starts the kind the settings choose). Stop: stops all
  // four local recordings and emits sig_ConfRecord(false).
  void ConfRecord(bool start);
  // ConfRecord(true) while no local recording runs, else ConfRecord(false).
  void ToggleConfRecord();
  int StartMixRecord(const std::vector<std::string>& accounts);
  int StartScreenRecord();
  int StartSinglePointRecord(const std::vector<std::string>& accounts);
  int StartModuleRecord(const std::vector<std::string>& accounts);
  // Offers to open `folder` in the recording's saved-file tip.
  void ShowRecordFolderTip(const base::FilePath& folder);
  // Start: emits sig_ConfLive(true) unless a live stream runs. Stop: stops
  // both live streams and emits sig_ConfLive(false).
  void ConfLive(bool start);
  // The live streams go to the settings' address, the push code appended
  // as its last path component.
  int StartMixLive(const std::vector<std::string>& accounts);
  int StartScreenLive();
  // Announces the own playback of `file` to the room: the business
  // module's refusal (-2008 outside a room), else sig_StartPlayback and 0.
  int StartPlayback(const base::FilePath& file);
  // Ends the announcement, closes the playback module and emits
  // sig_StopPlayback; always 0.
  int StopPlayback();

  // --- Forwarders: each only emits its signal. ---
  void NotifyExitConference();
  void EndConferenceCountDown(int remaining_time);
  void Minimization(int frame_index);
  void Maximization(int frame_index);
  void FullScreen();
  void FullScreenState(int frame_index, bool full);
  void VisibleFrame(int frame_index, bool visible);
  void PinningBar(int frame_index, bool pinned);
  void ShowBar();
  void Exit();
  void PopupVideoContainer(int frame_index, bool popup);
  void ShowPopupVideoContainer(int frame_index, bool show);
  void LoadOnlineAccountList(std::list<std::string>& account_list,
                             bool include_owner);
  void KickoutAccount(std::string account);
  void RefreshAccountVideo();
  void PopupVideoDevice(std::string account,
                        vv::DeviceIdentity dev_id,
                        int frame_index,
                        bool is_fullscreen);
  void CloseAccountPopupVideoDevice(std::string account,
                                    vv::DeviceIdentity dev_id);
  void NotifyCloseAllFrameVideo(int frame_index);
  void RotateVideo(int frame_index,
                   std::string account,
                   vv::DeviceIdentity dev_id,
                   vv::VideoRotation rotation);
  void VideoSnapshotToFile(int frame_index,
                           std::string account,
                           vv::DeviceIdentity dev_id);
  void VideoSnapshotToWhiteboard(int frame_index,
                                 std::string account,
                                 vv::DeviceIdentity dev_id);
  void ScreenShare();
  void ScreenShareViewFullScreen(bool fullscreen);
  void ScreenShareViewFullScreenState(bool fullscreen);
  void ScreenShareSnapshotToFile();
  void ScreenShareSnapshotToWhiteboard();
  void OpenMediaFiles();
  void OpenMediaFolder();
  void OpenMediaUrl();
  void MediaPrevious();
  void MediaPlay();
  void MediaPause();
  void NotifyMediaStop();
  void MediaNext();
  void ShowMediaPlayFullscreenControlWidget(bool show);
  int GetIdlePlaylistIndex();
  int GetNextPlaylistIndex(bool is_back, bool need_find);
  void SetCurrentPlaybackMedia(int index);
  void AddUploadFileTask(base::FilePath share_file,
                         std::vector<std::string> receiver_list);
  void StartFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void PauseFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void RemoveFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void OpenFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void UpdateUnreadMessageCount(int count);
  void GetSpeakSeatsAccountList(
      std::list<std::pair<std::string, std::string>>& account_list);
  void SetSpeakSeatsAccountList(
      std::list<std::pair<std::string, std::string>> account_list);
  void EmptySpeakSeatsAccountList();
  void SpeakSeatsAccountCount(int count);
  void SortSpeakSeats(bool ascending);
  uint32_t GetAccountGroupID(std::string account);
  void CancelCheckUpgrade();
  // Hands the installation of `build_version` to the upgrader program: its
  // copy outside the program folder, an encrypted parameter file that
  // starts this client again into the same conference, and the information
  // file the upgrader reads. True once the upgrader runs; each failure is
  // logged and shows no message (the caller's).
  bool LaunchUpgrader(const std::string& product_id,
                      const std::string& build_version,
                      const std::string& download_info);
 signals:
  // Conference and frames.
  void sig_EnterConference(bool is_first_enter);
  void sig_ExitConference();
  void sig_EndConferenceCountDown(int remaining_time);
  void sig_SaveConfig();
  void sig_Minimization(int frame_index);
  void sig_Maximization(int frame_index);
  void sig_Restore(int frame_index);
  void sig_FullScreen();
  void sig_FullScreen(int frame_index, bool full);
  void sig_FullScreenState(int frame_index, bool full);
  void sig_VisibleFrame(int frame_index, bool visible);
  void sig_PinningBar(int frame_index, bool pinned);
  void sig_ShowBar();
  void sig_HideBar();
  void sig_Exit();

  // Layout and panels.
  void sig_ChangeLayout(int frame_index, PvConferenceLayout layout);
  void sig_CurrentModule(int frame_index, PvConferenceDataModule module);
  void sig_SwitchFunctionPanelModule(int frame_index,
                                     FunctionPanelModule module);
  void sig_FoldLeftPanel(int frame_index, bool fold);
  void sig_FoldRightPanel(int frame_index, bool fold);
  void sig_PopupVideoContainer(int frame_index, bool popup);
  void sig_ShowPopupVideoContainer(int frame_index, bool show);
  void sig_TransferVideoContainer(int frame_index,
                                  QWidget* widget,
                                  bool transfer);
  void sig_PopupWhiteboard(bool popup);
  void sig_PopupParticipants(int frame_index, bool popup);
  void sig_PopupTextMessage(int frame_index, bool popup);

  // Accounts.
  // Appends the accounts in the room, ordered by account, the own one
  // only with `include_owner`; the roster answers it.
  void sig_LoadOnlineAccountList(std::list<std::string>& account_list,
                                 bool include_owner);
  void sig_UpdateNickname(std::string old_name, std::string new_name);
  void sig_DataOpChanged(bool enable);
  void sig_KickoutAccount(std::string account);
  void sig_UpdateVoiceSignalLevel(std::string account, uint32_t level);

  // Audio.
  void sig_EnableLoopbackInputAudioDevice(bool enable);
  void sig_ChangeAudioOutputDevice(std::string guid);
  void sig_ChangeAudioInputDevice(std::string guid);
  void sig_AudioOutputMute(bool mute);
  void sig_AudioInputMute(bool mute, bool is_manual);
  void sig_ChangeAudioOutputVolume(double volume);
  void sig_ChangeAudioInputVolume(double volume);
  void sig_UseNewAudioOutputDevice(bool use);
  void sig_UseNewAudioInputDevice(bool use);
  void sig_SetToneAdjustment(int value);
  void sig_SetAudioCodecType(PvVoiceCodecModes codec_mode,
                             PvVoiceDelayModes delay_mode);
  void sig_EnableEchoControlMode(bool enable);
  void sig_EnableNoiseSuppressionl(bool enable);
  void sig_EnableAutomaticGainControl(bool enable);
  void sig_EnableVoiceActivationDetection(bool enable);
  void sig_EnableHighPassFilter(bool enable);
  void sig_EnableComfortableNoise(bool enable);
  void sig_SetAudioIoMode(PvVoiceIOModes io_mode);

  // Video and devices.
  void sig_RefreshAccountVideo();
  void sig_ShareVideo(bool share);
  void sig_SwitchMainVideo(vv::DeviceIdentity old_dev_id,
                           vv::DeviceIdentity new_dev_id);
  void sig_DisableVideoDevice(vv::DeviceIdentity dev_id, bool disable);
  void sig_DisableRemotePreviewVideo(vv::DeviceIdentity dev_id, bool disable);
  void sig_ChangeVideoDeviceName(vv::DeviceIdentity dev_id, std::string name);
  void sig_ChangeVideoShowName(vv::DeviceIdentity dev_id, std::string name);
  void sig_ChangeVideoFormat(vv::DeviceIdentity dev_id, vv::VideoFormat format);
  void sig_ChangeVideoEncodeResolution(vv::DeviceIdentity dev_id,
                                       int width,
                                       int height);
  void sig_ChangeVideoEncodeFps(vv::DeviceIdentity dev_id, int fps);
  void sig_ChangeVideoEncodeQuality(vv::DeviceIdentity dev_id, int quality);
  void sig_SetVideoTextType(PvShowTextInVideoType type);
  void sig_DisplayVideoVolumeBar(bool show);
  void sig_VideoFillWindowMode(int mode);
  void sig_EnableVideoJitter(bool enable);
  void sig_EnablePreviewActivityDetection(bool enable);
  void sig_EnableSVCSend(bool enable);
  void sig_SetSVCRecvType(SVCBitStreamReceiveType type);
  void sig_SetDegradationPreference(vv::DegradationPreference type);
  void sig_SetEncodeRCMode(vv::VideoRateControlMode mode);
  void sig_SetQualityScale(double value);
  void sig_EnableHardwareAccelerated(bool enable);
  void sig_ShowVideoDebugInfo(bool enable);
  void sig_OpenVideoDevice(std::string account,
                           vv::DeviceIdentity dev_id,
                           int frame_index);
  void sig_CloseVideoDevice(std::string account,
                            vv::DeviceIdentity dev_id,
                            int frame_index);
  void sig_PopupVideoDevice(std::string account,
                            vv::DeviceIdentity dev_id,
                            int frame_index,
                            bool is_fullscreen);
  void sig_CloseAccountPopupVideoDevice(std::string account,
                                        vv::DeviceIdentity dev_id);
  void sig_CloseAllFrameVideo(int frame_index);
  void sig_RotateVideo(int frame_index,
                       std::string account,
                       vv::DeviceIdentity dev_id,
                       vv::VideoRotation rotation);
  void sig_MirrorVideo(int frame_index,
                       std::string account,
                       vv::DeviceIdentity dev_id,
                       vv::MirrorState mirror);
  void sig_VideoSnapshotToFile(int frame_index,
                               std::string account,
                               vv::DeviceIdentity dev_id);
  void sig_VideoSnapshotToWhiteboard(int frame_index,
                                     std::string account,
                                     vv::DeviceIdentity dev_id);
  void sig_VideoRoundTour(int frame_index, bool start);
  void sig_RoundTourNext(int id,
                         std::string account,
                         vv::DeviceIdentity dev_id,
                         int& open_count);
  void sig_EnableVirtualDesktopCamera(bool enable);
  void sig_RemoveVirtualFileCameraDevice(int device_index);
  void sig_RemoveWebCameraDevice(int device_index);
  void sig_RemoveNetworkStreamingDevice(int device_index);

  // Screen share.
  void sig_ScreenShare();
  void sig_ScreenShare(bool start);
  void sig_ScreenShareView(std::string sharer, bool is_view);
  void sig_ScreenShareViewFullScreen(bool fullscreen);
  void sig_ScreenShareViewFullScreenState(bool fullscreen);
  void sig_ScreenShareHideView(std::string sharer, bool is_hide);
  void sig_ScreenShareNotepads(bool show);
  void sig_ScreenShareSnapshotToFile();
  void sig_ScreenShareSnapshotToWhiteboard();
  void sig_ChangeScreenShareDisplayMode(PvShareDesktopDisplayModes mode);
  void sig_ShareOwnerUIWhenScreenShare(bool share);

  // Media player.
  void sig_OpenMediaFiles();
  void sig_OpenMediaFolder();
  void sig_OpenMediaUrl();
  void sig_MediaPrevious();
  void sig_MediaPlay();
  void sig_MediaPause();
  void sig_MediaStop();
  void sig_MediaNext();
  void sig_ChangeMediaPlayState(MediaPlayState state);
  void sig_PopupMediaPlaylist(bool popup);
  void sig_ShowMediaPlayFullscreenControlWidget(bool show);
  void sig_AddMediaPlaylistInfo(tag_MediaPlaylistInfo info);
  void sig_CleanUpMediaPlaylist(bool clean_all);
  void sig_GetIdlePlaylistIndex(int& index);
  void sig_GetNextPlaylistIndex(int& index, bool is_back, bool need_find);
  void sig_SetCurrentPlaybackMedia(int index);
  void sig_ChangeMediaPlayRemoteResolution(MediaPlaybackResolution resolution);
  void sig_ChangeMediaPlayRemoteQuality(MediaPlaybackQuality quality);
  void sig_ChangeMediaPlaybackMode(int mode);
  void sig_ApplyMediaPlay(int index);
  void sig_MediaStartPlay();

  // File share and chat.
  void sig_AddUploadFileTask(base::FilePath share_file,
                             std::vector<std::string> receiver_list);
  void sig_RemoveFileShare(conf::QFileStore file_store);
  void sig_StartFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void sig_PauseFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void sig_RemoveFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void sig_OpenFileShareTask(conf::FileShare::TaskId task_id, bool is_upload);
  void sig_UpdateUnreadMessageCount(int count);

  // Recording, live and playback.
  void sig_ConfRecord(bool start);
  void sig_ConfLive(bool start);
  // A live stream has started (true) or every live stream has stopped.
  void sig_LiveState(bool live);
  void sig_StartPlayback();
  void sig_StopPlayback();

  // Speaker seats.
  // The seats the user placed in the seats list (account and shown name;
  // the automatic seats of applicants left out). The seats list answers
  // it: the placed seats are the user's arrangement, not the room's.
  void sig_GetSpeakSeatsAccountList(
      std::list<std::pair<std::string, std::string>>& account_list);
  void sig_SetSpeakSeatsAccountList(
      std::list<std::pair<std::string, std::string>> account_list);
  void sig_EmptySpeakSeatsAccountList();
  void sig_SpeakSeatsAccountCount(int count);
  void sig_SortSpeakSeats(bool ascending);
  void sig_AddApplySpeakerToSeat(bool add);

  // Discussion groups.
  // The group the plan in the discussion group list puts the account in
  // (0 for none). The list answers it: the user edits the plan there
  // before it goes to the room.
  void sig_GetAccountGroupID(std::string account, uint32_t& group_id);
  void sig_MoveAccountToGroup(std::string account, uint32_t group_id);
  void sig_CheckNeedJoinGroupDiscussion(uint32_t current_group_id,
                                        uint32_t join_group_id,
                                        bool is_first_enter,
                                        bool is_from_admin);
  void sig_PrepareJoinGroupDiscussion(uint32_t group_id);
  void sig_EnterGroupDiscussion();

  // Hot keys.
  void sig_OpenHotKey(bool open);
  void sig_SetHotKey(HotkeyType type, HotkeyState state, QKeySequence key);

  // Upgrade.
  void sig_CancelCheckUpgrade();

 private:
  // The audio wrapper whose observers this joined; null for none.
  ConfAudioWrapper* const audio_;
  RecordingSession* const recording_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_CONTROL_CENTER_H_
