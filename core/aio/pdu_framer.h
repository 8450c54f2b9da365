// The send side of framing: optional gzip, the echo flag, splitting into
// pieces of at most 65528 body bytes and each piece's header. The service
// hands the pieces to its stream or datagram send.
#ifndef CORE_AIO_PDU_FRAMER_H_
#define CORE_AIO_PDU_FRAMER_H_

#include <cstdint>
#include <vector>

#include "base/ref_counted.h"
#include "core/aio/packet_buffer.h"

namespace aio {

// Option bits of a framed send.
constexpr int kPduOptionGzip = 1;
constexpr int kPduOptionEcho = 2;

// Frames `buffer` (8 bytes of header room, then the body) as message
// `command`. Returns 0 with the pieces in send order; -9 when the buffer's
// own bytes are fewer than 8; -142, and no pieces, for an echo request over
// one piece or a body (before or after compression) over the 15 MiB that a
// receiver accepts. The sender's cap is this system's own addition: the
// framing itself would let a sender split up to 255 pieces of 65528 bytes,
// but every receiver refuses (and disconnects on) a message over 15 MiB, so a
// larger one is refused here, where the caller can still hear why, instead
// of breaking the connection at the far end. A single uncompressed piece is the
// buffer itself (or its contiguous copy), its header written in place.
int FramePdu(scoped_refptr<BufferData> buffer,
             uint16_t command,
             int options,
             std::vector<scoped_refptr<BufferData>>* pieces);

}  // namespace aio

#endif  // CORE_AIO_PDU_FRAMER_H_
