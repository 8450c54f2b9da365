/*
 * Splits an encoded picture with the packetizer for its codec and puts an RTP header in front of
 * each piece. The sequence number and the VP8 picture id carry over from one Packetize call to the
 * next, so pictures must be passed in sending order.
 */
#include "core/jrtc/rtp_video/video_rtp_packetizer.h"

#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/rtp/rtp_header.h"
#include "core/jrtc/rtp_video/h264_payload.h"
#include "core/jrtc/rtp_video/vp8_payload.h"

namespace jrtc {

VideoRtpPacketizer::VideoRtpPacketizer(uint32_t ssrc,
                                       uint8_t payload_type,
                                       uint16_t first_sequence_number,
                                       size_t max_packet_size)
    : ssrc_(ssrc),
      payload_type_(payload_type & 0x7f),
      max_packet_size_(max_packet_size),
      sequence_number_(first_sequence_number) {}

std::vector<VideoRtpPacket> VideoRtpPacketizer::Packetize(
    const EncodedImage& image) {
  std::vector<VideoRtpPacket> packets;
  // Packets must hold more than the header and 4 bytes, the size of the VP8 descriptor. With the
  // 12-byte fixed header, 17 is the smallest size accepted.
  if (image.size() == 0 || max_packet_size_ <= kRtpFixedHeaderSize + 4)
    return packets;
  const size_t max_payload = max_packet_size_ - kRtpFixedHeaderSize;
  std::vector<std::vector<uint8_t>> payloads;
  if (image.codec_type() == kVideoCodecH264) {
    payloads = PacketizeH264(image.data(), image.size(), max_payload);
  } else if (image.codec_type() == kVideoCodecVP8) {
    // The id advances for VP8 pictures only.
    payloads =
        PacketizeVp8(image.data(), image.size(), picture_id_++, max_payload);
  }
  RtpHeader header;
  header.payload_type = payload_type_;
  header.timestamp = image.rtp_timestamp();
  header.ssrc = ssrc_;
  packets.reserve(payloads.size());
  for (size_t i = 0; i < payloads.size(); ++i) {
    // Wraps from 65535 to 0 as RTP expects. Numbers are used only for packets really made, so a
    // picture that yields none leaves no gap for the receiver.
    header.sequence_number = sequence_number_++;
    header.marker = i + 1 == payloads.size();
    VideoRtpPacket out;
    out.packet.SetSize(kRtpFixedHeaderSize + payloads[i].size());
    uint8_t* bytes = out.packet.MutableData();
    const size_t written = WriteRtpHeader(header, bytes, kRtpFixedHeaderSize);
    std::copy(payloads[i].begin(), payloads[i].end(), bytes + written);
    out.options.key_frame = image.is_key_frame() ? 1 : 0;
    out.options.last_packet = header.marker ? 1 : 0;
    out.options.value = image.codec_type();
    packets.push_back(std::move(out));
  }
  return packets;
}

}  // namespace jrtc
