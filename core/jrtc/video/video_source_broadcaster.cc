#include "core/jrtc/video/video_source_broadcaster.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/jrtc/api/i420_buffer.h"

namespace jrtc {

VideoSourceBroadcaster::VideoSourceBroadcaster() = default;

VideoSourceBroadcaster::~VideoSourceBroadcaster() = default;

VideoSourceBroadcaster* VideoSourceBroadcaster::Create() {
  return new VideoSourceBroadcaster();
}

void VideoSourceBroadcaster::Delete(VideoSourceBroadcaster* broadcaster) {
  delete broadcaster;
}

void VideoSourceBroadcaster::AddOrUpdateSink(VideoSinkInterface* sink,
                                             const VideoSinkWants& wants) {
  base::AutoLock lock(lock_);
  for (SinkEntry& entry : sinks_) {
    if (entry.sink == sink) {
      entry.wants = wants;
      return;
    }
  }
  sinks_.push_back({sink, wants, std::nullopt});
}

void VideoSourceBroadcaster::RemoveSink(VideoSinkInterface* sink) {
  base::AutoLock lock(lock_);
  std::erase_if(sinks_,
                [sink](const SinkEntry& entry) { return entry.sink == sink; });
}

size_t VideoSourceBroadcaster::sink_count() const {
  base::AutoLock lock(lock_);
  return sinks_.size();
}

void VideoSourceBroadcaster::OnFrame(const VideoFrame& frame) {
  // Deliveries hold the lock so that a removed sink is never called after
  // RemoveSink returned; sinks must not add or remove sinks from OnFrame.
  base::AutoLock lock(lock_);
  for (SinkEntry& entry : sinks_) {
    const VideoSinkWants& wants = entry.wants;
    const int64_t timestamp = frame.timestamp_us();
    if (wants.max_framerate_fps > 0 && wants.max_framerate_fps < 1000) {
      const int64_t interval = 1000000 / wants.max_framerate_fps;
      // A picture that came back in time starts the count again.
      const bool counting =
          entry.last_timestamp_us && timestamp >= *entry.last_timestamp_us;
      // A little slack so that a source at exactly the limit keeps its
      // rate despite jitter.
      if (counting && timestamp + interval / 10 < entry.next_due_us) {
        entry.sink->OnDiscardedFrame();
        continue;
      }
      // Due times step by whole intervals from the last due time, not from
      // the picture passed: a 30-a-second source limited to 20 passes two
      // pictures of three, not one of two. After a pause they start again
      // from the picture passed (which may pass a picture or two more
      // while they catch up).
      entry.next_due_us =
          counting ? std::max(entry.next_due_us + interval, timestamp)
                   : timestamp + interval;
    }
    entry.last_timestamp_us = timestamp;
    VideoFrame adapted;
    if (Adapt(frame, wants, &adapted))
      entry.sink->OnFrame(adapted);
    else
      entry.sink->OnFrame(frame);
  }
}

void VideoSourceBroadcaster::OnDiscardedFrame() {
  base::AutoLock lock(lock_);
  for (SinkEntry& entry : sinks_)
    entry.sink->OnDiscardedFrame();
}

bool VideoSourceBroadcaster::Adapt(const VideoFrame& frame,
                                   const VideoSinkWants& wants,
                                   VideoFrame* adapted) {
  const VideoFrameBuffer* buffer = frame.video_frame_buffer();
  if (!buffer)
    return false;
  // The sink's own turn comes on top of the frame's (when the sink wants
  // that applied); the total is reduced modulo 360 before the picture is
  // turned, so its size and its pixels always agree.
  const int frame_turn = wants.rotation_applied ? frame.rotation() : 0;
  const int sink_turn = wants.rotation % 90 == 0 ? wants.rotation % 360 : 0;
  const int total_turn = ((frame_turn + sink_turn) % 360 + 360) % 360;
  const bool rotate = total_turn != 0;
  const bool too_big =
      wants.max_pixel_count > 0 && frame.size() > wants.max_pixel_count;
  const bool mirror = wants.mirror_horizontal || wants.mirror_vertical;
  const bool clears_rotation =
      wants.rotation_applied && frame.rotation() != kVideoRotation_0;
  if (!rotate && !clears_rotation && !too_big && !mirror && !wants.black_frames)
    return false;

  std::unique_ptr<I420BufferInterface> current(
      rotate ? I420BufferInterface::Rotate(
                   *buffer, static_cast<VideoRotation>(total_turn))
             : I420BufferInterface::Create(*buffer));
  if (!current)
    return false;
  if (too_big) {
    const double factor = std::sqrt(static_cast<double>(wants.max_pixel_count) /
                                    static_cast<double>(frame.size()));
    const int width =
        std::max(2, static_cast<int>(current->width() * factor) & ~1);
    const int height =
        std::max(2, static_cast<int>(current->height() * factor) & ~1);
    auto scaled = std::make_unique<I420Buffer>(width, height);
    scaled->CropAndScaleFrom(*current, 0, 0, current->width(),
                             current->height());
    current = std::move(scaled);
  }
  if (mirror)
    current.reset(I420BufferInterface::Flip(*current, wants.mirror_vertical,
                                            wants.mirror_horizontal));
  if (wants.black_frames)
    I420BufferInterface::SetBlack(current.get());
  *adapted = VideoFrame(
      *current, wants.rotation_applied ? kVideoRotation_0 : frame.rotation(),
      frame.timestamp_us());
  adapted->set_rtp_timestamp(frame.rtp_timestamp());
  return true;
}

}  // namespace jrtc
