/*
 * Takes the decrypted frames of one remote video to its receive stream, which feeds the preview
 * sinks. A frame is either cut into packets at once or waits in a queue with a release time, until
 * a periodic release or a flush delivers it. Both ways end in the same delivery step, and a change
 * of layer resets the stream and the queue first. Previews sit in fixed slots whose stored sizes
 * also decide which layer is asked for. There is no locking here, so calls must be serialised from
 * outside.
 */
#include "meeting/conference/client/video/remote_video.h"
#include "meeting/conference/client/common/engine_packet.h"

#include <algorithm>
#include <utility>

#include "meeting/conference/client/video/video_send_layer.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

RemoteVideo::RemoteVideo(vv::VideoEngineInterface* engine,
                         const std::string& account,
                         uint32_t device_id,
                         int32_t channel)
    : ConfRemoteVideo(channel),
      account_(account),
      device_id_(device_id),
      receive_stream_(engine->CreateRecvStream()) {
  QConfVideoShower shower;
  shower.Mutable()->set_account(account);
  shower.Mutable()->set_device(device_id);
  SetVideoShower(shower, {});
}

// The sinks are plain pointers owned elsewhere, so each is detached while the stream still exists.
RemoteVideo::~RemoteVideo() {
  ClearQueue();
  if (receive_stream_) {
    for (Preview& preview : previews_) {
      if (preview.sink)
        receive_stream_->RemoveVideoSink(preview.sink);
    }
  }
}

int RemoteVideo::AddPreview(vv::VideoSinkInterface* sink,
                            int32_t width,
                            int32_t height) {
  if (!receive_stream_ || !sink)
    return -1;
  // Looks through all slots before taking one, since a free slot may come before the one that
  // already holds this sink.
  for (const Preview& preview : previews_) {
    if (preview.sink == sink)
      return -1;
  }
  for (int i = 0; i < kMaxPreviews; ++i) {
    if (!previews_[i].sink) {
      previews_[i] = Preview{sink, width, height};
      receive_stream_->AddOrUpdateVideoSink(sink, vv::VideoSinkWants());
      return i;
    }
  }
  return -1;
}

// Uses the stream without a check: a slot holds a sink only if AddPreview found a stream. The slot
// is emptied in place, so the other previews keep their numbers.
bool RemoteVideo::RemovePreview(vv::VideoSinkInterface* sink) {
  for (Preview& preview : previews_) {
    if (sink && preview.sink == sink) {
      receive_stream_->RemoveVideoSink(sink);
      preview = Preview{};
      return true;
    }
  }
  return false;
}

// Changes just the stored size; the layer follows at the next ChooseLayer call.
bool RemoteVideo::SetPreviewSize(vv::VideoSinkInterface* sink,
                                 int32_t width,
                                 int32_t height) {
  for (Preview& preview : previews_) {
    if (sink && preview.sink == sink) {
      preview.width = width;
      preview.height = height;
      return true;
    }
  }
  return false;
}

bool RemoteVideo::HasPreview() const {
  return std::any_of(previews_.begin(), previews_.end(),
                     [](const Preview& preview) { return preview.sink; });
}

int32_t RemoteVideo::ChooseLayer(int32_t level_mode, bool full_stream) {
  if (full_stream || level_mode == 3 || module_recording_ ||
      single_point_recording_) {
    requested_level_ = 0;
  } else if (level_mode == 2) {
    requested_level_ = 1;
  } else if (level_mode == 1) {
    requested_level_ = 2;
  } else {
    int64_t area = 0;
    for (const Preview& preview : previews_) {
      if (preview.sink)
        area = std::max(area, int64_t{preview.width} * preview.height);
    }
    // The limits are 320 x 240 and 640 x 480 pixels: a 320 x 240 preview asks for level 2, 640 x
    // 360 for level 1 and 1280 x 720 for level 0. Without a preview, or with sizes of 0, the level
    // is 0 too.
    requested_level_ = area <= 0        ? 0
                       : area <= 76800  ? 2
                       : area <= 307200 ? 1
                                        : 0;
  }
  return requested_level_;
}

void RemoteVideo::OnFrame(scoped_refptr<base::RefCountedMemory> payload,
                          int32_t timestamp,
                          int32_t frame_tag,
                          int32_t layer,
                          uint16_t sequence,
                          bool key_frame,
                          bool direct,
                          base::TimeTicks now) {
  if (!current_layer_)
    current_layer_ = layer;
  if (*current_layer_ != layer) {
    // A new layer starts clean: its pictures do not follow the old ones.
    if (receive_stream_)
      receive_stream_->Reset();
    ClearQueue();
    current_layer_ = layer;
  }
  if (direct) {
    if (preview_allowed_)
      Deliver(*payload, frame_tag, sequence, key_frame);
    return;
  }
  QueuedFrame frame;
  frame.key_frame = key_frame;
  frame.timestamp = timestamp;
  frame.frame_tag = frame_tag;
  frame.sequence = sequence;
  frame.payload = std::move(payload);
  const int64_t gap = int64_t{timestamp} - last_timestamp_;
  const base::TimeDelta since = now - last_release_;
  // Due at once when there is nothing to smooth against: the first frame after a clear, more than
  // 15 ms since the last release time, or a timestamp that jumps by over 500 or runs backwards.
  if (last_release_.is_null() ||
      since > base::TimeDelta::FromMilliseconds(15) || gap > 500 || gap < 0) {
    frame.release = now;
  } else {
    // A gap of 40 gives a delay of 32 ms after the previous frame's release, so a queue that has
    // built up drains faster than it fills.
    frame.delay = base::TimeDelta::FromMilliseconds(gap - gap * 20 / 100);
    frame.release = last_release_ + frame.delay;
    if (frame.release - now > base::TimeDelta::FromMilliseconds(5000)) {
      // A backlog: every waiting frame comes 20 % sooner.
      base::TimeDelta total;
      // The cuts add up along the queue, as each frame is timed from the one before. With three
      // delays of 30 ms, the frames move forward by 6, 12 and 18 ms, and the new frame by that
      // total plus its own cut.
      for (QueuedFrame& queued : queue_) {
        const base::TimeDelta cut = queued.delay * 20 / 100;
        queued.release -= total + cut;
        queued.delay -= cut;
        total += cut;
      }
      const base::TimeDelta cut = frame.delay * 20 / 100;
      frame.release -= total + cut;
      frame.delay -= cut;
    }
  }
  if (queue_.size() >= kMaxQueuedFrames)
    queue_.pop_front();
  // The next frame is timed from these, even if this one is dropped from the queue before its
  // release.
  last_release_ = frame.release;
  last_timestamp_ = frame.timestamp;
  queue_.push_back(std::move(frame));
}

// Delivers at most one frame a call. The result is zero or negative when the next frame is already
// due, so the caller has to come back at once.
base::TimeDelta RemoteVideo::ReleaseDueFrames(base::TimeTicks now) {
  if (queue_.empty())
    return base::TimeDelta::Max();
  if (now >= queue_.front().release) {
    QueuedFrame frame = std::move(queue_.front());
    queue_.pop_front();
    // A frame that may not be shown has already left the queue, so the queue drains even while the
    // video is disabled or not subscribed.
    if (subscribed_ && enabled_ && preview_allowed_ && frame.payload)
      Deliver(*frame.payload, frame.frame_tag, frame.sequence, frame.key_frame);
  }
  if (queue_.empty())
    return base::TimeDelta::Max();
  return queue_.front().release - now;
}

// Delivers the waiting frames in order without regard to their release times; when delivery is not
// allowed they are dropped.
void RemoteVideo::FlushQueue() {
  if (subscribed_ && enabled_ && preview_allowed_) {
    for (const QueuedFrame& frame : queue_) {
      if (frame.payload)
        Deliver(*frame.payload, frame.frame_tag, frame.sequence,
                frame.key_frame);
    }
  }
  ClearQueue();
}

// The current layer stays, so a later subscription that brings another layer still resets the
// stream in OnFrame.
void RemoteVideo::ResetReceive() {
  subscribed_ = false;
  subscribe_pending_ = false;
  counters_ = VideoPeriodCounters();
  ClearQueue();
}

void RemoteVideo::Deliver(const base::RefCountedMemory& payload,
                          int32_t frame_tag,
                          uint16_t sequence,
                          bool key_frame) {
  if (!receive_stream_)
    return;
  base::circular_deque<MediaPacket> packets = SplitFrameBundle(
      payload.size(), frame_tag, sequence, key_frame ? 1 : 0, payload.front());
  for (const MediaPacket& packet : packets)
    receive_stream_->DeliverPacket(ToEnginePacket(packet));
}

// The null release time makes the next queued frame due at once, so the zeroed timestamp is not
// used to compute a delay.
void RemoteVideo::ClearQueue() {
  queue_.clear();
  last_timestamp_ = 0;
  last_release_ = base::TimeTicks();
}

}  // namespace conf
