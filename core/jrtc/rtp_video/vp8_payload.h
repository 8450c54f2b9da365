// VP8 over RTP: the payload descriptor with a 15-bit picture id in front of
// each piece of the frame. Stateless; any thread.
#ifndef CORE_JRTC_RTP_VIDEO_VP8_PAYLOAD_H_
#define CORE_JRTC_RTP_VIDEO_VP8_PAYLOAD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/jrtc/rtp_video/video_payload.h"

namespace jrtc {

// Cuts one VP8 frame into RTP payloads of at most `max_payload_size` bytes
// (more than the 4-byte descriptor).
std::vector<std::vector<uint8_t>> PacketizeVp8(const uint8_t* frame,
                                               size_t size,
                                               uint16_t picture_id,
                                               size_t max_payload_size);

// Reads one RTP payload; nullopt when the descriptor runs past the payload
// or nothing follows it.
std::optional<DepacketizedPayload> DepacketizeVp8(const uint8_t* payload,
                                                  size_t size);

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_VP8_PAYLOAD_H_
