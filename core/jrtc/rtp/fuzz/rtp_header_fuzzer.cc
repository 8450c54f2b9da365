// Arbitrary datagrams through the RTP header parser; whatever parses must
// describe a payload inside the datagram and write back to the same fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/jrtc/rtp/rtp_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  jrtc::RtpHeader header;
  if (jrtc::ParseRtpHeader(data, size, &header) != jrtc::RtpParseResult::kOk)
    return 0;
  if (header.header_size + header.padding_size > size)
    abort();
  uint8_t buffer[jrtc::kRtpFixedHeaderSize + 4 * jrtc::kRtpMaxCsrcs];
  const size_t written = jrtc::WriteRtpHeader(header, buffer, sizeof(buffer));
  jrtc::RtpHeader again;
  if (written == 0 ||
      jrtc::ParseRtpHeader(buffer, written, &again) !=
          jrtc::RtpParseResult::kOk ||
      again.sequence_number != header.sequence_number ||
      again.timestamp != header.timestamp || again.ssrc != header.ssrc ||
      again.num_csrcs != header.num_csrcs)
    abort();
  return 0;
}
