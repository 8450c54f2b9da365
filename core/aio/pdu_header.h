// The 8-byte header in front of every piece of a framed message, big-endian:
// command, body bytes of this piece, piece count, flags, and the Internet
// checksum of the header.
#ifndef CORE_AIO_PDU_HEADER_H_
#define CORE_AIO_PDU_HEADER_H_

#include <cstdint>

namespace aio {

constexpr uint32_t kPduHeaderSize = 8;
constexpr uint8_t kPduFlagGzip = 1;
constexpr uint8_t kPduFlagEcho = 2;
constexpr uint8_t kPduFlagFirst = 4;
constexpr uint8_t kPduFlagLast = 8;
constexpr uint32_t kMaxPduPieceBody = 65528;
constexpr uint32_t kMaxPduPieces = 255;
constexpr uint32_t kMaxReassembledPdu = 15 * 1024 * 1024;
// The command of raw sends and of bytes delivered from unframed sessions.
constexpr uint16_t kRawPduCommand = 0xFFFF;

struct PduHeader {
  uint16_t cmd = 0;
  uint16_t cmdlen = 0;
  uint8_t pack_size = 0;
  uint8_t mask = 0;
};

inline bool IsSplitPdu(uint8_t mask) {
  return (mask & (kPduFlagFirst | kPduFlagLast)) !=
         (kPduFlagFirst | kPduFlagLast);
}

// Stores the header with its checksum at `out` (8 bytes).
void WritePduHeader(uint8_t* out, const PduHeader& header);

// Reads the header at `in` (8 bytes). Returns null when the checksum and the
// header rules hold, else the text of the broken rule.
const char* ParsePduHeader(const uint8_t* in, PduHeader* header);

}  // namespace aio

#endif  // CORE_AIO_PDU_HEADER_H_
