// Turns encoded pictures into complete RTP packets of one stream: the fixed
// header (payload type, running sequence number, 90 kHz timestamp, SSRC,
// marker on the last packet of a picture) in front of the codec's payloads.
// Used by one thread at a time.
#ifndef CORE_JRTC_RTP_VIDEO_VIDEO_RTP_PACKETIZER_H_
#define CORE_JRTC_RTP_VIDEO_VIDEO_RTP_PACKETIZER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/jrtc/api/copy_on_write_buffer.h"
#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/records.h"

namespace jrtc {

struct VideoRtpPacket {
  CopyOnWriteBuffer packet;
  PacketOptions options;
};

class VideoRtpPacketizer {
 public:
  // `max_packet_size` bounds whole packets, header included.
  VideoRtpPacketizer(uint32_t ssrc,
                     uint8_t payload_type,
                     uint16_t first_sequence_number,
                     size_t max_packet_size);

  // The packets of one picture; empty for an image of an unknown codec or
  // without bytes. The options carry key_frame, last_packet and the codec
  // type as `value`, which the receiver hands back to pick its decoder.
  std::vector<VideoRtpPacket> Packetize(const EncodedImage& image);

  uint16_t next_sequence_number() const { return sequence_number_; }

 private:
  const uint32_t ssrc_;
  const uint8_t payload_type_;
  const size_t max_packet_size_;
  uint16_t sequence_number_;
  uint16_t picture_id_ = 0;
};

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_VIDEO_RTP_PACKETIZER_H_
