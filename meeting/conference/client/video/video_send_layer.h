// conf::VideoSendLayer: one encoded layer of a local video on its way to the
// network. The layer's encoder hands its packets in (on the local video
// manager's thread); a completed frame (a frame bundle of its packets) joins
// the bit-rate adjuster's queue, and the manager takes frames out only as
// the video's channel accepts them, so a congested send queue lets frames
// wait and the adjuster lowers this layer's encoder rate.
//
// Layers: 0 at the encode size, 1 with its long side 640, 2 with its long
// side 320.
//
// No lock of its own: the local video manager's lock covers every call.
#ifndef MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SEND_LAYER_H_
#define MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SEND_LAYER_H_

#include <cstdint>
#include <memory>

#include "base/tick_clock.h"
#include "base/time.h"
#include "core/vv/include/video_encoder_bitrate_adjuster.h"
#include "core/vv/video/media_packet.h"
#include "core/vv/video/video_codec.h"
#include "core/vv/video/video_send_stream_interface.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

// The size of `layer` for an encode size; {0, 0} when the layer would not
// be smaller than the one above it (so it is not made). The middle layer
// is made only above 640 x 480 pixels.
struct LayerSize {
  int32_t width = 0;
  int32_t height = 0;
};
LayerSize SizeOfLayer(int32_t layer, int32_t width, int32_t height);

// Whether an encode size is large enough for smaller layers at all: at
// least 640 x 480, the width compared first (so 640 x 360 and a portrait
// 480 x 640 are sent at their encode size alone, a portrait 720 x 1280 is
// not).
bool HasSubLayers(int32_t width, int32_t height);

class VideoSendLayer {
 public:
  // A queue this long means the network has stalled: further frames are
  // dropped and the encoder asked for a key frame, whose arrival after the
  // stall flushes the queue and cuts the rate.
  static constexpr size_t kMaxQueuedFrames = 512;

  // `codec` carries the layer's size, frame rate and its minimum and start
  // rates, which bound the adjuster.
  VideoSendLayer(int32_t layer,
                 std::unique_ptr<vv::VideoSendStreamInterface> stream,
                 const vv::VideoCodec& codec,
                 const base::TickClock* clock);
  VideoSendLayer(const VideoSendLayer&) = delete;
  VideoSendLayer& operator=(const VideoSendLayer&) = delete;
  ~VideoSendLayer();

  int32_t layer() const { return layer_; }
  int stream_id() const { return stream_id_; }
  vv::VideoSendStreamInterface* stream() const { return stream_.get(); }
  const vv::VideoCodec& codec() const { return codec_; }

  // One packet of the layer's encoder. True when it completed a frame that
  // joined the queue.
  bool AddPacket(vv::MediaPacket packet);
  bool HasFrame() const { return adjuster_.HasPacket(); }
  size_t queued_frames() const { return adjuster_.queued(); }
  // The oldest waiting frame; only while HasFrame().
  std::unique_ptr<MediaStream> TakeFrame();
  // Drops every waiting frame and the half-gathered one; receivers then
  // want a key frame again.
  void Flush();
  // Asks the encoder for a key frame now.
  void RequestKeyFrame();

  // Repeated requests (the local video's key-frame tick): a layer wants a
  // key frame from its making or a flush, or as told, until it completes a
  // frame. A request asks for a whole picture when forced (the first
  // after wanting one) and otherwise only for the next picture, which is
  // what encoders that send on request wait for.
  bool key_frame_wanted() const { return key_frame_wanted_; }
  void SetKeyFrameWanted(bool wanted) { key_frame_wanted_ = wanted; }
  // A request when `interval` has passed since the last one; true when it
  // was made.
  bool RequestKeyFrameIfDue(base::TimeDelta interval);
  int64_t key_frame_requests() const { return key_frame_requests_; }
  int32_t bitrate() const { return adjuster_.current(); }
  // How often the adjuster changed the encoder's rate.
  int rate_changes() const { return rate_changes_; }

 private:
  void SetRate(int32_t kbps);
  void Request(bool force);

  const int32_t layer_;
  std::unique_ptr<vv::VideoSendStreamInterface> stream_;
  const int stream_id_;
  const vv::VideoCodec codec_;
  std::unique_ptr<FrameBundler> bundler_;
  vv::VideoEncoderBitrateAdjuster<std::unique_ptr<MediaStream>> adjuster_;
  uint16_t sequence_ = 0;
  int rate_changes_ = 0;
  bool stalled_ = false;
  const base::TickClock* const clock_;
  bool key_frame_wanted_ = true;
  bool force_ = true;
  base::TimeTicks last_request_;
  int64_t key_frame_requests_ = 0;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_VIDEO_VIDEO_SEND_LAYER_H_
