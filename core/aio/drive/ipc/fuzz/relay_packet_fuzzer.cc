// Relay packet parsing on arbitrary payloads: never reads past the payload,
// and what parses refers only to bytes inside it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/logging.h"
#include "core/aio/drive/ipc/ipc_relay_packet.h"
#include "core/jipc/ipc_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20))
    return 0;
  jipc::Message message(0, 0, jipc::Message::kDefaultFlags);
  if (size)
    message.WriteBytes(data, static_cast<int>(size));
  aio::RelayPacket packet;
  std::string error;
  if (aio::ParseRelayPacket(message, &packet, &error)) {
    const char* begin = message.payload();
    const char* end = begin + message.payload_size();
    if (packet.length > 0) {
      CHECK(packet.data >= begin);
      CHECK(packet.data + packet.length <= end);
    }
  } else {
    CHECK(!error.empty());
  }
  return 0;
}
