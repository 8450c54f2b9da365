// Implemented by the application: takes every RTP packet a send stream
// produces. SendRtp runs on the library's sending thread and must not block.
#ifndef CORE_JRTC_API_TRANSPORT_H_
#define CORE_JRTC_API_TRANSPORT_H_

#include "core/jrtc/api/copy_on_write_buffer.h"
#include "core/jrtc/api/records.h"

namespace jrtc {

class Transport {
 public:
  // `stream_id` is the library's send-stream id. The packet is valid during
  // the call; keep a copy (which shares the bytes) to hold it longer.
  virtual int SendRtp(int stream_id,
                      const CopyOnWriteBuffer& packet,
                      const PacketOptions& options) = 0;

 protected:
  virtual ~Transport() = default;
};

}  // namespace jrtc

#endif  // CORE_JRTC_API_TRANSPORT_H_
