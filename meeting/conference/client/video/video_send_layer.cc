/*
 * Encoder packets go in and whole frames come out: AddPacket gathers packets in the bundler, wraps
 * a finished bundle as a MediaStream and queues it in the adjuster, from which TakeFrame draws.
 * The adjuster answers through SetRate, which passes its rate on to the encoder. Key-frame
 * requests, direct or timed, meet in Request, so they share one timer and one force flag.
 */
#include "meeting/conference/client/video/video_send_layer.h"
#include "meeting/conference/client/common/engine_packet.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"

namespace conf {

LayerSize SizeOfLayer(int32_t layer, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0)
    return {};
  if (layer == 0)
    return {width, height};
  // The product is taken in 64 bits because two large int32 sides could overflow.
  if (layer == 1 && int64_t{width} * height <= int64_t{640} * 480)
    return {};
  const int32_t long_side = layer == 1 ? 640 : 320;
  const int32_t longest = std::max(width, height);
  const LayerSize above =
      layer == 1 ? LayerSize{width, height} : SizeOfLayer(1, width, height);
  // Without a middle layer the encode size itself is the one above: 640 x 480 has no layer 1, so
  // layer 2 compares 320 with 640 and becomes 320 x 240.
  const int32_t above_long =
      above.width ? std::max(above.width, above.height) : longest;
  if (long_side >= above_long)
    return {};
  // Even sizes, as the encoders want them.
  const int32_t w = static_cast<int32_t>(int64_t{width} * long_side / longest);
  // 1366 x 768 at layer 1 gives 359 here, and 358 once the low bit is cleared.
  const int32_t h = static_cast<int32_t>(int64_t{height} * long_side / longest);
  return {w & ~1, h & ~1};
}

bool HasSubLayers(int32_t width, int32_t height) {
  return width > 640 || (width == 640 && height >= 480);
}

// Unretained is sound because the adjuster is a member and goes with the layer. The id is read
// from stream_, not the moved-from parameter, which relies on stream_ being declared first.
VideoSendLayer::VideoSendLayer(
    int32_t layer,
    std::unique_ptr<vv::VideoSendStreamInterface> stream,
    const vv::VideoCodec& codec,
    const base::TickClock* clock)
    : layer_(layer),
      stream_(std::move(stream)),
      stream_id_(stream_ ? stream_->GetStreamId() : -1),
      codec_(codec),
      bundler_(std::make_unique<FrameBundler>()),
      adjuster_(
          codec.min_bitrate,
          std::max(codec.start_bitrate, codec.min_bitrate),
          base::BindRepeating(&VideoSendLayer::SetRate, base::Unretained(this)),
          clock),
      clock_(clock),
      last_request_(clock->NowTicks()) {}

VideoSendLayer::~VideoSendLayer() {
  if (stream_)
    stream_->Stop();
}

bool VideoSendLayer::AddPacket(vv::MediaPacket packet) {
  const int32_t result = bundler_->Add(ToBundlePacket(packet));
  if (result < 0) {
    // A packet after a complete frame, or one too large to bundle: start
    // over with the next frame.
    bundler_ = std::make_unique<FrameBundler>();
    return false;
  }
  if (result == 0)
    return false;
  auto frame = std::make_unique<MediaStream>();
  frame->frame_tag = bundler_->frame_kind().value_or(0);
  frame->key_frame = bundler_->last_tag() != 0;
  frame->layer = layer_;
  // Numbers are used up even by frames dropped below, so a drop leaves a gap; after 65535 comes 0.
  frame->sequence = sequence_++;
  frame->payload = bundler_->Take();
  bundler_ = std::make_unique<FrameBundler>();
  if (!frame->payload)
    return false;
  key_frame_wanted_ = false;
  const bool key = frame->key_frame;
  if (adjuster_.queued() >= kMaxQueuedFrames && !key) {
    // One request per stall: with 512 frames queued, the first non-key frame asks and later ones
    // are dropped silently, until a queued frame clears the flag.
    if (!stalled_) {
      stalled_ = true;
      RequestKeyFrame();
    }
    return false;
  }
  stalled_ = false;
  const int32_t size = static_cast<int32_t>(frame->payload->size());
  adjuster_.AddPacket(std::move(frame), key, size);
  return true;
}

std::unique_ptr<MediaStream> VideoSendLayer::TakeFrame() {
  return adjuster_.ConsumePacket();
}

void VideoSendLayer::Flush() {
  while (adjuster_.HasPacket())
    adjuster_.ConsumePacket();
  bundler_ = std::make_unique<FrameBundler>();
  key_frame_wanted_ = true;
  force_ = true;
  // Restarts the interval, so the next timed request comes a full interval after the flush, and is
  // forced.
  last_request_ = clock_->NowTicks();
}

void VideoSendLayer::RequestKeyFrame() {
  Request(true);
}

// Does not look at key_frame_wanted_; that test is left to the caller.
bool VideoSendLayer::RequestKeyFrameIfDue(base::TimeDelta interval) {
  if (clock_->NowTicks() - last_request_ < interval)
    return false;
  Request(force_);
  return true;
}

void VideoSendLayer::Request(bool force) {
  ++key_frame_requests_;
  force_ = false;
  last_request_ = clock_->NowTicks();
  if (stream_)
    stream_->RequestKeyFrame(force);
}

void VideoSendLayer::SetRate(int32_t kbps) {
  ++rate_changes_;
  if (stream_)
    stream_->SetEncoderRates(kbps, std::max(codec_.max_framerate, 1));
}

}  // namespace conf
