// Rebuilds encoded pictures from the RTP packets of one video stream.
//
// Packets may arrive reordered or twice; they are kept by sequence number
// until a picture's packets are all there (from a packet that opens the
// picture to the one carrying the marker), and pictures leave in stream
// order. A gap that does not fill within the reorder window (time or packet
// count) is a loss: the assembler then drops pictures until a complete key
// frame arrives and asks for one, again at an interval while it waits. The
// packets held are bounded in count and bytes; past the bounds the oldest go
// and the stream counts as broken until the next key frame.
//
// Lives on one thread (the receive stream's decode thread).
#ifndef CORE_JRTC_RTP_VIDEO_VIDEO_FRAME_ASSEMBLER_H_
#define CORE_JRTC_RTP_VIDEO_VIDEO_FRAME_ASSEMBLER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "base/sequence_checker.h"
#include "base/time.h"
#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/rtp/sequence_number_util.h"
#include "core/jrtc/rtp_video/video_payload.h"

namespace base {
class TickClock;
}

namespace jrtc {

class VideoFrameAssembler {
 public:
  struct Limits {
    size_t max_packets = 2048;
    size_t max_bytes = 8 * 1024 * 1024;
    // Packets after a gap before the gap counts as a loss.
    int64_t reorder_window_packets = 64;
    base::TimeDelta reorder_window = base::TimeDelta::FromMilliseconds(150);
    base::TimeDelta key_frame_request_interval =
        base::TimeDelta::FromMilliseconds(500);
  };

  struct Stats {
    int64_t frames_delivered = 0;
    int64_t frames_dropped = 0;  // given up or undecodable after a loss
    int64_t packets_rejected = 0;
    int64_t key_frame_requests = 0;
  };

  // `frame` gets each rebuilt picture and whether pictures before it were
  // lost; `request_key_frame` runs when a key frame is needed.
  using FrameCallback =
      std::function<void(const EncodedImage& frame, bool after_loss)>;
  using KeyFrameRequest = std::function<void()>;

  VideoFrameAssembler(const base::TickClock* clock,
                      FrameCallback frame,
                      KeyFrameRequest request_key_frame);
  VideoFrameAssembler(const base::TickClock* clock,
                      FrameCallback frame,
                      KeyFrameRequest request_key_frame,
                      const Limits& limits);
  ~VideoFrameAssembler();

  // Takes one RTP packet of `codec_type` (H.264 or VP8). False for a packet
  // it cannot use (malformed, unknown codec, duplicate, or older than what
  // was already delivered).
  bool InsertPacket(const uint8_t* data, size_t size, int codec_type);

  // Forgets everything; the next picture must be a key frame.
  void Reset();

  const Stats& stats() const { return stats_; }
  size_t buffered_packets() const { return packets_.size(); }
  size_t buffered_bytes() const { return bytes_; }

 private:
  struct Packet {
    uint32_t timestamp = 0;
    bool marker = false;
    int codec_type = 0;
    DepacketizedPayload payload;
  };
  using PacketMap = std::map<int64_t, Packet>;

  // Whether the packet at `it` opens a picture.
  bool OpensFrame(PacketMap::const_iterator it) const;
  // The last sequence number of the complete picture opening at `first`, or
  // nullopt when a packet of it is missing.
  std::optional<int64_t> CompleteFrameEnd(int64_t first) const;
  // The first complete key frame at or after `from`, as (first, last).
  std::optional<std::pair<int64_t, int64_t>> FindCompleteKeyFrame(
      int64_t from) const;

  void Assemble();
  void Deliver(int64_t first, int64_t last);
  void DropBefore(int64_t seq);
  void DeclareLoss();
  void MaybeRequestKeyFrame();
  void EnforceLimits();

  const base::TickClock* const clock_;
  const FrameCallback frame_callback_;
  const KeyFrameRequest request_key_frame_;
  const Limits limits_;

  SequenceNumberUnwrapper unwrapper_;
  PacketMap packets_;
  size_t bytes_ = 0;
  // Sequence number that opens the next picture while in step.
  std::optional<int64_t> next_seq_;
  // Everything below this was delivered or dropped.
  std::optional<int64_t> floor_seq_;
  // The sender stream of the packets stored last: a stream made anew
  // (another source id) starts its numbers anywhere.
  std::optional<uint32_t> ssrc_;
  bool waiting_for_key_frame_ = true;
  bool loss_pending_ = false;
  std::optional<base::TimeTicks> stall_since_;
  // When the wait for a key frame at the start of the stream began.
  std::optional<base::TimeTicks> first_packet_time_;
  std::optional<base::TimeTicks> last_key_frame_request_;
  Stats stats_;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_VIDEO_FRAME_ASSEMBLER_H_
