// conf::RemoteVideo: one video of another participant that this client
// receives, named by (account, device id) and, once the room assigned it,
// its shower record and stream key. It owns the receive stream that decodes
// and renders it, its previews (sinks with the size they are shown at), the
// layer it asks the server for, and an optional smoothing queue of
// decrypted frames released at about 80 % of the sender's spacing. The
// queue holds at most kMaxQueuedFrames frames; beyond that the oldest goes.
//
// No lock of its own: the remote video manager calls it with its lock held
// (frames on the video service thread, releases on the "RemoteRender"
// thread, everything else on the creating thread, which also makes and
// destroys it).
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/circular_deque.h"
#include "base/ref_counted_memory.h"
#include "base/time.h"
#include "core/vv/video/video_engine.h"
#include "core/vv/video/video_sink_interface.h"
#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/video/video_statistics.h"
#include "meeting/conference/common/media_data/conf_remote_video.h"

namespace conf {

class RemoteVideo : public ConfRemoteVideo, public VideoDataCallbackDispatcher {
 public:
  static constexpr int kMaxPreviews = 16;
  static constexpr size_t kMaxQueuedFrames = 64;

  RemoteVideo(vv::VideoEngineInterface* engine,
              const std::string& account,
              uint32_t device_id,
              int32_t channel);
  RemoteVideo(const RemoteVideo&) = delete;
  RemoteVideo& operator=(const RemoteVideo&) = delete;
  ~RemoteVideo() override;

  // The pictures every remote preview shows when the video's pictures
  // stopped (waiting, time-out) or it is not shown (UTF-8 paths; empty:
  // none).
  static void SetWaitImagePath(const std::string& path);
  static void SetTimeoutImagePath(const std::string& path);
  static void SetRemoteDisabledImagePath(const std::string& path);
  static void SetLocalDisabledImagePath(const std::string& path);

  // VideoDataCallbackDispatcher:
  bool IsLocal() const override { return false; }
  uint32_t GetDeviceId() const override { return device_id_; }
  std::string GetAccount() const override { return account_; }

  const std::string& account() const { return account_; }
  uint32_t device_id() const { return device_id_; }
  uint32_t shower_id() const { return video_shower().Get().stream_id(); }

  // The slot of the new preview, or -1 without a receive stream, for a
  // sink already shown, or with all 16 slots taken.
  int AddPreview(vv::VideoSinkInterface* sink, int32_t width, int32_t height);
  bool RemovePreview(vv::VideoSinkInterface* sink);
  bool SetPreviewSize(vv::VideoSinkInterface* sink,
                      int32_t width,
                      int32_t height);
  bool HasPreview() const;

  // The layer to ask for: 0 when the room forces the full stream, for level
  // mode 3 or while recording; 1 for mode 2; 2 for mode 1; otherwise by the
  // largest preview area. Answers the new level.
  int32_t ChooseLayer(int32_t level_mode, bool full_stream);
  int32_t requested_level() const { return requested_level_; }

  // A decrypted frame of 972. Direct: cut into packets and delivered now;
  // else queued for ReleaseDueFrames.
  void OnFrame(scoped_refptr<base::RefCountedMemory> payload,
               int32_t timestamp,
               int32_t frame_tag,
               int32_t layer,
               uint16_t sequence,
               bool key_frame,
               bool direct,
               base::TimeTicks now);
  // Delivers the oldest frame when due; the time until the next one is due
  // (TimeDelta::Max() when none waits).
  base::TimeDelta ReleaseDueFrames(base::TimeTicks now);
  void FlushQueue();
  // Unsubscribed: counters and queue cleared.
  void ResetReceive();
  size_t queued_frames() const { return queue_.size(); }

  bool subscribed() const { return subscribed_; }
  void set_subscribed(bool subscribed) { subscribed_ = subscribed; }
  bool subscribe_pending() const { return subscribe_pending_; }
  // The result of the last refused subscription, 0 when none.
  int32_t refused_with() const { return refused_with_; }
  void set_refused_with(int32_t result) { refused_with_ = result; }
  // A subscription was refused for want of a stream key, and said so.
  bool key_refusal_logged() const { return key_refusal_logged_; }
  void set_key_refusal_logged(bool logged) { key_refusal_logged_ = logged; }
  void set_subscribe_pending(bool pending) { subscribe_pending_ = pending; }
  base::TimeTicks last_subscribe() const { return last_subscribe_; }
  void set_last_subscribe(base::TimeTicks at) { last_subscribe_ = at; }
  bool module_recording() const { return module_recording_; }
  void set_module_recording(bool on) { module_recording_ = on; }
  bool single_point_recording() const { return single_point_recording_; }
  void set_single_point_recording(bool on) { single_point_recording_ = on; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }
  // Whether the sender lets others see this camera; while not, no frame
  // reaches the receive stream.
  bool preview_allowed() const { return preview_allowed_; }
  void set_preview_allowed(bool allowed) { preview_allowed_ = allowed; }
  // Wanted: shown, recorded or handed to a data callback.
  bool IsInUse() const {
    return HasPreview() || module_recording_ || single_point_recording_ ||
           HasDataCallback();
  }
  // After its last preview went the video may be kept a while (delayed
  // release): until the idle deadline it stays subscribed for a preview
  // that comes back. Max() while nothing is pending.
  base::TimeTicks idle_deadline() const { return idle_deadline_; }
  void set_idle_deadline(base::TimeTicks at) { idle_deadline_ = at; }
  bool IsIdlePending(base::TimeTicks now) const {
    return !IsInUse() && !idle_deadline_.is_max() && now <= idle_deadline_;
  }
  bool IsIdleExpired(base::TimeTicks now) const {
    return !IsInUse() && now > idle_deadline_;
  }

  // This period's and the last period's received frames and bytes, and
  // the text the last tick built for the previews.
  VideoPeriodCounters& counters() { return counters_; }
  const VideoPeriodCounters& counters() const { return counters_; }
  const std::string& statistics_text() const { return statistics_text_; }
  void set_statistics_text(std::string text) {
    statistics_text_ = std::move(text);
  }

  std::optional<int32_t> current_layer() const { return current_layer_; }
  int64_t frames() const { return frames_; }
  int64_t bytes() const { return bytes_; }
  void CountFrame(int64_t bytes) {
    ++frames_;
    bytes_ += bytes;
  }
  vv::VideoRecvStreamInterface* receive_stream() const {
    return receive_stream_.get();
  }

 private:
  struct QueuedFrame {
    bool key_frame = false;
    int32_t timestamp = 0;
    int32_t frame_tag = 0;
    uint16_t sequence = 0;
    base::TimeTicks release;
    base::TimeDelta delay;
    scoped_refptr<base::RefCountedMemory> payload;
  };
  struct Preview {
    vv::VideoSinkInterface* sink = nullptr;
    int32_t width = 0;
    int32_t height = 0;
  };

  void Deliver(const base::RefCountedMemory& payload,
               int32_t frame_tag,
               uint16_t sequence,
               bool key_frame);
  void ClearQueue();

  const std::string account_;
  const uint32_t device_id_;
  std::unique_ptr<vv::VideoRecvStreamInterface> receive_stream_;
  std::array<Preview, kMaxPreviews> previews_{};
  bool subscribed_ = false;
  bool subscribe_pending_ = false;
  int32_t refused_with_ = 0;
  bool key_refusal_logged_ = false;
  bool module_recording_ = false;
  bool single_point_recording_ = false;
  bool enabled_ = true;
  bool preview_allowed_ = true;
  int32_t requested_level_ = 0;
  base::TimeTicks last_subscribe_;
  std::optional<int32_t> current_layer_;
  int32_t last_timestamp_ = 0;
  base::TimeTicks last_release_;
  base::circular_deque<QueuedFrame> queue_;
  int64_t frames_ = 0;
  int64_t bytes_ = 0;
  base::TimeTicks idle_deadline_ = base::TimeTicks::Max();
  VideoPeriodCounters counters_;
  std::string statistics_text_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_H_
