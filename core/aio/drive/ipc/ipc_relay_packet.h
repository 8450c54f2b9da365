// The relay packets two processes exchange inside channel messages to carry
// relayed stream connections and datagrams. Every packet is one message with
// routing id 0, type 0 and the default flag byte; its payload holds 4-byte
// aligned little-endian fields (a 16-bit field takes 4 bytes):
//
//   CONNECT   type 0, sender id, receiver id, port, address length, address
//   ACK       type 1, sender id, receiver id
//   CLOSE     type 2, sender id, receiver id
//   TCP_DATA  type 3, sender id, receiver id, length, bytes
//   UDP_DATA  type 4, port, address length, address, length, bytes
//
// Addresses are 4 or 16 bytes in network order. Parsing never reads past
// the payload and refuses other address lengths and negative lengths.
#ifndef CORE_AIO_DRIVE_IPC_IPC_RELAY_PACKET_H_
#define CORE_AIO_DRIVE_IPC_IPC_RELAY_PACKET_H_

#include <cstdint>
#include <memory>
#include <string>

#include "core/aio/packet_buffer.h"
#include "core/jipc/ipc_message.h"
#include "net/ip_endpoint.h"

namespace aio {

enum RelayPacketType : uint16_t {
  kRelayConnect = 0,
  kRelayAck = 1,
  kRelayClose = 2,
  kRelayTcpData = 3,
  kRelayUdpData = 4,
};

// One parsed packet. `data` points into the message it was read from.
struct RelayPacket {
  uint16_t type = 0;
  int32_t sender = -1;
  int32_t receiver = -1;
  net::IPEndPoint endpoint;
  const char* data = nullptr;
  int32_t length = 0;
};

// False, with a reason in `error`, for a packet that runs past its payload,
// has an address length other than 4 or 16 or a negative data length. A type
// this program does not know parses (only the type is read).
bool ParseRelayPacket(const jipc::Message& message,
                      RelayPacket* packet,
                      std::string* error);

std::unique_ptr<jipc::Message> BuildConnectPacket(
    int32_t sender,
    int32_t receiver,
    const net::IPEndPoint& endpoint);
// ACK or CLOSE.
std::unique_ptr<jipc::Message> BuildControlPacket(RelayPacketType type,
                                                  int32_t sender,
                                                  int32_t receiver);
// The bytes of `buffer` (its own block after what was consumed, then its
// chunks); none with a null buffer.
std::unique_ptr<jipc::Message> BuildStreamPacket(int32_t sender,
                                                 int32_t receiver,
                                                 BufferData* buffer);
std::unique_ptr<jipc::Message> BuildDatagramPacket(
    const net::IPEndPoint& endpoint,
    BufferData* buffer);
// The same from plain bytes.
std::unique_ptr<jipc::Message> BuildDatagramPacket(
    const net::IPEndPoint& endpoint,
    const void* data,
    int32_t length);
std::unique_ptr<jipc::Message> BuildStreamPacket(int32_t sender,
                                                 int32_t receiver,
                                                 const void* data,
                                                 int32_t length);

// Bytes a buffer contributes to a data packet.
uint64_t RelayPayloadLength(BufferData* buffer);

}  // namespace aio

#endif  // CORE_AIO_DRIVE_IPC_IPC_RELAY_PACKET_H_
