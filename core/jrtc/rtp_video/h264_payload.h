// H.264 over RTP in non-interleaved mode: single NAL unit packets, STAP-A
// aggregation of small NAL units and FU-A fragmentation of large ones.
// Stateless; any thread.
#ifndef CORE_JRTC_RTP_VIDEO_H264_PAYLOAD_H_
#define CORE_JRTC_RTP_VIDEO_H264_PAYLOAD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/jrtc/rtp_video/video_payload.h"

namespace jrtc {

// Cuts an Annex B access unit into RTP payloads of at most
// `max_payload_size` bytes (at least 3). NAL units that fit are sent alone or
// aggregated; larger ones are fragmented.
std::vector<std::vector<uint8_t>> PacketizeH264(const uint8_t* annex_b,
                                                size_t size,
                                                size_t max_payload_size);

// Reads one RTP payload; nullopt for a malformed or unsupported one
// (interleaved modes, truncated aggregates, empty units).
std::optional<DepacketizedPayload> DepacketizeH264(const uint8_t* payload,
                                                   size_t size);

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_VIDEO_H264_PAYLOAD_H_
