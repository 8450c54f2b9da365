// vv::Transport: where encoded packets leave the engine, one call per packet.
// The application implements it and keeps it alive longer than the streams
// that use it. SendPacket runs on the library thread that produced the
// packet; an implementation posts the packet elsewhere and returns at once.
#ifndef CORE_VV_VIDEO_TRANSPORT_H_
#define CORE_VV_VIDEO_TRANSPORT_H_

#include <cstdint>

#include "core/vv/video/media_packet.h"

namespace vv {

class Transport {
 public:
  // Video send streams pass their stream id and -1 as `sub_stream_id`. The
  // packet, and with it its buffer, belongs to the transport from here.
  virtual int32_t SendPacket(int32_t stream_id,
                             int32_t sub_stream_id,
                             MediaPacket packet) = 0;

 protected:
  ~Transport() = default;
};

}  // namespace vv

#endif  // CORE_VV_VIDEO_TRANSPORT_H_
