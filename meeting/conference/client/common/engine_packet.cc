#include "meeting/conference/client/common/engine_packet.h"

#include <memory>

namespace conf {

MediaPacket ToBundlePacket(const vv::MediaPacket& packet) {
  MediaPacket out;
  if (packet.buffer)
    out.data = packet.buffer->Get();
  out.tag = packet.options.key_frame ? 1 : 0;
  out.frame_end = packet.options.last_packet;
  out.kind = packet.options.value;
  out.number = static_cast<uint16_t>(packet.options.short_value);
  return out;
}

vv::MediaPacket ToEnginePacket(const MediaPacket& packet) {
  vv::PacketOptions options;
  options.key_frame = packet.tag != 0;
  options.last_packet = packet.frame_end;
  options.value = packet.kind;
  options.short_value = static_cast<int16_t>(packet.number);
  return vv::MediaPacket(std::make_unique<vv::MediaBuffer>(packet.data),
                         options);
}

}  // namespace conf
