// conf::RemoteVideoManager: the other participants' videos this client
// shows or records. A remote video is made when a renderer asks for it
// (or a recording takes it) and is bound to a video channel drawn at
// random; once the room names its shower record it subscribes with 968 on
// that channel (repeated every 5 s until 969 answers), asks for another
// layer with 974 when its previews change, and leaves with 970. Media 972
// is taken on the video service thread: a packet on another channel than
// its video's is dropped, the rest is decrypted with the stream key and
// fed to the receive stream, directly or, with paced rendering, through
// the video's queue, which the "RemoteRender" thread releases.
//
// Threads: renderers, business events, ticks and the level mode on the
// creating (user-interface) thread, which also makes and destroys every
// remote video; channel events and messages on the video service thread;
// releases on "RemoteRender". One lock guards the list of remote videos
// and their state; frame sinks are called with it held.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_MANAGER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_MANAGER_H_

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/thread.h"
#include "base/time.h"
#include "core/vv/video/video_engine.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/client/video/remote_video.h"
#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/video/video_messages.h"
#include "meeting/conference/client/video/video_module_context.h"
#include "meeting/conference/client/video/video_statistics.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// Takes every decrypted frame of a remote video; called on the video
// service thread with the manager's lock held.
class RemoteFrameSink {
 public:
  virtual void OnRemoteFrame(const std::string& account,
                             uint32_t device_id,
                             const MediaStream& frame) = 0;

 protected:
  virtual ~RemoteFrameSink() = default;
};

class RemoteVideoManager {
 public:
  static constexpr int64_t kSubscribeRetryMs = 5000;
  // How long a video stays subscribed after its last preview went, with
  // delayed release on.
  static constexpr int64_t kDelayedReleaseMs = 20000;

  RemoteVideoManager(VideoModuleContext* context,
                     vv::VideoEngineInterface* engine);
  RemoteVideoManager(const RemoteVideoManager&) = delete;
  RemoteVideoManager& operator=(const RemoteVideoManager&) = delete;
  ~RemoteVideoManager();

  // The preview slot, or -2000 (no receive stream, sink already shown,
  // all slots taken). `channel` -1 draws one for a new video.
  int AddRenderer(const std::string& account,
                  uint32_t device_id,
                  vv::VideoSinkInterface* sink,
                  int32_t width,
                  int32_t height,
                  int32_t channel = -1);
  int RemoveRenderer(const std::string& account,
                     uint32_t device_id,
                     vv::VideoSinkInterface* sink);
  int SetRendererSize(const std::string& account,
                      uint32_t device_id,
                      vv::VideoSinkInterface* sink,
                      int32_t width,
                      int32_t height);
  // 0 automatic, 1 small, 2 middle, 3 full.
  void SetLevelMode(int32_t mode);
  // On from the start: frames wait in their video's queue for the render
  // thread. Off delivers them at once.
  void SetPacedRender(bool paced);
  bool paced_render();
  // How long the render thread sleeps at most while no queued frame is due
  // (60 ms unless set); a newly queued frame wakes it at once.
  void SetLongestRenderWait(base::TimeDelta wait);

  // Business events: the room names a video's shower record (key derived,
  // subscription made when it is wanted), or takes it away; device -1
  // stops every video of the account.
  void StartRemoteShowVideo(const ConfVideoShower& shower);
  void StopRemoteShowVideo(const std::string& account, int64_t device_id);
  // The attendee's permission to see its videos changed (device -1: every
  // video of the account): each takes it again from the room's record.
  void UpdatePreviewProhibited(const std::string& account, int64_t device_id);
  void OnTick();
  void ClearAll();

  // Channel events and messages (video service thread).
  void OnChannelAuthCompleted(int32_t channel);
  void OnChannelError(int32_t channel);
  void OnDataMessage(int32_t channel,
                     uint16_t command,
                     const uint8_t* body,
                     size_t length);

  // Recording: the accounts' videos are kept subscribed at layer 0.
  void SetModuleRecording(const std::string& account,
                          uint32_t device_id,
                          bool on);
  // Single-point recording: likewise, apart from the conference record.
  void SetSinglePointRecording(const std::string& account,
                               uint32_t device_id,
                               bool on);
  void AddFrameSink(RemoteFrameSink* sink);
  void RemoveFrameSink(RemoteFrameSink* sink);

  // Data callbacks: every decrypted frame of (account, device id). Setting
  // makes the video when missing and subscribes it like a preview does;
  // clearing the last need lets it go. 0, or -2000 for a null or already
  // registered entry (clearing: no such video or entry).
  int SetRemoteRenderFlag(const std::string& account,
                          uint32_t device_id,
                          VideoDataCallback* callback);
  int ClearRemoteRenderFlag(const std::string& account,
                            uint32_t device_id,
                            VideoDataCallback* callback);
  // The video's receive stream takes a photo of its next decoded picture
  // into `path` (video_photos.cc): 0, or -1 when there is no such video or
  // it has no receive stream. On the thread the remote videos are made on.
  int TakePhoto(const std::string& account,
                uint32_t device_id,
                const base::FilePath& path,
                vv::PhotoTakenCallback callback);

  // Delayed release (on at first): a video whose last preview goes stays
  // subscribed for kDelayedReleaseMs of the module's clock, so a window
  // that shows it again at once neither leaves nor waits for a new
  // subscription; the tick lets it go once the deadline has passed. Off:
  // it goes with its last preview.
  void SetDelayedRelease(bool delayed);
  bool IsDelayedRelease();

  // The one-second tick's statistics of every named, subscribed video:
  // the preview text (the statistics line while debug information is
  // shown, else the clock texts of cameras) and the end of its period.
  void OnStatisticsTick(const VideoTextOptions& options, const base::Time& now);
  std::string GetStatisticsText(const std::string& account, uint32_t device_id);
  // One status per named video; the report's receive rate grows by each
  // video's rate of the last period.
  void FillRemoteMonitor(QConfRemoteMonitor* report);

  struct VideoState {
    bool exists = false;
    bool subscribed = false;
    int32_t channel = -1;
    int32_t requested_level = 0;
    int32_t current_layer = -1;
    bool module_recording = false;
    int64_t frames = 0;
    size_t queued = 0;
    // False while its owner bars it from the others (its pictures are
    // not shown).
    bool preview_allowed = true;
    // The result of the last refused subscription (969), 0 when none was
    // refused since the last one that was taken.
    int32_t refused_with = 0;
  };
  VideoState GetState(const std::string& account, uint32_t device_id);
  // Whether the remote video exists and has a receive stream to render.
  bool HasReceiveStream(const std::string& account, uint32_t device_id);
  // 972 packets dropped because they came on another channel than their
  // video's, and messages (972, 969, 971) that did not parse or decrypt.
  int64_t foreign_channel_drops() const { return foreign_drops_; }
  int64_t bad_stream_drops() const { return bad_drops_; }
  // 969 answers with a non-zero result: each is logged as an error naming
  // the videos still waiting on its channel (a refusal names no shower),
  // which ask again at the next 5 s retry.
  int64_t refused_subscriptions() const { return refused_subscriptions_; }

 private:
  RemoteVideo* FindLocked(const std::string& account, uint32_t device_id);
  RemoteVideo* FindByShowerLocked(uint32_t shower_id);
  RemoteVideo* GetOrMakeLocked(const std::string& account,
                               uint32_t device_id,
                               int32_t channel);
  // 968 when the video is wanted, named and its channel authenticated.
  void SubscribeLocked(RemoteVideo* video);
  void UnsubscribeLocked(RemoteVideo* video);
  // Re-chooses the layer; 974 when it changed on a subscribed video.
  void UpdateLayerLocked(RemoteVideo* video);
  // After a change of previews, recording or data callbacks: subscribe,
  // leave or drop (after the delay when the last preview went).
  void ReviewLocked(const std::string& account,
                    uint32_t device_id,
                    bool preview_removed = false);
  // Unneeded videos whose idle deadline has passed leave and go.
  void ExpireIdleLocked(base::TimeTicks now);
  void OnShowerAnswer(int32_t channel,
                      uint16_t command,
                      const uint8_t* body,
                      size_t length);
  void ReportRefusedSubscription(int32_t channel, int32_t result);
  void OnVideoStream(int32_t channel, const uint8_t* body, size_t length);
  // One round of the render thread: every video releases what is due, and
  // the next round waits for the earliest frame still queued, at most
  // 60 ms. A round of an older generation than the latest finds it was
  // replaced by a wake and does nothing.
  void RenderRound(uint64_t generation);
  // A frame was queued: the render thread goes round now instead of
  // sleeping on, once until that round has run.
  void WakeRenderLocked();

  VideoModuleContext* const context_;
  vv::VideoEngineInterface* const engine_;
  base::Lock lock_;
  std::vector<std::unique_ptr<RemoteVideo>> videos_;  // lock_
  std::vector<RemoteFrameSink*> sinks_;               // lock_
  // The shower records the room named, for videos made later.
  std::map<std::pair<std::string, uint32_t>, ConfVideoShower> known_;  // lock_
  int32_t level_mode_ = 0;                                             // lock_
  bool paced_ = true;                                                  // lock_
  bool delayed_release_ = true;                                        // lock_
  base::TimeDelta longest_render_wait_;                                // lock_
  uint64_t render_generation_ = 0;                                     // lock_
  bool render_woken_ = false;                                          // lock_
  std::atomic<int64_t> foreign_drops_{0};
  std::atomic<int64_t> bad_drops_{0};
  std::atomic<int64_t> refused_subscriptions_{0};
  std::atomic<bool> stopping_{false};
  base::Thread render_thread_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_REMOTE_VIDEO_MANAGER_H_
