// The seventeen interfaces through which the user interface reaches the
// conference client. One engine object implements them all (engine_impl.h);
// every interface but Engine has Release, which drops one of the engine's
// references, at its fixed position. The wrappers call the operations by
// position, so their order is fixed. Operations answer 0 for success or a
// negative code (meeting/common/error_codes.h) unless they say otherwise.
//
// All operations are called on the user-interface thread.
#ifndef MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_
#define MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/time.h"
#include "core/aio/speed/test_speed_manager.h"

#include "core/aio/traffic_statistics.h"
#include "meeting/common/client_net_gateway_interface.h"
#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/engine/data_server_observer.h"
#include "meeting/conference/common/engine/engine_interface_types.h"
#include "meeting/conference/common/engine/engine_start_options.h"
#include "meeting/conference/common/engine/video_render_subscription.h"
#include "meeting/conference/common/run_state_wrapper.h"
#include "meeting/conference/common/shared_data_types.h"

namespace conf {

// Starting and stopping the client, the hub's options and the store's
// records.
class Base {
 public:
  virtual int32_t Release() = 0;
  // Camera presets by device id string (video_device_presets.h); they
  // change nothing else and work in every state.
  virtual void SetPreferredMainVideoDevice(const std::string& id) = 0;
  virtual void AllowRemotePreview(const std::string& id) = 0;
  virtual void ExcludeVideoDevice(const std::string& id) = 0;
  virtual void PresetVideoDeviceShowText(const std::string& id,
                                         const std::string& text) = 0;
  virtual void PresetVideoDeviceName(const std::string& id,
                                     const std::string& name) = 0;
  virtual void PresetVideoDeviceLevel(const std::string& id, int32_t level) = 0;
  virtual void PresetVideoDeviceOrientation(const std::string& id,
                                            int32_t rotation,
                                            const uint8_t switches[2]) = 0;
  // InitWithOptions with the default start options.
  virtual bool Init(common::ClientNetGatewayIntreface* gateway) = 0;
  // False when started already or when the hub cannot start.
  virtual bool InitWithOptions(common::ClientNetGatewayIntreface* gateway,
                               const EngineStartOptions& options) = 0;
  virtual void Shutdown() = 0;
  // A video file played as a camera (SharedData::AddFileVideoSource); false
  // for a path already added, and while started for a file the media engine
  // cannot play or the video module does not take.
  virtual bool AddFileVideoSource(const std::string& path,
                                  const std::string& name) = 0;
  virtual void RemoveFileVideoSource(const std::string& path) = 0;
  virtual void SetLoopbackAudio(bool enable, const std::string& name) = 0;
  virtual bool IsLoopbackAudioEnabled() = 0;
  virtual void SetNetRenderIdentity(const std::string& identity) = 0;
  // True when the business connection and its speed tests use TCP.
  virtual bool IsBusinessOverTcp() = 0;
  virtual void SetCaptureFrameRate(int32_t frames_per_second) = 0;
  virtual int32_t GetCaptureFrameRate() = 0;
  // False when not started.
  virtual bool SelectScreenSource(int32_t source_id) = 0;
  virtual bool SelectWindowSource(int32_t source_id) = 0;
  // Whether both desktop capturers leave the program's own top-level
  // windows out of their pictures (painted black); kept from before the
  // start as well.
  virtual void SetExcludeOwnWindows(bool exclude) = 0;
  virtual void SetCaptureOption(bool enable) = 0;
  virtual void SetVideoOrientationEnabled(bool enable) = 0;
  virtual bool IsVideoOrientationEnabled() = 0;
  virtual void SetAutoUseNewMicrophone(bool enable) = 0;
  virtual bool GetAutoUseNewMicrophone() = 0;
  virtual void SetAutoUseNewSpeaker(bool enable) = 0;
  virtual bool GetAutoUseNewSpeaker() = 0;
  // All zeros while the hub holds no engine.
  virtual aio::TrafficRates GetTrafficStatistics() = 0;
  // The hub fills the remote monitoring report and the flow statistics.
  virtual bool FillRemoteMonitor(QConfRemoteMonitor* report) = 0;
  virtual bool FillFlowStatistics(QConfFlowStatistics* statistics) = 0;
  // The video module's send and receive limits (channel 0, while the
  // room's start-up options set no limit of their own); nothing while the
  // hub has no video module, and nothing for other channels.
  virtual void LimitSendRate(int32_t channel, bool enable, int32_t rate) = 0;
  virtual void LimitRecvRate(int32_t channel, bool enable, int32_t rate) = 0;
  // While started; otherwise nothing.
  virtual void SetSendBandwidthControl(bool enable, int32_t rate) = 0;
  virtual void SetRecvBandwidthControl(bool enable, int32_t rate) = 0;
  // False when not started.
  virtual bool IsNetworkOffline() = 0;
  // While started: turning the probe off forgets the last latency, turning
  // it on measures at once.
  virtual void EnableLatencyProbe(bool enable) = 0;
  // The last round trip to the access server in milliseconds while the
  // business session is connected; -1 otherwise and before the start.
  virtual int32_t GetLatency() = 0;
  // A renderer of the video module for the native window; null while not
  // started or without a video module.
  virtual vv::VideoRenderer* CreateVideoRenderer(void* native_window,
                                                 int32_t left,
                                                 int32_t top,
                                                 int32_t width,
                                                 int32_t height) = 0;
  virtual QConfStartupOptions GetStartupOptions() = 0;
  virtual QConfAttribute GetConfAttribute() = 0;
  virtual QConfRunState GetConfRunState() = 0;
  virtual QConfSyncState GetConfSyncState() = 0;
  virtual std::optional<QConfAttendee> FindAttendee(
      const std::string& account) = 0;
  virtual QConfAttendee GetOwnAttendee() = 0;
  // Whether the own attendee may speak now.
  virtual bool IsSpeechAllowed() = 0;
  virtual int32_t GetAttendeeCount() = 0;
  // The business handler's state; 0 (idle) without a business module.
  virtual int32_t GetBusinessState() = 0;
  // Whether the engine is to open, and keep open, its second
  // business-server session. No module of this program provides that
  // session: the wish is kept and answered, and nothing connects.
  virtual void SetAuxiliarySessionWanted(bool wanted) = 0;
  virtual bool IsAuxiliarySessionWanted() = 0;
  virtual ~Base() = default;
};

// Drives the conference business handler: entry and exit, speaking and
// rights, own devices, attendees, messages and relays, room, remote
// control, sign-in, recording, media play, votes, file sharing, waiting
// room and discussion groups. Requests answer 0 once sent, -2008 while not
// entered, or the refusal codes of the request guards.
class Business {
 public:
  virtual int32_t Release() = 0;

  // Conference, speaking and roles.
  // Copies the 153 entries into the business module's callback table.
  virtual int32_t SetCallbacks(const BusinessCallbacks& callbacks) = 0;
  // The outcome of a started entry comes through the callbacks.
  virtual int32_t EntryConference(const EntryConfInfo& info) = 0;
  virtual int32_t ExitConference(int32_t flag) = 0;
  virtual int32_t SetConferenceLauncher(bool launcher) = 0;
  virtual int32_t AdmitWaitingAttendee(const std::string& account,
                                       bool admit) = 0;
  virtual int32_t ApplyKeynoteSpeaker(bool apply) = 0;
  virtual int32_t AuthorizeKeynoteSpeaker(const std::string& account,
                                          bool grant) = 0;
  // -2022 when the own speak flags already say so.
  virtual int32_t ApplySpeak(bool apply) = 0;
  virtual int32_t AuthorizeSpeak(const std::string& account, bool grant) = 0;
  // -2023 when the own data-operation flags already say so.
  virtual int32_t ApplyDataOperation(bool apply) = 0;
  virtual int32_t AuthorizeDataOperation(const std::string& account,
                                         bool grant) = 0;
  // -2024 when the own synchronisation flags already say so.
  virtual int32_t ApplySyncRight(bool apply) = 0;
  virtual int32_t AuthorizeSyncRight(const std::string& account,
                                     bool grant) = 0;
  // Publishes the synchronised layout.
  virtual int32_t SendSyncState(const QConfSyncState& state) = 0;
  // Sets or clears the own administrator-operation flag; -2025 when not
  // allowed.
  virtual int32_t RequestFlag6(bool set) = 0;
  virtual int32_t SetTempAdministrator(const std::string& account,
                                       bool grant) = 0;
  // Sends the MD5 digest of the application code.
  virtual int32_t ApplyTempAdministrator(const std::string& code) = 0;
  // Asks for the attendee's video; -1 for the all-ones value.
  virtual int32_t OpenRemoteVideo(const std::string& account,
                                  uint32_t device,
                                  uint64_t value) = 0;
  // -1 for the all-ones value, -2020 for an unknown account.
  virtual int32_t CloseRemoteVideo(const std::string& account,
                                   uint32_t device,
                                   uint64_t value) = 0;
  // Asks the server about the attendee's video device.
  virtual int32_t QueryVideoDevice776(const std::string& account,
                                      uint32_t device) = 0;
  // Asks who shows the attendee's videos.
  virtual int32_t QueryVideoShowers(const std::string& account) = 0;

  // Own video devices and attendee records: the hub's device operations.
  virtual int32_t SwitchMainVideo(uint32_t device) = 0;
  // Starts or stops sending the own video; -1 unless the own video-stopped flag
  // equals share.
  virtual int32_t ShareVideo(bool share) = 0;
  virtual int32_t EnableVideoDevice(uint32_t device) = 0;
  virtual int32_t DisableVideoDevice(uint32_t device) = 0;
  virtual int32_t SetRemotePreviewProhibited(uint32_t device,
                                             bool prohibit) = 0;
  // An empty text restores the default show text.
  virtual int32_t SetVideoDeviceShowText(uint32_t device,
                                         const std::string& text) = 0;
  virtual int32_t SetVideoDeviceName(uint32_t device,
                                     const std::string& name) = 0;
  virtual int32_t SetVideoDeviceLevel(uint32_t device, int32_t level) = 0;
  // -2000 also while the orientation start option is off.
  virtual int32_t SetVideoDeviceOrientation(uint32_t device,
                                            int32_t rotation,
                                            bool mirror_horizontal,
                                            bool mirror_vertical) = 0;

  // Attendees, messages and relays.
  // An unknown account makes it a room-wide operation.
  virtual int32_t RoomOperation(const std::string& account,
                                int32_t operation) = 0;
  virtual int32_t ModifyNickname(const std::string& nickname) = 0;
  virtual int32_t SendPrivateTextMessage(const std::string& receiver,
                                         const QConfTextMessage& message) = 0;
  // To all attendees.
  virtual int32_t SendTextMessage(const QConfTextMessage& message) = 0;
  // -2020 for an unknown account.
  virtual int32_t SendRelayData(const std::string& account,
                                const std::vector<uint8_t>& data) = 0;
  virtual int32_t BroadcastRelayData(const std::vector<uint8_t>& data) = 0;
  // -2020 for an unknown account.
  virtual int32_t QueryRemoteMonitor(const std::string& account) = 0;

  // Room, screen share, remote control, sign-in, recording and media play.
  // -2027 for an ordinary attendee without speaker authority.
  virtual int32_t SetRoomAttribute(int32_t kind, int32_t value) = 0;
  // Asks the server for the conference run state.
  virtual int32_t SendRunStateRequest816() = 0;
  // Sends the MD5 digest of the password; -2027 by role.
  virtual int32_t SetManagerPassword(const std::string& password) = 0;
  virtual int32_t RequestScreenShare() = 0;
  // Resets the local screen-share state; sends nothing.
  virtual int32_t ClearLocalScreenShare() = 0;
  virtual int32_t ApplyRemoteControl(const std::string& account) = 0;
  virtual int32_t StopRemoteControl(const std::string& account) = 0;
  virtual int32_t ReplyRemoteControl(const std::string& account,
                                     bool allow) = 0;
  virtual int32_t TakeBackRemoteControl(const std::string& account) = 0;
  virtual int32_t AuthorizeRemoteControl(const std::string& account) = 0;
  // 1 starts, 0 stops the sign-in; -2027 by role.
  virtual int32_t SetSignIn(int32_t state) = 0;
  virtual int32_t SignIn() = 0;
  // -2403 before a sign-in was started.
  virtual int32_t QuerySignInRecords() = 0;
  virtual int32_t AuthorizeScreenShare(const std::string& account,
                                       bool grant) = 0;
  virtual int32_t StartServerRecord(bool flag, const std::string& name) = 0;
  virtual int32_t StopServerRecord(bool flag) = 0;
  // Sets the server-recording switches.
  virtual int32_t SetServerRecording705(bool first, bool second) = 0;
  virtual int32_t StartConferencePlayback(const std::string& record) = 0;
  virtual int32_t StopConferencePlayback() = 0;
  // Sets the conference playback switch.
  virtual int32_t SetPlaybackFlag699(bool flag) = 0;
  virtual int32_t ApplyMediaPlay(const std::string& media_path,
                                 int32_t value) = 0;
  // Resets the local media-play state; sends nothing.
  virtual int32_t ReleaseMediaPlay() = 0;
  virtual int32_t SetMediaPlayPaused(bool paused) = 0;
  virtual int32_t SetSubtitles(const std::string& text) = 0;
  // Microphone true mutes the microphone, false the loudspeaker.
  virtual int32_t MuteAccount(const std::string& account,
                              bool microphone,
                              bool mute) = 0;

  // Votes, file sharing, waiting room and discussion groups.
  virtual int32_t CreateVote(const QConfVote& vote) = 0;
  virtual int32_t ModifyVote(const QConfVote& vote) = 0;
  virtual int32_t DeleteVote(uint64_t vote_id) = 0;
  virtual int32_t StartVote(uint64_t vote_id) = 0;
  virtual int32_t StopVote(uint64_t vote_id) = 0;
  virtual int32_t PublishVoteResult(uint64_t vote_id) = 0;
  virtual int32_t SubmitVote(uint64_t vote_id,
                             const std::vector<int32_t>& choices) = 0;
  // Asks for the room's vote list (command 739, answered by 740 through
  // the vote list callback) from the given vote on.
  virtual int32_t SendVoteCommand739(uint64_t vote_id) = 0;
  virtual int32_t AddFileShare(const QFileStore& file,
                               const std::vector<std::string>& receivers) = 0;
  virtual int32_t RemoveFileShare(const QFileStore& file) = 0;
  virtual int32_t UpdateFileShare(const QFileStore& file) = 0;
  virtual int32_t QueryFileShareList() = 0;
  virtual int32_t ModifyFileShareReceivers(
      const QFileStore& file,
      const std::vector<std::string>& receivers) = 0;
  virtual int32_t ApplyFileShareDownload(const QFileStore& file,
                                         const std::string& first,
                                         const std::string& second) = 0;
  virtual int32_t CompleteFileShareDownload(const QFileStore& file) = 0;
  virtual int32_t QueryFileShareInfo(const QFileStore& file, bool flag) = 0;
  // A request with a value and a byte block.
  virtual int32_t SendCommand808(uint32_t value,
                                 const std::vector<uint8_t>& data) = 0;
  virtual int32_t QueryWaitingRoom() = 0;
  // An empty receiver addresses the whole waiting room.
  virtual int32_t SendWaitingRoomText(const std::string& receiver,
                                      const std::string& text) = 0;
  virtual int32_t StartGroupDiscussion(const QConfGroup& group) = 0;
  virtual int32_t StopGroupDiscussion() = 0;
  virtual int32_t QueryGroupDiscussion() = 0;
  // Each entry: an account and its group id.
  virtual int32_t MoveAttendeesToGroups(
      const std::vector<std::pair<std::string, uint32_t>>& moves) = 0;
  // Asks the room to end the own screen share; -1 where there is no
  // business module.
  virtual int32_t StopScreenShare() { return -1; }
  virtual ~Business() = default;
};

// Local recordings: the conference, screen, mixing and single-point
// records and the screen and mixing streams.
class Record {
 public:
  virtual int32_t Release() = 0;
  virtual int32_t AddObserver(RecordObserver* observer) = 0;
  virtual int32_t RemoveObserver(RecordObserver* observer) = 0;
  // A conference record into the file at `path` (UTF-8): 0; -2400 while
  // one runs; -2401 no recorder; -2402 the file cannot be created. Mode 2
  // records only `accounts`; the bits of `flags` say which modules join
  // (1 voice, 2 video, 4 screen shares and the whiteboard, 16 business).
  virtual int32_t StartConfRecord(const std::string& path,
                                  int32_t mode,
                                  const std::vector<std::string>& accounts,
                                  int32_t flags) = 0;
  virtual int32_t StopConfRecord() = 0;
  // -2400 while one runs.
  virtual int32_t StartScreenRecord(const std::string& file,
                                    const RecordParameters& parameters) = 0;
  virtual int32_t StopScreenRecord() = 0;
  // -2400 while one runs.
  virtual int32_t StartScreenStream(const std::string& target,
                                    const RecordParameters& parameters) = 0;
  virtual int32_t StopScreenStream() = 0;
  virtual int32_t StartMixRecord(const std::string& file,
                                 const RecordParameters& parameters) = 0;
  virtual int32_t StopMixRecord() = 0;
  virtual int32_t StartMixStream(const std::string& target,
                                 const RecordParameters& parameters) = 0;
  virtual int32_t StopMixStream() = 0;
  // The mixing recorder's operation 6, its picture layout; passed on when
  // there is a mixing recorder.
  virtual int32_t RecorderCommand6(uint32_t value) = 0;
  // The mixing recorder's operation 7, how a picture fills its place in
  // the layout; passed on when there is a mixing recorder.
  virtual int32_t RecorderCommand7(uint32_t value) = 0;
  virtual int32_t StartSinglePointRecord(
      const std::string& file,
      const RecordParameters& parameters) = 0;
  virtual int32_t StopSinglePointRecord() = 0;
  // One bit per running recording: 1 conference, 2 screen, 4 mixed,
  // 8 single-point.
  virtual int32_t GetRecordState() = 0;
  // True while the screen stream file exists.
  virtual bool IsRecordBusy() = 0;
  // True while the mixing stream is open.
  virtual bool IsRecordActive() = 0;
  // IsRecordActive or else IsRecordBusy.
  virtual bool IsRecording() = 0;
  // True while a live broadcast of the screen runs.
  virtual bool IsScreenLiveActive() = 0;
  virtual ~Record() = default;
};

// Local cameras, remote videos and the video text. The video module
// implements this same interface; the facade forwards by position.
class Video {
 public:
  virtual int32_t Release() = 0;

  // Local devices and capture.
  virtual int32_t SetCallbacks(const VideoCallbacks& callbacks) = 0;
  // Creates a renderer for a native window.
  virtual int32_t CreateRenderer(vv::VideoRenderer** renderer,
                                 void* native_window,
                                 int32_t left,
                                 int32_t top,
                                 int32_t width,
                                 int32_t height) = 0;
  // The device's preview state.
  virtual int32_t GetLocalVideoState(int32_t* state, uint32_t device) = 0;
  virtual int32_t GetLocalVideoDeviceCount() = 0;
  virtual void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) = 0;
  // The empty record with kNoVideoDeviceFlags for a device that is not there.
  virtual void GetLocalVideoDevice(LocalVideoDevice* record,
                                   uint32_t device) = 0;
  // The device id of that id string, or -1.
  virtual int32_t FindLocalVideoDevice(const std::string& id_string) = 0;
  // Within the limit; the device type's when the device reports none.
  virtual void GetDeviceResolutions(std::vector<VideoResolution>* list,
                                    uint32_t device,
                                    VideoResolution limit) = 0;
  virtual void GetDeviceTypeResolutions(std::vector<VideoResolution>* list,
                                        int32_t device_type,
                                        VideoResolution limit) = 0;
  virtual int32_t GetDefaultFrameRate() = 0;
  // All zero for a device that is not there.
  virtual void GetVideoDeviceConfig(VideoDeviceConfig* config,
                                    uint32_t device) = 0;
  virtual void GetVideoDeviceConfigById(VideoDeviceConfig* config,
                                        const std::string& id_string) = 0;
  // Applied at once while the conference runs, else kept for the next start.
  virtual int32_t SetVideoDeviceConfig(uint32_t device,
                                       const VideoDeviceConfig& config) = 0;
  virtual int32_t SetVideoDeviceConfigById(const std::string& id_string,
                                           const VideoDeviceConfig& config) = 0;
  virtual int32_t SetPreviewMode(bool preview) = 0;
  virtual bool GetPreviewMode() = 0;
  virtual int32_t RestartLocalVideoCapture(uint32_t device,
                                           const std::string& setting,
                                           int32_t value) = 0;
  virtual void GetLocalVideoShowName(std::string* name, uint32_t device) = 0;
  // The video engine's device module list (up to 1920 x 1080).
  virtual void GetDeviceModuleList1(std::vector<std::string>* list) = 0;
  // The video device module's own list (up to 1920 x 1080).
  virtual void GetDeviceModuleList0(std::vector<std::string>* list) = 0;
  // The video device module's first flag.
  virtual bool GetDeviceModuleFlagA() = 0;
  // The video device module's second flag.
  virtual bool GetDeviceModuleFlagB() = 0;

  // Remote videos and the video text.
  // A new viewer of the remote video; null when its 16 slots are taken or it
  // has nothing to render.
  virtual void AddRemoteVideoViewer(RemoteVideoViewer** viewer,
                                    const std::string& account,
                                    uint32_t device,
                                    int32_t width,
                                    int32_t height) = 0;
  virtual int32_t SetRemoteVideoViewSize(const std::string& account,
                                         uint32_t device,
                                         RemoteVideoViewer* viewer,
                                         int32_t width,
                                         int32_t height) = 0;
  virtual int32_t SetRemoteVideoRecording(const std::string& account,
                                          uint32_t device,
                                          bool recording) = 0;
  virtual bool IsRemoteVideoRecording(const std::string& account,
                                      uint32_t device) = 0;
  virtual int32_t SetRemoteVideoText(const std::string& account,
                                     uint32_t device,
                                     const std::string& text,
                                     int32_t value) = 0;
  virtual void GetRemoteVideoShowName(std::string* name,
                                      const std::string& account,
                                      uint32_t device) = 0;
  virtual int32_t SetVideoTextStyle(const VideoTextStyle& style,
                                    const VideoTextPlacement& placement) = 0;
  // Types 1, 4 and 5 need a text (-2000 when empty).
  virtual int32_t SetVideoTextType(int32_t type, const std::string& text) = 0;
  virtual int32_t GetVideoTextType() = 0;
  virtual std::string GetVideoText() = 0;

  // Switches and tuning values.
  virtual int32_t ShowVideoDebugInfo(bool show) = 0;
  virtual bool IsVideoDebugInfoShown() = 0;
  virtual int32_t EnableSVCSend(bool enable) = 0;
  virtual bool IsSVCSendEnabled() = 0;
  virtual int32_t SetSVCRecvType(int32_t type) = 0;
  virtual int32_t GetSVCRecvType() = 0;
  virtual int32_t EnableVideoJitter(bool enable) = 0;
  virtual bool IsVideoJitterEnabled() = 0;
  virtual int32_t EnablePreviewActivityDetection(bool enable) = 0;
  virtual bool IsPreviewActivityDetectionEnabled() = 0;
  // The encoders' rate-control mode.
  virtual int32_t SetEncodeRCMode(int32_t mode) = 0;
  virtual int32_t GetEncodeRCMode() = 0;
  virtual int32_t SetDegradationPreference(int32_t preference) = 0;
  virtual int32_t GetDegradationPreference() = 0;
  virtual int32_t SetQualityScale(double scale) = 0;
  virtual double GetQualityScale() = 0;
  // Changes nothing.
  virtual int32_t EnableHardwareAccelerated(bool enable) = 0;
  virtual bool IsHardwareAccelerated() = 0;

  // Photos, written to `file` (JPEG for a ".jpg" name, else PNG) from the
  // next picture; `callback` hears the outcome later. -2000 when the local
  // device has no open camera, or the remote video nothing received.
  virtual int32_t TakeLocalPhoto(uint32_t device,
                                 const std::string& file,
                                 const PhotoTakenCallback& callback) = 0;
  virtual int32_t TakeRemotePhoto(const std::string& account,
                                  uint32_t device,
                                  const std::string& file,
                                  const PhotoTakenCallback& callback) = 0;

  // Video sources for window renderers (video_render_subscription.h); the
  // caller owns what it gets.
  // The preview of a local camera; null for a device the module does not
  // list.
  virtual VideoRenderSubscription* GetLocalVideoSource(uint32_t device) = 0;
  // A view of the attendee's video shown at that size; null when the
  // remote video cannot take another view.
  virtual VideoRenderSubscription* GetRemoteVideoSource(
      const std::string& account,
      uint32_t device,
      int32_t width,
      int32_t height) = 0;
  // The size a view from GetRemoteVideoSource is shown at now, so that the
  // remote video asks for a stream that fits; -2000 for a source that is
  // not a view of that video.
  virtual int32_t SetRemoteVideoSize(const std::string& account,
                                     uint32_t device,
                                     VideoRenderSubscription* source,
                                     int32_t width,
                                     int32_t height) = 0;
  // A local camera's capture configuration: the one last set, else what
  // the camera would open with; capture type 0 and -2000 for a device that
  // is not there.
  virtual int32_t GetCaptureConfig(uint32_t device,
                                   VideoCaptureSettings* config) = 0;
  // Kept for the camera's next start and, while it runs in a room, applied
  // at once; -2000 for a device that is not there.
  virtual int32_t SetCaptureConfig(uint32_t device,
                                   const VideoCaptureSettings& config) = 0;
  // The capture formats a local camera offers, in the order the camera
  // lists them; none for a device that is not there.
  virtual void GetDeviceCaptureFormats(std::vector<VideoDeviceFormat>* list,
                                       uint32_t device) = 0;
  virtual ~Video() = default;
};

// Microphones, loudspeakers, voice processing, the option word, file
// sources and file records. The voice module implements this same
// interface; the facade forwards by position.
class Voice {
 public:
  virtual int32_t Release() = 0;

  // Set-up, devices and volumes.
  virtual int32_t SetCallbacks(const VoiceCallbacks& callbacks) = 0;
  virtual int32_t SetAudioCodecType(int32_t codec_mode, int32_t delay_mode) = 0;
  virtual int32_t GetAudioCodecType(AudioCodecType* type) = 0;
  // True when the frame length fits the codec's frame lengths.
  virtual bool IsAudioCodecTypeSupported(int32_t codec_mode,
                                         int32_t delay_mode) = 0;
  // The microphone in use.
  virtual int32_t GetAudioInputDevice() = 0;
  // The loudspeaker in use.
  virtual int32_t GetAudioOutputDevice() = 0;
  virtual std::vector<AudioDeviceInfo> GetAudioInputDevices() = 0;
  virtual std::vector<AudioDeviceInfo> GetAudioOutputDevices() = 0;
  virtual int32_t SetAudioInputDevice(int32_t device) = 0;
  virtual int32_t SetAudioOutputDevice(int32_t device) = 0;
  virtual int32_t SetAudioInputVolume(double volume) = 0;
  virtual double GetAudioInputVolume() = 0;
  virtual int32_t SetAudioOutputVolume(double volume) = 0;
  virtual double GetAudioOutputVolume() = 0;
  // The audio device module's switch.
  virtual int32_t SetAudioDeviceSwitch(bool enable) = 0;

  // Processing switches, tone and mute.
  virtual int32_t EnableEchoControl(bool enable) = 0;
  virtual int32_t EnableNoiseSuppression(bool enable) = 0;
  virtual int32_t EnableAutomaticGainControl(bool enable) = 0;
  virtual int32_t EnableVoiceActivityDetection(bool enable) = 0;
  virtual int32_t EnableComfortNoise(bool enable) = 0;
  virtual bool IsEchoControlEnabled() = 0;
  virtual bool IsNoiseSuppressionEnabled() = 0;
  virtual bool IsAutomaticGainControlEnabled() = 0;
  virtual bool IsVoiceActivityDetectionEnabled() = 0;
  virtual bool IsComfortNoiseEnabled() = 0;
  virtual int32_t SetToneAdjustment(int32_t first, int32_t second) = 0;
  virtual int32_t EnableHighPassFilter(bool enable) = 0;
  virtual bool IsHighPassFilterEnabled() = 0;
  // Option bit 1.
  virtual int32_t SetMicrophoneMute(bool mute) = 0;
  // Option bit 0.
  virtual int32_t SetSpeakerMute(bool mute) = 0;
  virtual bool IsMicrophoneMuted() = 0;
  virtual bool IsSpeakerMuted() = 0;

  // Option bits of the voice module's option word.
  // Option bit 2; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption2(bool enable) = 0;
  // Option bit 3; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption3(bool enable) = 0;
  // Option bit 4; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption4(bool enable) = 0;
  // Option bit 5; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption5(bool enable) = 0;
  // Option bit 6; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption6(bool enable) = 0;
  // Option bit 7; re-applies the local sources and the remote streams.
  virtual int32_t SetVoiceOption7(bool enable) = 0;
  // Option bit 16; re-applies the remote streams.
  virtual int32_t SetVoiceOption16(bool enable) = 0;
  // Option bit 17; re-applies the remote streams.
  virtual int32_t SetVoiceOption17(bool enable) = 0;
  // Option bit 18; re-applies the remote streams.
  virtual int32_t SetVoiceOption18(bool enable) = 0;
  // Option bit 19; re-applies the remote streams.
  virtual int32_t SetVoiceOption19(bool enable) = 0;
  // Option bit 20; re-applies the remote streams.
  virtual int32_t SetVoiceOption20(bool enable) = 0;
  // Option bit 21; re-applies the remote streams.
  virtual int32_t SetVoiceOption21(bool enable) = 0;
  virtual bool GetVoiceOption2() = 0;
  virtual bool GetVoiceOption3() = 0;
  virtual bool GetVoiceOption4() = 0;
  virtual bool GetVoiceOption5() = 0;
  virtual bool GetVoiceOption6() = 0;
  virtual bool GetVoiceOption7() = 0;
  virtual bool GetVoiceOption16() = 0;
  virtual bool GetVoiceOption17() = 0;
  virtual bool GetVoiceOption18() = 0;
  virtual bool GetVoiceOption19() = 0;
  virtual bool GetVoiceOption20() = 0;
  virtual bool GetVoiceOption21() = 0;

  // File sources, file records and the audio I/O mode. A start fails with -2000
  // while its slot is busy, a stop with -2000 while it is empty.
  // Plays the local voice back through the audio receiver.
  virtual int32_t StartLocalVoicePlayback() = 0;
  virtual int32_t StopLocalVoicePlayback() = 0;
  // A wave file as an extra voice source.
  virtual int32_t OpenAudioFileSource(const std::string& file,
                                      int32_t first,
                                      int32_t second) = 0;
  virtual int32_t CloseAudioFileSource() = 0;
  virtual int32_t UseAudioFileAsMicrophone(const std::string& file,
                                           int32_t value,
                                           float volume) = 0;
  virtual int32_t StopAudioFileMicrophone() = 0;
  virtual int32_t StartLocalVoiceFileRecord(const std::string& file,
                                            int32_t first,
                                            int32_t second) = 0;
  // -2020 for an account without remote voice.
  virtual int32_t StartRemoteVoiceFileRecord(const std::string& account,
                                             const std::string& file,
                                             int32_t first,
                                             int32_t second) = 0;
  virtual int32_t StopLocalVoiceFileRecord() = 0;
  virtual int32_t StopRemoteVoiceFileRecord(const std::string& account) = 0;
  virtual int32_t StartMixedVoiceFileRecord(const std::string& file,
                                            int32_t first,
                                            int32_t second) = 0;
  virtual int32_t StopMixedVoiceFileRecord() = 0;
  virtual int32_t SetAudioIoMode(int32_t mode) = 0;
  virtual int32_t GetAudioIoMode() = 0;

  // Devices by their identity strings (AudioDeviceInfo::guid), which stay
  // valid when the lists change: the entry in use (empty when none) and the
  // selection by identity (-2000 for one that is not listed).
  virtual AudioDeviceInfo GetCurrentInputDevice() = 0;
  virtual AudioDeviceInfo GetCurrentOutputDevice() = 0;
  virtual int32_t SelectInputDevice(const std::string& guid) = 0;
  virtual int32_t SelectOutputDevice(const std::string& guid) = 0;
  virtual ~Voice() = default;
};

// Sharing the own screen: the capturer, its target, the encoder and the
// captured audio.
class SSProvider {
 public:
  virtual int32_t Release() = 0;
  // The capture error notification.
  virtual int32_t SetCallback(const ScreenCaptureErrorCallback& callback) = 0;
  // Kind 1 is the first source factory's capturer, any other the second's.
  virtual int32_t SelectCapturer(int32_t kind) = 0;
  virtual int32_t GetCapturerKind() = 0;
  virtual int32_t SetEncoderMode(int32_t mode) = 0;
  virtual int32_t GetEncoderMode() = 0;
  virtual int32_t SetCaptureTarget(int64_t target) = 0;
  virtual int64_t GetCaptureTarget() = 0;
  // Adds the captured audio to, or removes it from, the voice sources.
  virtual int32_t ShareCaptureAudio(bool share) = 0;
  virtual bool IsCaptureAudioShared() = 0;
  virtual int32_t SetCaptureAudioVolume(double volume) = 0;
  virtual double GetCaptureAudioVolume() = 0;
  // True while a whole screen, not a single window, is the source of the
  // own share.
  virtual bool IsShareScreen() = 0;
  virtual ~SSProvider() = default;
};

// Watching other attendees' shared screens.
class SSViewer : public ss::ISSControlCommandSender {
 public:
  // 0: ss::ISSControlCommandSender::SendControlCommand.
  virtual int32_t Release() = 0;
  // Attaches the sink to the sharer's decoder, making the entry when missing.
  virtual bool AddSharerSink(const std::string& sharer_account,
                             ss::DesktopFrameSink* sink) = 0;
  virtual int32_t RemoveSharerSink(const std::string& sharer_account,
                                   ss::DesktopFrameSink* sink) = 0;
  // An active sharer with sinks gets the deadline now + span.
  virtual int32_t SetSharerDeadline(const std::string& sharer_account,
                                    base::TimeDelta span) = 0;
  virtual ~SSViewer() = default;
};

// Gives the user interface the whiteboard client engine.
class Whiteboard {
 public:
  virtual int32_t Release() = 0;
  virtual wb::IWBClientEngine* GetEngine() = 0;
  virtual ~Whiteboard() = default;
};

// Network cameras found on the local network.
class IPCamera {
 public:
  virtual int32_t Release() = 0;
  // -1 while a search runs.
  virtual int32_t SearchCameras(const IPCameraSearchCallback& callback) = 0;
  // -1 while a search runs.
  virtual int32_t GetCameraInfo(const std::string& address,
                                int32_t port,
                                const IPCameraSearchCallback& callback) = 0;
  virtual bool IsSearching() = 0;
  virtual int32_t StopSearch() = 0;
  virtual int32_t AddObserver(IPCameraObserver* observer) = 0;
  virtual int32_t RemoveObserver(IPCameraObserver* observer) = 0;
  virtual int32_t OpenCamera(const IPCameraSettings& settings) = 0;
  virtual int32_t CloseCamera(uint16_t device_id) = 0;
  virtual int32_t SetCameraAudioDisabled(uint16_t device_id, bool disabled) = 0;
  virtual int32_t SetCameraAudioOption(uint16_t device_id, bool option) = 0;
  virtual bool IsCameraAudioDisabled(uint16_t device_id) = 0;
  virtual bool GetCameraAudioOption(uint16_t device_id) = 0;
  virtual int32_t SetCameraVolume(uint16_t device_id, double volume) = 0;
  // -1 while a search runs. `target` is "host:port": the multicast group
  // the other SearchCameras probes, or one camera's discovery port.
  virtual int32_t SearchCameras(const IPCameraSearchCallback& callback,
                                const std::string& target) = 0;
  // -1 while a search runs. A camera's information can seldom be read
  // without its login.
  virtual int32_t GetCameraInfo(const std::string& address,
                                int32_t port,
                                const std::string& user_name,
                                const std::string& password,
                                const IPCameraSearchCallback& callback) = 0;
  virtual ~IPCamera() = default;
};

// Network streams opened into the conference.
class IPStream {
 public:
  virtual int32_t Release() = 0;
  virtual int32_t AddObserver(IPStreamObserver* observer) = 0;
  virtual int32_t RemoveObserver(IPStreamObserver* observer) = 0;
  virtual int32_t OpenStream(const IPStreamSettings& settings) = 0;
  virtual int32_t CloseStream(uint16_t device_id) = 0;
  virtual int32_t SetStreamAudioDisabled(uint16_t device_id, bool disabled) = 0;
  virtual int32_t SetStreamAudioOption(uint16_t device_id, bool option) = 0;
  virtual bool IsStreamAudioDisabled(uint16_t device_id) = 0;
  virtual bool GetStreamAudioOption(uint16_t device_id) = 0;
  virtual int32_t SetStreamVolume(uint16_t device_id, double volume) = 0;
  virtual ~IPStream() = default;
};

// Plays one media file or address into the conference at a time.
class MediaPlayer {
 public:
  // The events of the open made with it, on the UI thread, without the
  // player's device id. Not owned.
  class Observer {
   public:
    // 0 success, else the player's code (-1 for an open that timed out).
    virtual void OnOpened(int32_t result) = 0;
    virtual void OnError(int32_t error) = 0;
    virtual void OnDurationChanged(int64_t duration_ms) = 0;
    virtual void OnPositionChanged(int64_t position_ms) = 0;
    virtual void OnEnded() = 0;
    virtual ~Observer() = default;
  };

  virtual int32_t Release() = 0;
  // -1 while a player exists. `device_id` non-zero marks the played sound
  // as a recording input; the three ints are spans in milliseconds:
  // buffering, position interval, open time-out. No events.
  virtual int32_t OpenUri(const std::string& uri,
                          const std::string& user,
                          const std::string& password,
                          uint16_t device_id,
                          int32_t first,
                          int32_t second,
                          int32_t third) = 0;
  // -1 while a player exists. `value` is the position interval in ms.
  virtual int32_t OpenFile(const std::string& path,
                           uint16_t device_id,
                           int32_t value) = 0;
  virtual int32_t Close() = 0;
  virtual int32_t Pause(bool pause) = 0;
  virtual int32_t SetVolume(double volume) = 0;
  // -1 closed, 0 opening, 1 playing, 2 paused, 3 suspended.
  virtual int32_t GetState() = 0;
  virtual double GetVolume() = 0;
  virtual int64_t GetPosition() = 0;
  virtual int32_t Seek(int64_t position) = 0;
  virtual int64_t GetDuration() = 0;
  virtual ~MediaPlayer() = default;
  // As above, with the events going to `observer`; the spans (buffering,
  // position interval, open time-out; null counts as zero) pass to the
  // player unchanged.
  virtual int32_t OpenUri(const std::string& address,
                          const std::string& user,
                          const std::string& password,
                          Observer* observer,
                          const base::TimeDelta* buffering,
                          const base::TimeDelta* position_interval,
                          const base::TimeDelta* open_timeout) = 0;
  virtual int32_t OpenFile(const std::string& path,
                           Observer* observer,
                           const base::TimeDelta* position_interval) = 0;
};

// File upload and download tasks. The file-share module implements this
// same interface; the facade forwards by position.
class FileShare {
 public:
  virtual int32_t Release() = 0;
  virtual int32_t SetCallbacks(const FileShareCallbacks& callbacks) = 0;
  // The new task id, or -1.
  virtual int32_t AddUploadTask(const QFileStore& task) = 0;
  virtual int32_t RemoveUploadTask(int32_t task_id) = 0;
  virtual int32_t StartUploadTask(int32_t task_id) = 0;
  virtual int32_t PauseUploadTask(int32_t task_id) = 0;
  virtual int32_t ContinueUploadTask(int32_t task_id) = 0;
  virtual int32_t ResetUploadTask(int32_t task_id) = 0;
  // The new task id, or -1. `save_path` (UTF-8) is the file the download
  // makes and writes to; a link or a file already there is refused when
  // the download starts (-2510). Without a path no task is made.
  virtual int32_t AddDownloadTask(
      const QFileStore& task,
      int32_t value,
      const std::string& save_path = std::string()) = 0;
  virtual int32_t PauseDownloadTask(int32_t task_id) = 0;
  virtual int32_t ContinueDownloadTask(int32_t task_id) = 0;
  virtual int32_t RemoveDownloadTask(int32_t task_id) = 0;
  virtual std::unique_ptr<QFileStore> GetUploadTask(int32_t task_id) = 0;
  virtual int32_t GetUploadTaskState(int32_t task_id) = 0;
  virtual std::unique_ptr<QFileStore> GetDownloadTask(int32_t task_id) = 0;
  virtual int32_t GetDownloadTaskState(int32_t task_id) = 0;
  // The upload task of the shared file, or -1.
  virtual int32_t FindUploadTask(const QFileStore& file) = 0;
  // The download task of the shared file, or -1.
  virtual int32_t FindDownloadTask(const QFileStore& file) = 0;
  // As AddDownloadTask, but the file at `save_path` is this client's own
  // partial download of the shared file: the transfer goes on from the
  // bytes it holds (a missing file is made).
  virtual int32_t AddPartialDownloadTask(const QFileStore& task,
                                         const std::string& save_path) = 0;
  virtual ~FileShare() = default;

  // Upload and download tasks are numbered in separate lists: a task is
  // named by its number together with its direction. -1 is no task.
  using TaskId = int32_t;
};

// Pan-tilt-zoom control of cameras, one controller per device key.
class Ptz {
 public:
  virtual int32_t Release() = 0;
  virtual int32_t SetCallbacks(const PtzCallbacks& callbacks) = 0;
  virtual int32_t OpenCameraPtz(const std::string& key,
                                const PtzCameraParameters& parameters) = 0;
  virtual int32_t OpenSerialPtz(const std::string& key,
                                const PtzSerialSettings& settings) = 0;
  virtual int32_t ClosePtz(const std::string& key) = 0;
  virtual int32_t StartMove(const std::string& key,
                            int32_t direction,
                            int32_t speed) = 0;
  virtual int32_t StartZoomOut(const std::string& key, int32_t speed) = 0;
  virtual int32_t StartZoomIn(const std::string& key, int32_t speed) = 0;
  virtual int32_t Stop(const std::string& key) = 0;
  virtual int32_t SetPreset(const std::string& key,
                            int32_t preset,
                            int32_t value) = 0;
  virtual int32_t GotoPreset(const std::string& key,
                             int32_t preset,
                             int32_t value) = 0;
  virtual int32_t Power(const std::string& key, bool on) = 0;
  virtual int32_t BrightIncrease(const std::string& key) = 0;
  virtual int32_t BrightDecrease(const std::string& key) = 0;
  // Automatic white balance.
  virtual int32_t AWB(const std::string& key) = 0;
  virtual int32_t AutoScan(const std::string& key) = 0;
  virtual ~Ptz() = default;
};

// Playing back and repairing record files; a file is either open or
// being repaired, never both.
class Playback {
 public:
  virtual int32_t Release() = 0;
  virtual int32_t SetCallbacks(const PlaybackCallbacks& callbacks) = 0;
  virtual int32_t Open(const std::string& path) = 0;
  // Replays the sessions of the senders whose first names are listed
  // (every session for an empty list) at the recorded pace.
  virtual int32_t Play(const std::vector<std::string>& names) = 0;
  virtual int32_t Pause() = 0;
  virtual int32_t Continue() = 0;
  // To `position` seconds; -2035 unless open.
  virtual int32_t Seek(int64_t position) = 0;
  virtual int32_t Close() = 0;
  // The play position in whole seconds: -2035 unless open, -1 when the
  // player did not start, -2407 when the player holds no record.
  virtual int32_t GetPosition(int64_t* position) = 0;
  virtual int32_t GetDuration(int64_t* duration) = 0;
  virtual bool IsOpened() = 0;
  // -2035 while open or repairing.
  virtual int32_t StartRepair(const std::string& path) = 0;
  virtual int32_t StopRepair() = 0;
  virtual bool IsRepairing() = 0;
  virtual void GetTrackList(std::vector<PlaybackTrack>* list,
                            int32_t value) = 0;
  virtual ~Playback() = default;
};

// Media devices fed by the application and net-render devices on the
// local network, each named by a 16-bit identity (bits 0-11 a number,
// 12-13 the kind, 14 and 15 flags; 15 marks network devices), and taps
// on local and remote media. An identity of the wrong kind gives -1.
class ExternalDevice {
 public:
  virtual int32_t Release() = 0;

  // Media devices fed by the application.
  virtual int32_t SetCallbacks(const ExternalDeviceCallbacks& callbacks) = 0;
  // The first call sets the values; later calls change nothing.
  virtual int32_t SetIdentity(const std::string& first,
                              const std::string& second,
                              int32_t value) = 0;
  // A device fed with an encoded stream; its identity.
  virtual int32_t AddStreamInputDevice(
      const ExternalDeviceDescription& description,
      int32_t first,
      int32_t second,
      int32_t third) = 0;
  // A device fed with frames; its identity.
  virtual int32_t AddFrameInputDevice(
      const ExternalDeviceDescription& description,
      int32_t value) = 0;
  virtual int32_t PushEncodedVideo(uint16_t identity,
                                   const uint8_t* data,
                                   int32_t length) = 0;
  virtual int32_t PushEncodedVoice(uint16_t identity,
                                   const uint8_t* data,
                                   int32_t length,
                                   int32_t value) = 0;
  virtual int32_t PushVideoFrame(uint16_t identity,
                                 const ExternalVideoFrame& frame) = 0;
  virtual int32_t PushVoiceSamples(uint16_t identity,
                                   const int16_t* samples,
                                   int32_t count,
                                   int32_t sample_rate) = 0;
  virtual int32_t RemoveDevice(uint16_t identity) = 0;

  // Net-render devices on the local network.
  virtual int32_t AddLocalVideoEncodedFrameToNetRender(uint16_t identity,
                                                       uint32_t device) = 0;
  virtual int32_t RemoveLocalVideoEncodedFrameToNetRender(uint16_t identity,
                                                          uint32_t device) = 0;
  virtual int32_t AddRemoteVideoToNetRender(uint16_t identity,
                                            const std::string& account,
                                            uint32_t device) = 0;
  virtual int32_t RemoveRemoteVideoToNetRender(uint16_t identity,
                                               const std::string& account,
                                               uint32_t device) = 0;
  virtual int32_t AllowPreviewVideosToNetRender(uint16_t identity) = 0;
  virtual int32_t DisableVideosToNetRender(uint16_t identity) = 0;
  virtual int32_t AllowRemoteVideosToNetRender(uint16_t identity) = 0;
  virtual int32_t DisableRemoteVideosToNetRender(uint16_t identity) = 0;
  virtual int32_t AddLocalVoiceDataToNetRender(uint16_t identity) = 0;
  virtual int32_t RemoveLocalVoiceToNetRender(uint16_t identity) = 0;
  virtual int32_t AddRemoteVoiceDataToNetRender(uint16_t identity,
                                                const std::string& account) = 0;
  virtual int32_t RemoveRemoteVoiceToNetRender(uint16_t identity,
                                               const std::string& account) = 0;
  virtual int32_t AllowVoiceDataToNetRender(uint16_t identity) = 0;
  virtual int32_t DisableVoicesToNetRender(uint16_t identity) = 0;
  virtual int32_t AllowRemoteVoicesToNetRender(uint16_t identity) = 0;
  virtual int32_t DisableVoiceDataToNetRender(uint16_t identity) = 0;

  // Media taps; a removal without its tap gives -1.
  virtual int32_t AddLocalVideoTap(uint32_t device,
                                   int32_t first,
                                   int32_t second) = 0;
  virtual int32_t RemoveLocalVideoTap(uint32_t device) = 0;
  virtual int32_t AddRemoteVideoTap(const std::string& account,
                                    uint32_t device,
                                    int32_t first,
                                    int32_t second) = 0;
  virtual int32_t RemoveRemoteVideoTap(const std::string& account,
                                       uint32_t device) = 0;
  virtual int32_t AddLocalVideoTapEx(uint32_t device,
                                     int32_t first,
                                     int32_t second) = 0;
  virtual int32_t RemoveLocalVideoTapEx(uint32_t device) = 0;
  virtual int32_t AddRemoteVideoTapEx(const std::string& account,
                                      uint32_t device,
                                      int32_t first,
                                      int32_t second) = 0;
  virtual int32_t RemoveRemoteVideoTapEx(const std::string& account,
                                         uint32_t device) = 0;
  virtual int32_t AddLocalVoiceTap(int32_t first, int32_t second) = 0;
  virtual int32_t RemoveLocalVoiceTap() = 0;
  virtual int32_t AddRemoteVoiceTap(const std::string& account,
                                    int32_t first,
                                    int32_t second) = 0;
  virtual int32_t RemoveRemoteVoiceTap(const std::string& account) = 0;
  virtual int32_t AddLocalVoiceTapEx(int32_t first, int32_t second) = 0;
  virtual int32_t RemoveLocalVoiceTapEx() = 0;
  virtual int32_t AddRemoteVoiceTapEx(const std::string& account,
                                      int32_t first,
                                      int32_t second) = 0;
  virtual int32_t RemoveRemoteVoiceTapEx(const std::string& account) = 0;
  virtual ~ExternalDevice() = default;
};
// The data servers as the user interface watches them; the channel index
// is 0 video, 1 voice, 2 whiteboard, 3 screen share, 4 file share. Its
// observer setter comes first, Release second.
class DataServerMonitor {
 public:
  // The hub's data-server observer keeps copies.
  virtual void SetDataServerObserverCallbacks(
      const DataServerMonitorCallbacks& callbacks) = 0;
  virtual int32_t Release() = 0;
  // One entry per data-server address of the access server's run state; a
  // host name gives one entry per address it resolves to.
  virtual void GetDataServerList(std::vector<DataServerAddress>* list) = 0;
  // The server the channel's data module selected, or null (also for a
  // channel whose module is not there).
  virtual std::unique_ptr<DataServerAddress> GetDataServerState(
      int32_t channel) = 0;
  // The channel's data module switches to the described server; without
  // that module the description is dropped.
  virtual void SwitchDataServer(
      int32_t channel,
      std::unique_ptr<DataServerAddress> description) = 0;
  // A ping of `addresses` without a callback while the hub is started;
  // null otherwise.
  virtual std::unique_ptr<aio::TestTask> CreatePingTask(
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) = 0;
  // The same ping reporting to `callback` on the calling thread (which
  // needs a task runner for the reports to arrive); null while the hub is
  // not started or the network is offline. `protocol` is
  // aio::kTestProtocolUdp or aio::kTestProtocolTcp.
  virtual std::unique_ptr<aio::TestTask> CreatePingTask(
      const aio::TestCallback& callback,
      const std::vector<aio::TestAddress>& addresses,
      base::TimeDelta interval,
      int32_t protocol,
      uint64_t user_data) = 0;
  virtual ~DataServerMonitor() = default;
};

// The engine as its owner keeps it; released through Base.
class Engine {
 public:
  virtual ~Engine() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ENGINE_ENGINE_INTERFACES_H_
