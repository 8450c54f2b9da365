// What a video payload format makes of one received RTP payload: the bytes it
// adds to the frame's bitstream and what it tells about the frame.
#ifndef CORE_JRTC_RTP_VIDEO_VIDEO_PAYLOAD_H_
#define CORE_JRTC_RTP_VIDEO_VIDEO_PAYLOAD_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace jrtc {

struct DepacketizedPayload {
  // Bitstream bytes this packet contributes, in order (H.264: Annex B with
  // start codes; VP8: the frame's bytes).
  std::vector<uint8_t> bitstream;
  // The packet opens a frame, as far as the payload itself says.
  bool frame_start = false;
  // The frame this packet belongs to is a key frame.
  bool key_frame = false;
  // H.264 fragmentation units: the packet starts, continues or ends one.
  bool fragment_start = false;
  bool fragment_continues = false;
  bool fragment_end = false;
};

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_VIDEO_PAYLOAD_H_
