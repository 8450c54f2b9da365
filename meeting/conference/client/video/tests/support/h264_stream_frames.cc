/*
 * Turns H.264 access units into the room's frame bundles: Frame packetizes one unit into RTP
 * packets and feeds them in order to a fresh bundler. SyntheticAccessUnit builds input for it
 * where a test needs no decodable picture. The packetizer lives as long as the object and serves
 * each of its frames, so use one object per stream.
 */
#include "meeting/conference/client/video/tests/support/h264_stream_frames.h"

#include <algorithm>
#include <iterator>

#include "core/jrtc/api/encoded_image.h"
#include "core/jrtc/api/video_codec_type.h"
#include "core/jrtc/rtp_video/video_rtp_packetizer.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

namespace conf {

H264StreamFrames::H264StreamFrames(size_t max_packet_size)
    : packetizer_(std::make_unique<jrtc::VideoRtpPacketizer>(0x1234,
                                                             107,
                                                             100,
                                                             max_packet_size)) {
}

H264StreamFrames::~H264StreamFrames() = default;

MediaStream H264StreamFrames::Frame(const std::vector<uint8_t>& access_unit,
                                    bool key,
                                    uint32_t rtp_timestamp,
                                    uint16_t sequence,
                                    int32_t layer) {
  jrtc::EncodedImage image(jrtc::kVideoCodecH264);
  image.set_buffer(
      jrtc::CopyOnWriteBuffer(access_unit.data(), access_unit.size()));
  image.set_frame_type(key ? jrtc::kVideoFrameKey : jrtc::kVideoFrameDelta);
  image.set_rtp_timestamp(rtp_timestamp);
  FrameBundler bundler;
  MediaStream frame;
  for (const jrtc::VideoRtpPacket& packet : packetizer_->Packetize(image)) {
    const int32_t result = bundler.Add(
        CopyMediaPacket(packet.packet.data(), packet.packet.size(),
                        packet.options.key_frame ? 1 : 0,
                        packet.options.last_packet != 0, packet.options.value,
                        static_cast<uint16_t>(packet.options.short_value)));
    // The bundle fields are filled only when Add returns 1; if no packet gives that, the frame
    // comes back with just its sequence and layer set.
    if (result == 1) {
      frame.frame_tag = bundler.frame_kind().value_or(0);
      frame.key_frame = bundler.last_tag() != 0;
      frame.payload = bundler.Take();
    }
  }
  frame.sequence = sequence;
  frame.layer = layer;
  return frame;
}

std::vector<uint8_t> H264StreamFrames::SyntheticAccessUnit(bool key,
                                                           uint8_t fill,
                                                           size_t size) {
  std::vector<uint8_t> unit;
  // Appends a four-byte start code, a header byte and `bytes` bytes of fill, so nal(0x68, 2) adds
  // 7 bytes. No emulation prevention is applied; a non-zero fill cannot form a start code.
  auto nal = [&](uint8_t header, size_t bytes) {
    // An offset, because resize may move the storage.
    const size_t at = unit.size();
    unit.resize(at + 5 + bytes, fill);
    const uint8_t start[] = {0, 0, 0, 1, header};
    std::copy(std::begin(start), std::end(start), unit.begin() + at);
  };
  // With the default size of 16, a key unit is 9 + 7 + 21 = 37 bytes and a delta unit is 21.
  if (key) {
    nal(0x67, 4);  // sequence parameters
    nal(0x68, 2);  // picture parameters
    nal(0x65, size);
  } else {
    nal(0x41, size);
  }
  return unit;
}

}  // namespace conf
