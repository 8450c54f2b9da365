/*
 * Builds a media packet that owns a fresh copy of the caller's bytes, so the source may be reused
 * once the call returns.
 */
#include "meeting/conference/common/media_data/media_packet.h"

#include <cstring>

namespace conf {

MediaPacket CopyMediaPacket(const uint8_t* bytes,
                            size_t size,
                            uint8_t tag,
                            bool frame_end,
                            int32_t kind,
                            uint16_t number) {
  MediaPacket packet;
  packet.data = base::CopyOnWriteBuffer(static_cast<uint32_t>(size));
  // An empty packet may come with a null pointer, which memcpy must not get.
  if (size)
    std::memcpy(packet.data.data(), bytes, size);
  packet.tag = tag;
  packet.frame_end = frame_end;
  packet.kind = kind;
  packet.number = number;
  return packet;
}

}  // namespace conf
