// Looks at the first bytes of an encoded picture to tell its codec and
// whether it is a key frame. Shared by EncodedImage::Load and the packetisers.
#ifndef CORE_JRTC_API_BITSTREAM_PROBE_H_
#define CORE_JRTC_API_BITSTREAM_PROBE_H_

#include <cstddef>
#include <cstdint>

namespace jrtc {

// Length of the Annex B start code at `data` (3 or 4), or 0.
size_t AnnexBStartCodeLength(const uint8_t* data, size_t size);

// True for an H.264 Annex B stream that holds an IDR slice.
bool H264AnnexBHasIdr(const uint8_t* data, size_t size);

// True when `data` opens with a VP8 key frame header (frame tag and start
// code).
bool IsVp8KeyFrame(const uint8_t* data, size_t size);

}  // namespace jrtc

#endif  // CORE_JRTC_API_BITSTREAM_PROBE_H_
