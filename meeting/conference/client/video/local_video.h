// conf::LocalVideo: one local camera of this client: its capturer, up to
// three encoded send layers (VideoSendLayer), the shower record the room
// assigned to it, the stream cipher of that record, its data channel (0 to
// 3, drawn when it is made) and its registration with the data server.
//
// No lock of its own: the local video manager creates, calls and destroys
// it with the manager's lock held. The capturer and the send streams are
// made and released on the manager's creating (user-interface) thread.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_H_

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "base/tick_clock.h"
#include "base/time.h"
#include "core/vv/video/external_video_device.h"
#include "core/vv/video/transport.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/video/local_video_param.h"
#include "meeting/conference/client/video/local_video_tuning.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/video/video_messages.h"
#include "meeting/conference/client/video/video_send_layer.h"
#include "meeting/conference/client/video/video_statistics.h"
#include "meeting/conference/common/media_data/stream_key.h"
#include "meeting/conference/common/pb/conf_video_shower.pb.h"

namespace conf {

class LocalVideo : public VideoDataCallbackDispatcher {
 public:
  LocalVideo(vv::VideoEngineInterface* engine,
             const vv::VideoDeviceInfo& device,
             int32_t channel,
             vv::Transport* transport,
             const base::TickClock* clock);
  LocalVideo(const LocalVideo&) = delete;
  LocalVideo& operator=(const LocalVideo&) = delete;
  ~LocalVideo() override;

  // The pictures every local preview of the desktop, and of a camera in
  // preview mode, shows in place of its own (UTF-8 paths; empty: none).
  static void SetDesktopImagePath(const std::string& path);
  static void SetDisabledImagePath(const std::string& path);

  // VideoDataCallbackDispatcher:
  bool IsLocal() const override { return true; }
  uint32_t GetDeviceId() const override { return device_id(); }
  std::string GetAccount() const override { return shower_.account(); }

  // Opens the camera and makes layer 0 at the encode size (the capture
  // size when none is given), and each smaller layer while the video is
  // sent. False, with nothing open, when the camera or the first layer
  // cannot be made.
  bool Open(const LocalVideoParam& param, const std::string& payload_name);
  void Close();
  bool is_open() const { return capturer_ != nullptr; }

  // The encoder settings the layers are made with; Open takes them too.
  const LocalVideoTuning& tuning() const { return tuning_; }
  void set_tuning(const LocalVideoTuning& tuning) { tuning_ = tuning; }
  // While open: every layer released and made again with `tuning`.
  void RebuildLayers(const LocalVideoTuning& tuning);
  // While open: every layer's encoder takes `option` in place.
  void ApplyEncoderOption(int32_t option);
  // While open: the new parameters; the camera restarts when its format
  // changed, the layers are made again when the encode settings did.
  void ApplyParam(const LocalVideoParam& param);
  const LocalVideoParam& param() const { return param_; }
  // How often the layers were made (Open and every rebuild).
  int64_t layer_builds() const { return layer_builds_; }

  // Takes the record the room assigned and derives the stream key with the
  // conference token; an open video makes its smaller layers. False when
  // the record names no stream, the key cannot be made (no initialisation
  // vector configured) or the video is already sent with that record.
  bool StartSend(const ConfVideoShower& shower, std::string_view salt);
  // Not sent, not registered, every layer flushed and the smaller ones
  // released.
  void StopSend();
  // Registration lost (channel closed): registered false, layers flushed.
  void ClearRegistered();

  // The enciphered payload of a frame; false when the cipher refuses it.
  bool Encrypt(const MediaStream& frame, std::string* out);
  // The 972 stream state of a frame sent now.
  StreamState StateOf(const MediaStream& frame, uint32_t conference_id) const;

  // Key-frame requests, run every 10 ms. A sent, registered video that is
  // not paused asks again, once per frame interval, on each layer that
  // still wants a key frame (until the layer completes a frame). Any other
  // video whose frames are wanted here (`recorded`, or a data callback)
  // asks on its full-size layer, the one such frames come from, once per
  // frame interval for as long as it is so: the first request for a whole
  // picture, the next ones for the next picture. The interval is that of
  // the encode frame rate, capped by `room_max_frame_rate` when it is 1 to
  // 30, else by 30.
  void KeyFrameTick(bool recorded, uint32_t room_max_frame_rate);
  base::TimeDelta KeyFrameInterval(uint32_t room_max_frame_rate) const;

  VideoSendLayer* LayerOfStream(int stream_id);
  VideoSendLayer* layer(int32_t index) { return layers_[index].get(); }
  // Bit i: layer i exists (and is sent; only layer 0 while not sent).
  int32_t layer_mask() const;
  // The paused state of the sender's permission: no media while set.
  bool paused() const { return paused_; }
  void set_paused(bool paused) { paused_ = paused; }

  uint32_t device_id() const { return device_.identity.value; }
  const vv::VideoDeviceInfo& device() const { return device_; }
  int32_t channel() const { return channel_; }
  const ConfVideoShower& shower() const { return shower_; }
  bool sent() const { return sent_; }
  bool registered() const { return registered_; }
  void set_registered(bool registered) { registered_ = registered; }
  base::TimeTicks last_register() const { return last_register_; }
  void set_last_register(base::TimeTicks at) { last_register_ = at; }
  bool register_pending() const { return register_pending_; }
  void set_register_pending(bool pending) { register_pending_ = pending; }
  int64_t register_attempts() const { return register_attempts_; }
  void CountRegisterAttempt() { ++register_attempts_; }
  int64_t frames_sent() const { return frames_sent_; }
  void CountSent() { ++frames_sent_; }

  vv::VideoCaptureInterface* capturer() const { return capturer_.get(); }

  // Layer-0 frames and every layer's bytes of the statistics period, and
  // the text the last tick built for the previews.
  VideoPeriodCounters& counters() { return counters_; }
  const VideoPeriodCounters& counters() const { return counters_; }
  const std::string& statistics_text() const { return statistics_text_; }
  void set_statistics_text(std::string text) {
    statistics_text_ = std::move(text);
  }

 private:
  // Layers 0 to 2 from param_ and tuning_ (counted as a build); false
  // without layer 0.
  bool MakeLayers();
  // Makes the layers param_, tuning_ and the sent state call for that do
  // not exist yet.
  void AddMissingLayers();

  vv::VideoEngineInterface* const engine_;
  const vv::VideoDeviceInfo device_;
  LocalVideoParam param_;
  std::string payload_name_;
  LocalVideoTuning tuning_;
  int64_t layer_builds_ = 0;
  const int32_t channel_;
  vv::Transport* const transport_;
  const base::TickClock* const clock_;
  std::unique_ptr<vv::VideoCaptureInterface> capturer_;
  std::array<std::unique_ptr<VideoSendLayer>, kVideoLayerCount> layers_;
  ConfVideoShower shower_;
  StreamCipher cipher_;
  bool sent_ = false;
  bool registered_ = false;
  bool register_pending_ = false;
  bool paused_ = false;
  base::TimeTicks last_register_;
  int64_t register_attempts_ = 0;
  int64_t frames_sent_ = 0;
  VideoPeriodCounters counters_;
  std::string statistics_text_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_LOCAL_VIDEO_H_
