// conf::LocalVideoManager: the local cameras of this client. It makes a
// local video per opened camera (bound to one of the four video channels,
// drawn at random), gives it the shower record the room assigns, registers
// it with the data server (964 once the channel is authenticated, repeated
// every 5 s until 965 answers) and carries its encoded layers to the
// network: the send streams' packets arrive on media-library threads and
// are posted to the "LocalVideoManager" thread, where each layer gathers
// frames, and frames leave enciphered as 972 while the channel's send
// queue takes them (every 10 ms and after every frame).
//
// Threads: open, close, business events and ticks on the creating
// (user-interface) thread; channel events and answers on the video
// service thread; packets on the manager's thread. One lock guards the
// list of local videos and their state; frame sinks are called with it
// held and must not call back into the manager.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_MANAGER_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/file_path.h"
#include "base/lock.h"
#include "base/thread.h"
#include "core/vv/video/transport.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/video/local_preview_sink.h"
#include "meeting/conference/client/video/local_video.h"
#include "meeting/conference/client/video/local_video_param.h"
#include "meeting/conference/client/video/local_video_tuning.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/video/video_messages.h"
#include "meeting/conference/client/video/video_module_context.h"
#include "meeting/conference/client/video/video_statistics.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// Takes the full-size frames of the local videos (recorders): those a
// video sends, and those of a video that is not sent while some sink wants
// them. Called on the manager's thread with its lock held; a sink must not
// call back into the manager.
class LocalFrameSink {
 public:
  virtual void OnLocalFrame(uint32_t device_id, const MediaStream& frame) = 0;
  // Whether the sink records the video of `device_id` now, sent or not.
  virtual bool WantsLocalFrames(uint32_t /*device_id*/) { return false; }

 protected:
  virtual ~LocalFrameSink() = default;
};

class LocalVideoManager
    : public vv::Transport,
      public vv::VideoDeviceModuleInterface::DeviceChangeListener {
 public:
  // A local video went with its device.
  using DeviceRemovedCallback =
      base::RepeatingCallback<void(uint32_t device_id)>;

  // A channel holding more send requests than this is congested: frames
  // wait in their layers.
  static constexpr int32_t kMaxQueuedSends = 16;
  static constexpr int64_t kRegisterRetryMs = 5000;

  LocalVideoManager(VideoModuleContext* context,
                    vv::VideoEngineInterface* engine);
  LocalVideoManager(const LocalVideoManager&) = delete;
  LocalVideoManager& operator=(const LocalVideoManager&) = delete;
  virtual ~LocalVideoManager();

  std::vector<vv::VideoDeviceInfo> GetDevices();
  // 0, or -2000 for a device the engine does not list or a camera that
  // does not open. `channel` -1 draws one.
  int OpenLocalVideo(uint32_t device_id,
                     const LocalVideoParam& param,
                     const std::string& payload_name = "VP8",
                     int32_t channel = -1);
  int CloseLocalVideo(uint32_t device_id);

  // The camera's pictures to a local sink (the preview); creating thread.
  int AddPreview(uint32_t device_id, vv::VideoSinkInterface* sink);
  int RemovePreview(uint32_t device_id, vv::VideoSinkInterface* sink);
  // The camera's own pictures, without a preview's looks or preview mode
  // (a recorder's video source); creating thread. 0, or -2000 without an
  // open camera of the device or for a null sink. Closing the camera ends
  // the pictures; removing from a camera that is gone does nothing.
  int AddCaptureSink(uint32_t device_id, vv::VideoSinkInterface* sink);
  void RemoveCaptureSink(uint32_t device_id, vv::VideoSinkInterface* sink);
  // In preview mode the previews get black pictures (the local-disabled
  // picture when one is set); the cameras go on.
  void SetPreviewMode(bool black);
  bool preview_mode() const { return preview_black_; }
  // The text drawn over every preview of the device, kept for previews
  // added later (local_video_preview_looks.cc).
  void SetPreviewText(uint32_t device_id,
                      const std::string& text,
                      const vv::TextStyle& style,
                      const vv::OverlayPosition& position);
  std::string GetPreviewText(uint32_t device_id);
  // The room's video permission of the own attendee: without it every
  // video (but the kind-6 devices) is paused and sends no media.
  void SetPermission(bool allowed);

  // Business events about the own account.
  void OnVideoShowerAdded(const ConfVideoShower& shower);
  void OnVideoShowerRemoved(uint32_t device_id);
  // The room's list of showers: a sent video whose record (device,
  // account, shower id) is not in it stops (966 first).
  void OnVideoShowerList(const std::vector<ConfVideoShower>& showers);
  // The one-second tick: registrations unanswered for 5 s go again.
  void OnTick();
  void StopAll();

  // Channel events and answers (video service thread).
  void OnChannelAuthCompleted(int32_t channel);
  void OnChannelClosed(int32_t channel);
  void OnShowerRespond(uint16_t command, const ShowerAnswer& answer);
  // The notice of `channel` (the video module forwards every completed send
  // with the sends still queued as `value`): below 5 there is room, and
  // the sent, registered and running videos on it want their layers asked
  // again. Each layer of the channel's videos then asks its encoder once
  // its frame interval has passed, forcing a key frame only where one is
  // owed (after a registration or a flush).
  void OnChannelNotice(int32_t channel, int32_t value);

  void AddFrameSink(LocalFrameSink* sink);
  void RemoveFrameSink(LocalFrameSink* sink);

  // Every local video's key-frame requests (LocalVideo::KeyFrameTick) on
  // the module's clock; the manager's thread runs it every 10 ms. Any
  // thread.
  void KeyFrameTick();

  // Data callbacks: layer-0 frames of the video of `device_id`, whether it
  // is sent or not. 0, or -2000 without such a video or for a null or
  // already registered entry (clearing: one that is not registered).
  int SetLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  int ClearLocalRenderFlag(uint32_t device_id, VideoDataCallback* callback);
  // A consumer lost frames: the next layer-0 frame is a key frame.
  void RequestKeyFrame(uint32_t device_id);

  // External devices (players, raw-frame and stream inputs) are listed by
  // the engine's device module like cameras and opened the same way; when
  // a device leaves the list its local video is unregistered (966) and
  // closed. The callback runs on the device module's thread after the
  // lock is released.
  void SetDeviceRemovedCallback(DeviceRemovedCallback callback);
  // The device module's AddExternalDevice and RemoveExternalDevice (0, or
  // -1 for a device already or not registered); device module's thread.
  int AddExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  int RemoveExternalVideoDevice(vv::ExternalVideoDeviceInterface* device);
  // The open camera of the device takes a photo into `path` (video_photos.cc):
  // 0, or -1 when the device has no local video or it is not open. On the
  // thread the local videos are opened on.
  int TakePhoto(uint32_t device_id,
                const base::FilePath& path,
                vv::PhotoTakenCallback callback);
  // vv::VideoDeviceModuleInterface::DeviceChangeListener:
  void OnVideoDevicesChanged() override;

  // The one-second tick's statistics: every video's preview text (the
  // statistics line while debug information is shown, else the clock
  // texts of cameras) and the end of its period. Creating thread.
  void BuildStatisticsText(const VideoTextOptions& options,
                           const base::Time& now);
  // The text the last tick built; empty without such a video.
  std::string GetStatisticsText(uint32_t device_id);
  // One status per local video, in list order; the report's send rate
  // grows by each video's rate of the last period.
  void FillLocalVideoStatus(QConfRemoteMonitor* report);
  // Encoder tuning (local_video_manager_tuning.cc), creating thread, under
  // the lock. Each stores its value; when the room's start-up options and
  // the stored values give other effective settings than before, the open
  // videos make their layers again (the encoder option is handed to the
  // running encoders instead), and a registered video whose layer mask
  // changed on an authenticated channel announces it with 973.
  // The rate-control mode; the room may force it (options 76 and 56).
  void SetEncoderMode(int32_t mode);
  int32_t encoder_mode();
  // The degradation preference every encoder is configured with.
  void SetEncoderOption(int32_t option);
  int32_t encoder_option();
  // The scale the layers' bit rates grow by; option 57 (percent) wins.
  void SetFrameRateScale(double scale);
  double frame_rate_scale();
  // Whether the smaller layers are sent; option 74 forces them.
  void SetSendMode(bool sub_layers);
  bool send_mode();
  // The settings the layers are built with now.
  LocalVideoTuning EffectiveTuning();
  // New parameters for an open camera: -2000 when it is not open.
  int ApplyConfig(uint32_t device_id, const LocalVideoParam& param);
  // The open camera's capture again; false when it is not open.
  bool RestartCapture(uint32_t device_id,
                      const std::string& setting,
                      int32_t value);
  vv::VideoEngineInterface* engine() const { return engine_; }

  // vv::Transport, on media-library threads.
  int32_t SendPacket(int32_t stream_id,
                     int32_t sub_stream_id,
                     vv::MediaPacket packet) override;

  // State for the monitor and tests.
  struct VideoState {
    bool exists = false;
    bool sent = false;
    bool registered = false;
    int32_t channel = -1;
    int32_t layer_mask = 0;
    int64_t frames_sent = 0;
    int64_t register_attempts = 0;
    bool paused = false;
    int64_t layer_builds = 0;
    int32_t layer_bitrate[kVideoLayerCount] = {};
    size_t layer_queued[kVideoLayerCount] = {};
    int64_t key_frame_requests[kVideoLayerCount] = {};
    bool key_frame_wanted[kVideoLayerCount] = {};
    LocalVideoParam param;
  };
  VideoState GetState(uint32_t device_id);
  std::vector<uint32_t> DeviceIds();

 private:
  LocalVideo* FindLocked(uint32_t device_id);
  // 964 when the video is sent, unregistered and its channel authenticated.
  void RegisterLocked(LocalVideo* video);
  void UnregisterLocked(LocalVideo* video);
  void OnPacket(int32_t stream_id, vv::MediaPacket packet);
  void DrainLocked(LocalVideo* video);
  void DrainTick();
  // Layer 0 of a video that is not sent: whole frames go straight to its
  // data callbacks and the frame sinks.
  void DeliverUnsentLocked(LocalVideo* video,
                           VideoSendLayer* layer,
                           vv::MediaPacket packet);
  // Whether a frame sink records the video whether it is sent or not.
  bool RecordedLocked(const LocalVideo* video) const;
  void KeyFrameTickLocked(uint32_t room_max_frame_rate);
  LocalVideoTuning EffectiveTuningLocked();
  // `change` on every open video, then 973 for each registered one whose
  // layer mask changed.
  void RetuneLocked(const std::function<void(LocalVideo*)>& change);
  // The preview's text, and its look picture by the device's kind and the
  // preview mode.
  void ApplyPreviewLookLocked(LocalPreviewSink* preview);

  struct PreviewText {
    std::string text;
    vv::TextStyle style;
    vv::OverlayPosition position;
  };

  VideoModuleContext* const context_;
  vv::VideoEngineInterface* const engine_;
  base::Lock lock_;
  std::vector<std::unique_ptr<LocalVideo>> videos_;  // lock_
  std::vector<LocalFrameSink*> sinks_;               // lock_
  DeviceRemovedCallback device_removed_callback_;    // lock_
  std::atomic<bool> preview_black_{false};
  // What each preview's sink is attached to the capturer as.
  std::vector<std::unique_ptr<LocalPreviewSink>> previews_;  // lock_
  std::map<uint32_t, PreviewText> preview_texts_;            // lock_
  int32_t encoder_mode_ = 1;                                 // lock_
  int32_t encoder_option_ = 1;                               // lock_
  double frame_rate_scale_ = 0.0;                            // lock_
  bool send_mode_ = false;                                   // lock_
  std::atomic<bool> stopping_{false};
  base::Thread thread_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_MANAGER_H_
