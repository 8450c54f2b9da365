// The RTP fixed header (RFC 3550 section 5.1): parsing from a received
// datagram and writing in front of a payload. Parsing is bounded by the
// datagram: CSRC lists, header extensions and padding that claim more bytes
// than there are are rejected, never read past. Free functions; no state, any
// thread.

#ifndef CORE_JRTC_RTP_RTP_HEADER_H_
#define CORE_JRTC_RTP_RTP_HEADER_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace jrtc {

inline constexpr size_t kRtpFixedHeaderSize = 12;
inline constexpr size_t kRtpMaxCsrcs = 15;
inline constexpr uint8_t kRtpVersion = 2;

struct RtpHeader {
  bool marker = false;
  uint8_t payload_type = 0;  // 7 bits
  uint16_t sequence_number = 0;
  uint32_t timestamp = 0;
  uint32_t ssrc = 0;
  size_t num_csrcs = 0;
  std::array<uint32_t, kRtpMaxCsrcs> csrcs{};

  // Filled by ParseRtpHeader(). The extension itself is skipped, not kept;
  // WriteRtpHeader() never writes one.
  bool has_extension = false;
  uint16_t extension_profile = 0;
  size_t extension_size = 0;  // bytes after the 4-byte extension header
  size_t header_size = 0;     // bytes before the payload
  size_t padding_size = 0;    // bytes after the payload, count byte included
};

enum class RtpParseResult {
  kOk,
  kTooShort,            // fewer bytes than the fixed header
  kBadVersion,          // version field is not 2
  kTruncatedCsrcs,      // CSRC list runs past the end
  kTruncatedExtension,  // extension header or body runs past the end
  kBadPadding,          // padding count is zero or eats into the header
};

const char* RtpParseResultName(RtpParseResult result);

// Parses the header of |data|. On kOk, the payload is
// data[header_size, size - padding_size).
RtpParseResult ParseRtpHeader(const uint8_t* data,
                              size_t size,
                              RtpHeader* header);

// Bytes WriteRtpHeader() writes for |header|: 12 + 4 per CSRC.
size_t RtpHeaderSize(const RtpHeader& header);

// Writes the fixed header and CSRCs (no extension, no padding bit) into
// |buffer|. Returns the bytes written, or 0 when |capacity| is too small or
// the header has more than 15 CSRCs or a payload type above 127.
size_t WriteRtpHeader(const RtpHeader& header,
                      uint8_t* buffer,
                      size_t capacity);

}  // namespace jrtc

#endif  // CORE_JRTC_RTP_RTP_HEADER_H_
