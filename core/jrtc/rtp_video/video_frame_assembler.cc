/*
 * Sorts RTP packets by unwrapped sequence number and hands out a picture once all of its packets
 * are held. InsertPacket is the only way in for data: it checks and stores a packet, trims the
 * store to the limits and runs Assemble, so both callbacks run inside that call. Assemble is
 * either in step, with next_seq_ naming the packet that opens the next picture, or waiting for a
 * complete key frame. Apart from Reset, packets leave through DropBefore, which keeps bytes_ and
 * floor_seq_ in line with packets_.
 */
#include "core/jrtc/rtp_video/video_frame_assembler.h"

#include <utility>

#include "base/tick_clock.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/rtp_video/h264_payload.h"
#include "core/jrtc/rtp_video/vp8_payload.h"

namespace jrtc {

VideoFrameAssembler::VideoFrameAssembler(const base::TickClock* clock,
                                         FrameCallback frame,
                                         KeyFrameRequest request_key_frame)
    : VideoFrameAssembler(clock,
                          std::move(frame),
                          std::move(request_key_frame),
                          Limits()) {}

VideoFrameAssembler::VideoFrameAssembler(const base::TickClock* clock,
                                         FrameCallback frame,
                                         KeyFrameRequest request_key_frame,
                                         const Limits& limits)
    : clock_(clock),
      frame_callback_(std::move(frame)),
      request_key_frame_(std::move(request_key_frame)),
      limits_(limits) {
  // Made on the stream's creating thread, used on its decode thread.
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

VideoFrameAssembler::~VideoFrameAssembler() = default;

// The counters in stats_ survive, so they run on when InsertPacket starts over in mid-stream.
// Clearing last_key_frame_request_ lets the next request go out without waiting for the interval.
void VideoFrameAssembler::Reset() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  unwrapper_.Reset();
  packets_.clear();
  bytes_ = 0;
  next_seq_.reset();
  floor_seq_.reset();
  ssrc_.reset();
  waiting_for_key_frame_ = true;
  loss_pending_ = false;
  stall_since_.reset();
  first_packet_time_.reset();
  last_key_frame_request_.reset();
}

bool VideoFrameAssembler::InsertPacket(const uint8_t* data,
                                       size_t size,
                                       int codec_type) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RtpHeader header;
  // At least one payload byte must remain, which also keeps the subtraction for payload_size from
  // wrapping below zero.
  if (ParseRtpHeader(data, size, &header) != RtpParseResult::kOk ||
      header.header_size + header.padding_size >= size) {
    ++stats_.packets_rejected;
    return false;
  }
  const uint8_t* payload = data + header.header_size;
  const size_t payload_size = size - header.header_size - header.padding_size;
  std::optional<DepacketizedPayload> parsed;
  if (codec_type == kVideoCodecH264)
    parsed = DepacketizeH264(payload, payload_size);
  else if (codec_type == kVideoCodecVP8)
    parsed = DepacketizeVp8(payload, payload_size);
  if (!parsed) {
    ++stats_.packets_rejected;
    return false;
  }

  // Only peeks: a packet refused by the floor or duplicate check below never reaches Unwrap. With
  // a floor of 5000 and max_packets of 2048, number 2952 from the same source is refused as late,
  // while 2951 is 2049 behind and starts the stream over.
  int64_t seq = unwrapper_.PeekUnwrap(header.sequence_number);
  if (floor_seq_ && seq < *floor_seq_) {
    // Far behind what was delivered, or from a send stream made anew: the
    // sender started over. A new stream's random first number lands just
    // behind the old one's now and then, and waiting for it to pass would
    // hold the picture for thousands of packets.
    if (*floor_seq_ - seq > static_cast<int64_t>(limits_.max_packets) ||
        (ssrc_ && *ssrc_ != header.ssrc)) {
      Reset();
      // Unwrapped again because the first result was relative to the numbering that Reset has just
      // discarded.
      seq = unwrapper_.PeekUnwrap(header.sequence_number);
    } else {
      ++stats_.packets_rejected;
      return false;
    }
  }
  if (packets_.count(seq)) {
    ++stats_.packets_rejected;
    return false;
  }
  unwrapper_.Unwrap(header.sequence_number);
  ssrc_ = header.ssrc;
  if (!first_packet_time_)
    first_packet_time_ = clock_->NowTicks();
  // Counted before the move below, which takes the bitstream out of parsed.
  bytes_ += parsed->bitstream.size();
  Packet& packet = packets_[seq];
  packet.timestamp = header.timestamp;
  packet.marker = header.marker;
  packet.codec_type = codec_type;
  packet.payload = std::move(*parsed);
  // Runs before Assemble and may remove even the packet just stored, if that is the oldest;
  // Assemble copes with an empty map.
  EnforceLimits();
  Assemble();
  return true;
}

// The payload's own flag is enough. Failing that, the packet must sit exactly where the next
// picture is due, or directly follow a held packet that ended another picture by marker or by a
// different timestamp. If the neighbour is not held, the answer is no.
bool VideoFrameAssembler::OpensFrame(PacketMap::const_iterator it) const {
  if (it->second.payload.frame_start)
    return true;
  if (next_seq_ && *next_seq_ == it->first)
    return true;
  auto previous = packets_.find(it->first - 1);
  return previous != packets_.end() &&
         (previous->second.marker ||
          previous->second.timestamp != it->second.timestamp);
}

// Walks consecutive numbers from first. Packets 10, 11 and 12 with the marker on 12 give 12; 10,
// 11 and 13 of one picture give nullopt; 10 and 11 followed by 12 with a new timestamp give 11.
// Without a marker or a following picture the end is unknown, so the result is nullopt.
std::optional<int64_t> VideoFrameAssembler::CompleteFrameEnd(
    int64_t first) const {
  auto it = packets_.find(first);
  if (it == packets_.end())
    return std::nullopt;
  const uint32_t timestamp = it->second.timestamp;
  int64_t expected = first;
  for (; it != packets_.end(); ++it, ++expected) {
    if (it->first != expected)
      return std::nullopt;  // a packet of the picture is missing
    if (it->second.timestamp != timestamp)
      return expected - 1;  // the sender left the marker off
    if (it->second.marker)
      return expected;
  }
  return std::nullopt;
}

std::optional<std::pair<int64_t, int64_t>>
VideoFrameAssembler::FindCompleteKeyFrame(int64_t from) const {
  for (auto it = packets_.lower_bound(from); it != packets_.end(); ++it) {
    if (!it->second.payload.key_frame || !OpensFrame(it))
      continue;
    if (auto last = CompleteFrameEnd(it->first))
      return std::make_pair(it->first, *last);
  }
  return std::nullopt;
}

void VideoFrameAssembler::Assemble() {
  // Every continue either removes packets or changes the state, so the loop ends once neither is
  // possible.
  while (!packets_.empty()) {
    // Out of the waiting state next_seq_ is always set, which is why it is dereferenced here
    // without a check.
    if (!waiting_for_key_frame_) {
      if (auto last = CompleteFrameEnd(*next_seq_)) {
        Deliver(*next_seq_, *last);
        continue;
      }
      // A newer complete key frame makes the gap moot.
      if (auto key = FindCompleteKeyFrame(*next_seq_ + 1)) {
        // Counts one drop for the jump, however many pictures lay between.
        ++stats_.frames_dropped;
        loss_pending_ = true;
        DropBefore(key->first);
        next_seq_ = key->first;
        stall_since_.reset();
        continue;
      }
      const base::TimeTicks now = clock_->NowTicks();
      if (!stall_since_)
        stall_since_ = now;
      const int64_t ahead = packets_.rbegin()->first - *next_seq_;
      if (ahead > limits_.reorder_window_packets ||
          now - *stall_since_ > limits_.reorder_window) {
        DeclareLoss();
        continue;
      }
      return;
    }
    // Waiting for a key frame: nothing before one can be decoded.
    if (auto key = FindCompleteKeyFrame(packets_.begin()->first)) {
      DropBefore(key->first);
      next_seq_ = key->first;
      waiting_for_key_frame_ = false;
      stall_since_.reset();
      continue;
    }
    // No complete key frame is held, but one may be under way: keep everything from its first
    // packet and free what lies before. If no such start is held, nothing is dropped, as the start
    // may still arrive late.
    for (auto it = packets_.begin(); it != packets_.end(); ++it) {
      if (it->second.payload.key_frame && it->second.payload.frame_start) {
        DropBefore(it->first);
        break;
      }
    }
    // At the start of a stream the first picture is usually a key frame on
    // its way; ask only once it is overdue.
    if (loss_pending_ ||
        clock_->NowTicks() - *first_packet_time_ > limits_.reorder_window)
      MaybeRequestKeyFrame();
    return;
  }
}

void VideoFrameAssembler::Deliver(int64_t first, int64_t last) {
  EncodedImage image(packets_.find(first)->second.codec_type);
  CopyOnWriteBuffer bytes;
  bool key_frame = false;
  bool in_fragment = false;
  bool broken = false;
  // Joins the payloads in sequence order while checking the fragments. A start without its end, or
  // a middle without its start, marks the picture broken; a unit still open after the last packet
  // does too.
  for (auto it = packets_.find(first);
       it != packets_.end() && it->first <= last; ++it) {
    const DepacketizedPayload& payload = it->second.payload;
    // Fragments of one NAL unit must run start, middle..., end.
    if (payload.fragment_start) {
      broken |= in_fragment;
      in_fragment = !payload.fragment_end;
    } else if (payload.fragment_continues) {
      broken |= !in_fragment;
      in_fragment = !payload.fragment_end;
    } else {
      broken |= in_fragment;
    }
    key_frame |= payload.key_frame;
    bytes.AppendData(payload.bitstream.data(), payload.bitstream.size());
  }
  broken |= in_fragment;
  image.set_rtp_timestamp(packets_.find(first)->second.timestamp);
  // Everything needed from the packets has been read by now, since this erases them. The position
  // moves on even for a broken picture, so it is not tried again.
  DropBefore(last + 1);
  next_seq_ = last + 1;
  stall_since_.reset();
  if (broken || bytes.empty()) {
    DeclareLoss();
    return;
  }
  image.set_frame_type(key_frame ? kVideoFrameKey : kVideoFrameDelta);
  image.set_buffer(std::move(bytes));
  // Only the first picture after a loss carries the flag. The callback comes last, when the
  // position, the store and the counters are already up to date.
  const bool after_loss = std::exchange(loss_pending_, false);
  ++stats_.frames_delivered;
  frame_callback_(image, after_loss);
}

// Takes the bytes off the total before erasing. The floor only rises, and InsertPacket refuses
// later arrivals below it, so a picture cannot be rebuilt from leftovers.
void VideoFrameAssembler::DropBefore(int64_t seq) {
  auto end = packets_.lower_bound(seq);
  for (auto it = packets_.begin(); it != end; ++it)
    bytes_ -= it->second.payload.bitstream.size();
  packets_.erase(packets_.begin(), end);
  if (!floor_seq_ || *floor_seq_ < seq)
    floor_seq_ = seq;
}

void VideoFrameAssembler::DeclareLoss() {
  if (!waiting_for_key_frame_)
    ++stats_.frames_dropped;
  // next_seq_ is left alone, so a packet arriving late at that position can still count as opening
  // a picture.
  waiting_for_key_frame_ = true;
  loss_pending_ = true;
  stall_since_.reset();
  MaybeRequestKeyFrame();
}

void VideoFrameAssembler::MaybeRequestKeyFrame() {
  const base::TimeTicks now = clock_->NowTicks();
  // Assemble gets here for packet after packet while waiting, so requests are spaced out. At 500
  // ms, a request at 0 silences calls at 100 and 400, and one at 600 asks again.
  if (last_key_frame_request_ &&
      now - *last_key_frame_request_ < limits_.key_frame_request_interval)
    return;
  last_key_frame_request_ = now;
  ++stats_.key_frame_requests;
  if (request_key_frame_)
    request_key_frame_();
}

void VideoFrameAssembler::EnforceLimits() {
  while (!packets_.empty() && (packets_.size() > limits_.max_packets ||
                               bytes_ > limits_.max_bytes)) {
    const int64_t oldest = packets_.begin()->first;
    DropBefore(oldest + 1);
    // In step, losing a packet at or after next_seq_ breaks the chain of pictures; while waiting
    // for a key frame there is no chain to break.
    if (!waiting_for_key_frame_ && *next_seq_ <= oldest)
      DeclareLoss();
  }
}

}  // namespace jrtc
