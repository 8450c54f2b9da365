#include "core/vv/video/video_send_stream_with_stream_source.h"

#include <memory>
#include <utility>

#include "base/logging.h"
#include "core/vv/video/video_engine.h"

namespace vv {

VideoSendStreamWithStreamSource::VideoSendStreamWithStreamSource(
    rtc::EngineInterface*,
    VideoEngine* video_engine,
    MediaStreamInterface* stream,
    Transport* transport,
    int stream_id)
    : video_engine_(video_engine),
      transport_(transport),
      stream_id_(stream_id),
      stream_(stream) {
  consumer_.Reset();
  CHECK(storage_.RegConsumer(&consumer_)) << "storage_.RegConsumer(&consumer_)";
}

VideoSendStreamWithStreamSource::~VideoSendStreamWithStreamSource() {
  {
    base::AutoLock hold(lock_);
    storage_.UnregConsumer(&consumer_);
  }
  video_engine_->ReleaseSendStreamId(stream_id_);
  if (started_)
    stream_->RemoveSink(this);
}

int VideoSendStreamWithStreamSource::SetSendMode(int mode) {
  base::AutoLock hold(lock_);
  send_mode_ = mode;
  return 0;
}

int VideoSendStreamWithStreamSource::Start() {
  {
    base::AutoLock hold(lock_);
    if (started_)
      return -1;
    started_ = true;
    consumer_.Reset();
  }
  stream_->AddSink(this);
  return 0;
}

void VideoSendStreamWithStreamSource::Stop() {
  {
    base::AutoLock hold(lock_);
    if (!started_)
      return;
  }
  stream_->RemoveSink(this);
  base::AutoLock hold(lock_);
  started_ = false;
}

int VideoSendStreamWithStreamSource::RequestKeyFrame(bool from_key_frame) {
  base::AutoLock hold(lock_);
  frame_requested_ = true;
  from_key_frame_ = from_key_frame;
  return 0;
}

void VideoSendStreamWithStreamSource::OnStreamPacket(int, MediaPacket packet) {
  base::AutoLock hold(lock_);
  storage_.AddPacket(std::move(packet));
  if (!started_)
    return;
  if (send_mode_ != 0) {
    SendStoredPackets(false);
    return;
  }
  if (!frame_requested_)
    return;
  frame_requested_ = false;
  // Later requests start at the key frame too, until one asks otherwise.
  if (from_key_frame_)
    consumer_.Reset();
  SendStoredPackets(true);
}

void VideoSendStreamWithStreamSource::SendStoredPackets(bool one_frame) {
  while (const MediaPacket* stored = storage_.GetNextPacket(&consumer_)) {
    const bool frame_ended = stored->options.last_packet;
    if (transport_ && stored->buffer) {
      transport_->SendPacket(
          stream_id_, -1,
          MediaPacket(std::make_unique<MediaBuffer>(*stored->buffer),
                      stored->options));
    }
    if (one_frame && frame_ended)
      return;
  }
}

}  // namespace vv
