#include "core/aio/pdu_header.h"

#include <cstring>

#include "core/jbase/internet_checksum.h"

namespace aio {

void WritePduHeader(uint8_t* out, const PduHeader& header) {
  out[0] = static_cast<uint8_t>(header.cmd >> 8);
  out[1] = static_cast<uint8_t>(header.cmd);
  out[2] = static_cast<uint8_t>(header.cmdlen >> 8);
  out[3] = static_cast<uint8_t>(header.cmdlen);
  out[4] = header.pack_size;
  out[5] = header.mask;
  out[6] = 0;
  out[7] = 0;
  // Summed and stored in memory order, the checksum lands as the big-endian
  // computation would put it.
  const uint16_t sum = base::InternetChecksum(out, kPduHeaderSize);
  std::memcpy(out + 6, &sum, sizeof(sum));
}

const char* ParsePduHeader(const uint8_t* in, PduHeader* header) {
  if (base::InternetChecksum(in, kPduHeaderSize) != 0)
    return "check_sum != 0.";
  header->cmd = static_cast<uint16_t>((in[0] << 8) | in[1]);
  header->cmdlen = static_cast<uint16_t>((in[2] << 8) | in[3]);
  header->pack_size = in[4];
  header->mask = in[5];
  if (!IsSplitPdu(header->mask)) {
    if (header->pack_size != 1)
      return "!IsSplitPdu(mask) && pack_size != 1";
  } else if (header->cmdlen == 0 || header->pack_size <= 1) {
    return "IsSplitPdu(mask) && cmdlen == 0 || pack_size <= 1";
  }
  if (header->cmdlen > kMaxPduPieceBody)
    return "cmdlen > 65528";
  if ((header->mask & kPduFlagGzip) && header->cmdlen == 0)
    return "IsGzipPdu(mask) && cmdlen == 0";
  return nullptr;
}

}  // namespace aio
