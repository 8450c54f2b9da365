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
// Threads: construction, destruction, video operations, business and
// record events on the creating (user-interface) thread; the channel
// observer on the service thread. The channel table is atomic.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/default_tick_clock.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/remote_video_manager.h"
#include "meeting/conference/client/video/video_module_context.h"
#include "meeting/conference/client/video/video_record_manager.h"
#include "meeting/conference/client/video/video_record_stream_devices.h"
#include "meeting/conference/client/video/video_singlepoint_record_manager.h"
#include "meeting/conference/common/data_module_video/data_module_video.h"

namespace conf {

class VideoModuleImpl : public DataModuleVideo, public VideoModuleContext {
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
  void OnVideoPermissionChanged(const std::string& account, bool allowed);
  void OnAttendeeLeft(const std::string& account);
  void OnSpeakStateChanged(const std::string& account, bool speaking);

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
  bool SmallStreamPreferred() const override;
  const base::TickClock* clock() const override { return clock_; }

  std::string DeviceShowText(const std::string& account,
                             uint32_t device_id) const override;

  // The monitoring report: the video data servers, the four channels, then
  // the local and the remote videos (creating thread).
  void FillRemoteMonitor(QConfRemoteMonitor* monitor) override;
  // External video devices join the engine's device list and are opened
  // as local videos like cameras; the device module's answer (0, -1).
  int AddExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  int RemoveExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  // Data callbacks of local and remote videos (the managers' answers).
  int SetLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  int ClearLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  int SetRemoteRenderFlag(const std::string& account,
                          uint32_t device_id,
                          VideoDataCallback* callback);
  int ClearRemoteRenderFlag(const std::string& account,
                            uint32_t device_id,
                            VideoDataCallback* callback);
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

  const base::TickClock* const clock_;
  std::array<ChannelState, kVideoChannelCount> channels_;
  std::atomic<int64_t> malformed_{0};
  std::atomic<bool> show_debug_info_{false};
  std::atomic<int32_t> text_type_{-1};
  std::unique_ptr<LocalVideoManager> local_;
  std::unique_ptr<RemoteVideoManager> remote_;
  std::unique_ptr<VideoModuleRecordManager> record_;
  std::unique_ptr<VideoRecordStreamDevices> record_devices_;
  std::unique_ptr<VideoSinglePointRecordManager> single_point_record_;

  // A stream the room names, and one that goes.
  void AddRecordStream(const std::string& account, uint32_t device_id);
  void RemoveRecordStream(const std::string& account, uint32_t device_id);
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_MODULE_IMPL_H_
