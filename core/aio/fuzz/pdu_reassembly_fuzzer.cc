// Feeds arbitrary bytes to the PDU reassembler, both as a stream in chunks
// whose sizes the input chooses and as a sequence of datagrams; between
// messages the datagram reassembler holds no more than its spare.
#include <cstddef>
#include <cstdint>

#include "core/aio/pdu_reassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const size_t chunk = 1 + data[0] % 64;
  ++data;
  --size;

  aio::PduStreamReader reader([](aio::PduReassembler::Status, uint16_t,
                                 const uint8_t* body, uint32_t n) {
    volatile uint8_t sink = 0;
    for (uint32_t i = 0; i < n; i += 4096)
      sink = sink ^ body[i];
  });
  for (size_t at = 0; at < size; at += chunk) {
    const size_t n = size - at < chunk ? size - at : chunk;
    if (!reader.Feed(data + at, n))
      break;
  }

  // Datagrams: each led by a one-byte length.
  aio::PduReassembler datagrams;
  size_t at = 0;
  while (at < size) {
    size_t n = data[at++];
    if (n > size - at)
      n = size - at;
    const aio::PduReassembler::Result result =
        datagrams.ProcessPdu(true, data + at, static_cast<uint32_t>(n));
    at += n;
    if (result.status == aio::PduReassembler::Status::kDelivered)
      datagrams.ReleaseDelivery();
    // Between messages nothing beyond the spare is held.
    if (!datagrams.has_split_package() &&
        datagrams.retained_bytes() > aio::PduReassembler::kSpareCapacity) {
      __builtin_trap();
    }
  }
  // No gzip body inflated past the 15 MiB a message may have.
  if (datagrams.inflated_bytes() > uint64_t{aio::kMaxReassembledPdu} * size)
    __builtin_trap();
  return 0;
}
