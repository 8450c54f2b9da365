// Hands every frame it receives to all its sinks, each as its wants say:
// rotated upright when it asked for applied rotation, mirrored, scaled down
// to its pixel limit, thinned to its frame rate, or black.
//
// OnFrame runs on the producer's thread and calls the sinks there. Sinks are
// added and removed from any thread; after RemoveSink returns the sink gets
// nothing more (removal waits for a delivery in progress).
#ifndef CORE_JRTC_VIDEO_VIDEO_SOURCE_BROADCASTER_H_
#define CORE_JRTC_VIDEO_VIDEO_SOURCE_BROADCASTER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "base/lock.h"
#include "core/jrtc/api/video_source_interface.h"

namespace jrtc {

class VideoSourceBroadcaster : public VideoSourceInterface,
                               public VideoSinkInterface {
 public:
  VideoSourceBroadcaster();
  ~VideoSourceBroadcaster() override;

  // Owning handles for callers across the library boundary.
  static VideoSourceBroadcaster* Create();
  static void Delete(VideoSourceBroadcaster* broadcaster);

  // VideoSourceInterface:
  void AddOrUpdateSink(VideoSinkInterface* sink,
                       const VideoSinkWants& wants) override;
  void RemoveSink(VideoSinkInterface* sink) override;

  // VideoSinkInterface:
  void OnFrame(const VideoFrame& frame) override;
  void OnDiscardedFrame() override;

  size_t sink_count() const;

 private:
  struct SinkEntry {
    VideoSinkInterface* sink;
    VideoSinkWants wants;
    std::optional<int64_t> last_timestamp_us;
    // Under a frame-rate limit: when the sink's next picture is due.
    int64_t next_due_us = 0;
  };

  static bool Adapt(const VideoFrame& frame,
                    const VideoSinkWants& wants,
                    VideoFrame* adapted);

  mutable base::Lock lock_;
  std::vector<SinkEntry> sinks_;
};

}  // namespace jrtc

#endif  // CORE_JRTC_VIDEO_VIDEO_SOURCE_BROADCASTER_H_
