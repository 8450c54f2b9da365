// conf::VideoModuleImpl: the conference's video module, network service 13
// over the four channels of the video data servers. It owns the local and
// remote video managers and the video record manager, keeps each channel's
// state (authenticated, over UDP) and its send queue, hands 965/967 to the
// local video manager and 969/971/972 to the remote one, and follows the
// business events about showers.
//
// A message body that is short or malformed is dropped and logged on the
// service thread; no exception leaves it.
//
// It is also the engine's Video interface (video_module_interface.cc): the
// local devices with their configurations, the remote viewers, the video
// text, and the switches and tuning values of the two managers.
//
// Threads: construction, destruction, video operations, business and
// record events on the creating (user-interface) thread; the channel
// observer on the service thread. The channel table is atomic; the
// interface's settings are guarded by their own lock, since texts are
// built on the managers' threads too.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/default_tick_clock.h"
#include "base/sequence_checker.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/common/record_module_observer.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"
#include "meeting/conference/client/video/remote_video_viewer.h"
#include "meeting/conference/client/video/video_callbacks.h"
#include "meeting/conference/client/video/video_mixing_record_manager.h"
#include "meeting/conference/client/video/video_module_context.h"
#include "meeting/conference/client/video/video_record_manager.h"
#include "meeting/conference/client/video/video_record_stream_devices.h"
#include "meeting/conference/client/video/video_render_sources.h"
#include "meeting/conference/client/video/video_singlepoint_record_manager.h"
#include "meeting/conference/common/data_module_video/data_module_video.h"
#include "meeting/conference/common/engine/engine_interfaces.h"

namespace conf {

class VideoPlayback;

class VideoModuleImpl : public DataModuleVideo,
                        public VideoModuleContext,
                        public Video,
                        public RecordModule::Observer,
                        public VideoRenderSourceHost {
 public:
  // `engine` (not owned) outlives the module.
  VideoModuleImpl(
      ConfSharedDataInterface* shared_data,
      vv::VideoEngineInterface* engine,
      const base::TickClock* clock = base::DefaultTickClock::GetInstance());
  VideoModuleImpl(const VideoModuleImpl&) = delete;
  VideoModuleImpl& operator=(const VideoModuleImpl&) = delete;
  ~VideoModuleImpl() override;

  LocalVideoManager* local() { return local_.get(); }
  RemoteVideoManager* remote() { return remote_.get(); }
  VideoModuleRecordManager* record() { return record_.get(); }
  VideoSinglePointRecordManager* single_point_record() {
    return single_point_record_.get();
  }
  VideoMixingRecordManager* mixing_record() { return mixing_record_.get(); }
  VideoRecordStreamDevices* record_stream_devices() {
    return record_devices_.get();
  }

  // The record module's single-point recording: 0, kRecordNotAvailable
  // without a context, -2000 while one runs. `context` stays alive until
  // StopSinglePointRecording.
  int StartSinglePointRecording(SinglePointRecordContext* context,
                                int32_t mode,
                                const std::vector<std::string>& accounts);
  void StopSinglePointRecording();

  // RecordModule::Observer: handed to the record managers as they are.
  void OnConfRecordStart(const scoped_refptr<rec::IRecorder>& recorder,
                         int32_t mode,
                         const std::vector<std::string>& accounts,
                         int32_t flags) override;
  void OnConfRecordStop() override;
  void OnMixRecordStart(vv::MediaRecordInterface* recorder,
                        int32_t mode,
                        const std::vector<std::string>& accounts) override;
  void OnMixRecordStop() override;
  void OnSinglePointRecordStart(
      SinglePointRecordContext* context,
      int32_t mode,
      const std::vector<std::string>& accounts) override;
  void OnSinglePointRecordStop() override;
  void OnConfRecordPause() override;
  void OnConfRecordContinue() override;

  // Business events (creating thread).
  void OnTimer();
  void OnVideoShowerAdded(const ConfVideoShower& shower);
  // The room's whole list: other accounts' showers are named to the remote
  // videos, own videos missing from it stop.
  void OnVideoShowerList(const std::vector<ConfVideoShower>& showers);
  void OnVideoShowerRemoved(const std::string& account, uint32_t device_id);
  // Whatever the account: the remote video manager's.
  void OnRemoteVideoShowerRemoved(const std::string& account,
                                  uint32_t device_id);
  // The own account's sharing pauses or resumes the own cameras; another
  // account's changes whether its videos may be shown here.
  void OnVideoPermissionChanged(const std::string& account, bool allowed);
  // Another attendee changed whether one of its devices may be seen.
  void OnVideoDevicePermissionChanged(const std::string& account,
                                      uint32_t device_id);
  void OnAttendeeLeft(const std::string& account);
  void OnSpeakStateChanged(const std::string& account, bool speaking);
  // A device's show text or an attendee's name changed: the previews and
  // viewers take their texts again at once.
  void OnVideoShowTextChanged(const std::string& account, uint32_t device_id);

  // DataModule:
  std::unique_ptr<DataModuleAioHandler> CreateAioHandler() override;
  void OnModuleStartwork() override;
  void OnModuleStopwork() override;
  // DataModuleAioHandler::Observer (service thread):
  void OnChannelClosed(int32_t index) override;
  void OnChannelAuthCompleted(int32_t index, bool reliable_udp) override;
  void OnChannelSendCompleted(int32_t index, int32_t queued) override;
  void OnReceiveMessage(int32_t index,
                        uint16_t id,
                        const uint8_t* body,
                        uint32_t length) override;

  // VideoModuleContext:
  bool IsChannelAuthenticated(int32_t channel) const override;
  int32_t QueuedSends(int32_t channel) const override;
  bool SendShowerCommand(int32_t channel,
                         uint16_t command,
                         const ConfVideoShower& shower,
                         int32_t value) override;
  bool SendLayerRequest(int32_t channel,
                        const QConfVideoShower& shower,
                        int32_t layer) override;
  bool SendVideoPacket(int32_t channel,
                       uint16_t command,
                       scoped_refptr<aio::PacketBuffer> packet) override;
  uint32_t ConferenceId() const override;
  std::string OwnAccount() const override;
  std::string StreamKeySalt() const override;
  bool FullStreamForced() const override;
  const base::TickClock* clock() const override { return clock_; }
  ConfStartupOptions StartupOptions() const override;
  std::optional<bool> PreviewAllowed(const std::string& account,
                                     uint32_t device_id) const override;

  // Video (video_module_interface.cc):
  // The facade does not offer it; 0.
  int32_t Release() override;
  int32_t SetCallbacks(const VideoCallbacks& callbacks) override;
  // The caller owns the renderer; -2000 when the engine makes none.
  int32_t CreateRenderer(vv::VideoRenderer** renderer,
                         void* native_window,
                         int32_t left,
                         int32_t top,
                         int32_t width,
                         int32_t height) override;
  int32_t GetLocalVideoState(int32_t* state, uint32_t device) override;
  int32_t GetLocalVideoDeviceCount() override;
  void GetLocalVideoDevices(std::vector<LocalVideoDevice>* list) override;
  void GetLocalVideoDevice(LocalVideoDevice* record, uint32_t device) override;
  int32_t FindLocalVideoDevice(const std::string& id_string) override;
  void GetDeviceResolutions(std::vector<VideoResolution>* list,
                            uint32_t device,
                            VideoResolution limit) override;
  void GetDeviceTypeResolutions(std::vector<VideoResolution>* list,
                                int32_t device_type,
                                VideoResolution limit) override;
  int32_t GetDefaultFrameRate() override;
  void GetVideoDeviceConfig(VideoDeviceConfig* config,
                            uint32_t device) override;
  void GetVideoDeviceConfigById(VideoDeviceConfig* config,
                                const std::string& id_string) override;
  int32_t SetVideoDeviceConfig(uint32_t device,
                               const VideoDeviceConfig& config) override;
  int32_t SetVideoDeviceConfigById(const std::string& id_string,
                                   const VideoDeviceConfig& config) override;
  int32_t SetPreviewMode(bool preview) override;
  bool GetPreviewMode() override;
  int32_t RestartLocalVideoCapture(uint32_t device,
                                   const std::string& setting,
                                   int32_t value) override;
  void GetLocalVideoShowName(std::string* name, uint32_t device) override;
  void GetDeviceModuleList1(std::vector<std::string>* list) override;
  void GetDeviceModuleList0(std::vector<std::string>* list) override;
  bool GetDeviceModuleFlagA() override;
  bool GetDeviceModuleFlagB() override;
  void AddRemoteVideoViewer(RemoteVideoViewer** viewer,
                            const std::string& account,
                            uint32_t device,
                            int32_t width,
                            int32_t height) override;
  int32_t SetRemoteVideoViewSize(const std::string& account,
                                 uint32_t device,
                                 RemoteVideoViewer* viewer,
                                 int32_t width,
                                 int32_t height) override;
  int32_t SetRemoteVideoRecording(const std::string& account,
                                  uint32_t device,
                                  bool recording) override;
  bool IsRemoteVideoRecording(const std::string& account,
                              uint32_t device) override;
  int32_t SetRemoteVideoText(const std::string& account,
                             uint32_t device,
                             const std::string& text,
                             int32_t value) override;
  void GetRemoteVideoShowName(std::string* name,
                              const std::string& account,
                              uint32_t device) override;
  int32_t SetVideoTextStyle(const VideoTextStyle& style,
                            const VideoTextPlacement& placement) override;
  int32_t SetVideoTextType(int32_t type, const std::string& text) override;
  int32_t GetVideoTextType() override;
  std::string GetVideoText() override;
  int32_t ShowVideoDebugInfo(bool show) override;
  bool IsVideoDebugInfoShown() override;
  int32_t EnableSVCSend(bool enable) override;
  bool IsSVCSendEnabled() override;
  int32_t SetSVCRecvType(int32_t type) override;
  int32_t GetSVCRecvType() override;
  int32_t EnableVideoJitter(bool enable) override;
  bool IsVideoJitterEnabled() override;
  int32_t EnablePreviewActivityDetection(bool enable) override;
  bool IsPreviewActivityDetectionEnabled() override;
  int32_t SetEncodeRCMode(int32_t mode) override;
  int32_t GetEncodeRCMode() override;
  int32_t SetDegradationPreference(int32_t preference) override;
  int32_t GetDegradationPreference() override;
  int32_t SetQualityScale(double scale) override;
  double GetQualityScale() override;
  int32_t EnableHardwareAccelerated(bool enable) override;
  bool IsHardwareAccelerated() override;
  // Photos (video_photos.cc).
  int32_t TakeLocalPhoto(uint32_t device,
                         const std::string& file,
                         const PhotoTakenCallback& callback) override;
  int32_t TakeRemotePhoto(const std::string& account,
                          uint32_t device,
                          const std::string& file,
                          const PhotoTakenCallback& callback) override;
  VideoRenderSubscription* GetLocalVideoSource(uint32_t device) override;
  VideoRenderSubscription* GetRemoteVideoSource(const std::string& account,
                                                uint32_t device,
                                                int32_t width,
                                                int32_t height) override;
  int32_t SetRemoteVideoSize(const std::string& account,
                             uint32_t device,
                             VideoRenderSubscription* source,
                             int32_t width,
                             int32_t height) override;
  // Capture configurations (video_module_interface.cc): the choices of
  // SetCaptureConfig, kept with the device configuration that carries its
  // sizes, rate and quality; rotation and mirrors join the open parameters.
  int32_t GetCaptureConfig(uint32_t device,
                           VideoCaptureSettings* config) override;
  int32_t SetCaptureConfig(uint32_t device,
                           const VideoCaptureSettings& config) override;
  void GetDeviceCaptureFormats(std::vector<VideoDeviceFormat>* list,
                               uint32_t device) override;

  // A camera taken into the conference opens with its configuration; one
  // taken out closes. The device-list callback hears of either. -2000 for
  // a device the engine does not list or a camera that does not open.
  int32_t OpenLocalDevice(uint32_t device);
  // While work runs, cameras the user has not configured open with the
  // start parameters of their device; the ones already open take them when
  // work starts.
  void ApplyStartParams();
  // What the camera opens with: its configuration when the user gave one,
  // else (while work runs) its start parameters.
  LocalVideoParam OpenParamOf(const vv::VideoDeviceInfo& info);
  int32_t CloseLocalDevice(uint32_t device);
  // When the module starts: every camera the engine lists already (and so
  // every one the own record names from the start) opens, as a camera
  // added later does. A device without formats cannot capture and stays
  // closed. Returns how many opened.
  int32_t OpenListedDevices();
  // Tells the user interface that `device` joined (added) or left the own
  // attendee's video devices, whose main device was `previous_main` before.
  void ReportOwnDeviceChange(uint32_t device,
                             bool added,
                             uint32_t previous_main);

  // The viewer leaves its remote video and is deleted; -2000 for one this
  // module did not hand out. The last viewer of a remote video ends its
  // remote preview.
  int32_t RemoveRemoteVideoViewer(RemoteVideoViewer* viewer) override;
  // The video sources alive (video_render_sources.h); creating thread.
  void AddRenderSource(VideoRenderSource* source) override;
  void RemoveRenderSource(VideoRenderSource* source) override;
  // A source's feed from a local camera: the local video manager's
  // previews.
  int AddLocalPreview(uint32_t device, vv::VideoSinkInterface* sink) override;
  void RemoveLocalPreview(uint32_t device,
                          vv::VideoSinkInterface* sink) override;
  size_t render_source_count() const { return render_sources_.size(); }
  // The text a remote viewer shows now: the statistics line while debug
  // information is shown, the clock text of types 2 and 3 (cameras), the
  // text SetRemoteVideoText gave, else by text type from the remote
  // video's show name and the custom text (video_module_preview_texts.cc).
  // `placement`, when given, becomes the code SetRemoteVideoText gave with
  // its text.
  std::string RemoteViewerText(const std::string& account,
                               uint32_t device,
                               int32_t* placement = nullptr);
  // The text over a local camera's previews: the statistics line while
  // debug information is shown, the clock text of types 2 and 3, nothing
  // in preview mode, else by text type from the show text and the custom
  // text.
  std::string LocalPreviewText(uint32_t device);

  std::string DeviceShowText(const std::string& account,
                             uint32_t device_id) const override;

  // The monitoring report: the video data servers, the four channels, then
  // the local and the remote videos (creating thread).
  void FillRemoteMonitor(QConfRemoteMonitor* monitor) override;
  // External video devices join the engine's device list and are opened
  // as local videos like cameras; the device module's answer (0, -1).
  int AddExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  int RemoveExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  // The track manager for a played-back conference; the caller owns it and
  // destroys it before the module.
  std::unique_ptr<VideoPlayback> CreateVideoPlayback();
  // Data callbacks of local and remote videos (the managers' answers).
  int SetLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  int ClearLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  int SetRemoteRenderFlag(const std::string& account,
                          uint32_t device_id,
                          VideoDataCallback* callback);
  int ClearRemoteRenderFlag(const std::string& account,
                            uint32_t device_id,
                            VideoDataCallback* callback);
  // What net-render forwarding follows (video_module_net_render.cc), any
  // thread: the own cameras previewed, leaving out playback devices
  // (kind 4), and the other attendees' videos shown in a viewer; a key
  // frame of an own camera for a consumer that lost frames.
  std::vector<uint32_t> GetPreviewingLocalVideos() const;
  std::vector<std::pair<std::string, uint32_t>> GetShownRemoteVideos() const;
  void RequestLocalKeyFrame(uint32_t device_id);
  // Creating thread: a local preview came or went; the first and the last
  // of a camera are told to the shared data. A remote video's first viewer
  // came or its last went.
  void NoteLocalPreview(uint32_t device_id, bool added) override;
  void NoteRemoteShown(const std::string& account,
                       uint32_t device_id,
                       bool shown);
  // What the statistics tick shows over the previews (debug information,
  // text type); any thread.
  void set_text_options(const VideoTextOptions& options);
  VideoTextOptions text_options() const;

  bool channel_over_udp(int32_t channel) const;
  // Messages dropped because their body did not parse.
  int64_t malformed_messages() const { return malformed_; }

 private:
  struct ChannelState {
    std::atomic<uint8_t> authenticated{0};
    std::atomic<uint8_t> over_udp{0};
    std::atomic<int32_t> queued{0};
  };

  // What the Video interface keeps beyond the managers (settings_lock_).
  struct InterfaceSettings {
    VideoCallbacks callbacks;
    std::map<uint32_t, VideoDeviceConfig> configs;
    std::map<uint32_t, VideoCaptureSettings> capture_configs;
    VideoTextStyle text_style;
    VideoTextPlacement text_placement;
    int32_t text_type = -1;
    std::string custom_text;
    bool debug_info = false;
    int32_t svc_recv_type = 0;
    bool hardware_accelerated = false;
    // SetRemoteVideoText's text and placement code per remote video.
    std::map<std::pair<std::string, uint32_t>, std::pair<std::string, int32_t>>
        remote_texts;
  };
  // A local device of the engine's device module, or false.
  bool FindDevice(uint32_t device, vv::VideoDeviceInfo* info);
  bool FindDeviceById(const std::string& id_string, vv::VideoDeviceInfo* info);
  int32_t ApplyDeviceConfig(const vv::VideoDeviceInfo& info,
                            const VideoDeviceConfig& config);
  // Stores `value`; false when it was the value already.
  template <typename T>
  bool ChangeSetting(T InterfaceSettings::*field, T value);
  template <typename T>
  T ReadSetting(T InterfaceSettings::*field);
  // The viewers' text style and placement from the stored style.
  vv::TextStyle ViewerTextStyle(vv::OverlayPosition* position);
  // Every viewer's text again.
  void RefreshRemoteTexts();
  void ApplyViewerText(RemoteVideoViewer* viewer,
                       const vv::TextStyle& style,
                       vv::OverlayPosition position);
  // Every local preview's and every viewer's text again.
  void RefreshPreviewTexts();
  // A new viewer's text and its waiting and time-out pictures.
  void DressViewer(RemoteVideoViewer* viewer);
  // The viewers' waiting and time-out pictures when due.
  void TickViewers();
  void ShowWhetherBarred(RemoteVideoViewer* viewer,
                         const base::FilePath& barred_look);
  LocalVideoDevice RecordOf(const vv::VideoDeviceInfo& info);
  // `param` with the device's rotation and mirrors, when they were set.
  LocalVideoParam WithOrientation(uint32_t device, LocalVideoParam param);

  const base::TickClock* const clock_;
  mutable base::Lock settings_lock_;
  InterfaceSettings settings_;  // settings_lock_
  // The viewers handed out, creating thread only.
  std::vector<std::unique_ptr<RemoteVideoViewer>> viewers_;
  // The video sources handed out and alive, creating thread only.
  std::vector<VideoRenderSource*> render_sources_;
  // Previews per own camera, and the remote videos with a viewer.
  mutable base::Lock shown_lock_;
  std::map<uint32_t, int> local_previews_;                      // shown_lock_
  std::vector<std::pair<std::string, uint32_t>> shown_remote_;  // shown_lock_
  SEQUENCE_CHECKER(interface_sequence_checker_);
  std::array<ChannelState, kVideoChannelCount> channels_;
  std::atomic<int64_t> malformed_{0};
  std::atomic<bool> work_started_{false};
  std::unique_ptr<LocalVideoManager> local_;
  std::unique_ptr<RemoteVideoManager> remote_;
  std::unique_ptr<VideoModuleRecordManager> record_;
  std::unique_ptr<VideoRecordStreamDevices> record_devices_;
  std::unique_ptr<VideoSinglePointRecordManager> single_point_record_;
  std::unique_ptr<VideoMixingRecordManager> mixing_record_;

  // A stream the room names, and one that goes.
  void AddRecordStream(const std::string& account, uint32_t device_id);
  void RemoveRecordStream(const std::string& account, uint32_t device_id);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_
