/*
 * Strips and adds the header that travels in front of each proxied datagram. ParseProxyDatagram
 * reports how many leading bytes to skip and who sent the payload; WrapProxyDatagram builds a new
 * buffer and leaves the payload's own bytes unchanged. Both treat any kind other than kProxyRelay
 * as SOCKS5, so the caller must pass a kind that carries datagrams.
 */
#include "core/aio/drive/proxy/proxy_datagram.h"

#include <cstring>

#include "core/aio/drive/proxy/ipv4_form.h"
#include "core/aio/engine_options.h"
#include "core/aio/relay_address.h"
#include "net/ip_address.h"
#include "net/net_errors.h"

namespace aio {
namespace {

// Room a relay record may take in front of the payload.
constexpr uint32_t kRelayHeaderRoom = 256;

// The payload's own bytes that are still to be sent.
void OwnBytes(BufferData* payload, const uint8_t** data, uint32_t* length) {
  *data = nullptr;
  *length = 0;
  if (!payload)
    return;
  // A buffer with a stream may be partly sent: with 100 own bytes and 30 consumed, the 70 from
  // offset 30 remain. The cast relies on HasStream() being true for PacketBuffer objects only.
  uint32_t skip = 0;
  if (payload->HasStream())
    skip = static_cast<PacketBuffer*>(payload)->consumed();
  if (skip >= payload->length())
    return;
  *data = payload->data() + skip;
  *length = payload->length() - skip;
}

}  // namespace

uint32_t ParseProxyDatagram(int32_t proxy_kind,
                            const uint8_t* data,
                            uint32_t length,
                            net::IPEndPoint* sender) {
  if (!data)
    return 0;
  if (proxy_kind == common::kProxyRelay) {
    const int record = DecodeRelayAddress(data, length, sender);
    // A record that fills the whole datagram is accepted, so an empty payload passes here, unlike
    // behind a SOCKS5 header.
    if (record <= 0 || static_cast<uint32_t>(record) > length)
      return 0;
    return static_cast<uint32_t>(record);
  }
  // Reserved bytes and fragment number must be 0; fragments are not
  // reassembled.
  if (length <= kSocks5UdpHeaderSize || data[0] != 0 || data[1] != 0 ||
      data[2] != 0) {
    return 0;
  }
  // The port is in network byte order: 0x1F, 0x90 gives 8080.
  const uint16_t port = static_cast<uint16_t>((data[8] << 8) | data[9]);
  *sender = net::IPEndPoint(net::IPAddress(data + 4, 4), port);
  return kSocks5UdpHeaderSize;
}

scoped_refptr<PacketBuffer> WrapProxyDatagram(
    int32_t proxy_kind,
    const net::IPEndPoint& destination,
    BufferData* payload,
    int* error) {
  const uint8_t* own = nullptr;
  uint32_t own_length = 0;
  OwnBytes(payload, &own, &own_length);

  // Sized for the larger of the two headers. Building it on the stack first means an unusable
  // destination fails before any buffer is allocated.
  uint8_t header[kMaxRelayAddressSize > kSocks5UdpHeaderSize
                     ? kMaxRelayAddressSize
                     : kSocks5UdpHeaderSize];
  uint32_t header_length = 0;
  uint32_t room = 0;
  if (proxy_kind == common::kProxyRelay) {
    const int record = EncodeRelayAddress(header, destination);
    if (record <= 0) {
      *error = net::ERR_ADDRESS_INVALID;
      return nullptr;
    }
    header_length = static_cast<uint32_t>(record);
    room = kRelayHeaderRoom;
  } else {
    const net::IPAddress v4 = IPv4Form(destination.address());
    if (!v4.IsIPv4()) {
      *error = net::ERR_ADDRESS_INVALID;
      return nullptr;
    }
    header[0] = 0;
    header[1] = 0;
    header[2] = 0;
    header[3] = 1;
    std::memcpy(header + 4, v4.bytes().data(), 4);
    header[8] = static_cast<uint8_t>(destination.port() >> 8);
    header[9] = static_cast<uint8_t>(destination.port());
    header_length = kSocks5UdpHeaderSize;
    room = kSocks5UdpHeaderSize;
  }

  // For a relay the room exceeds the record; SetLength below sets the length to what was really
  // written.
  auto buffer = base::MakeRefCounted<PacketBuffer>(room + own_length);
  uint8_t* out = buffer->mutable_data();
  std::memcpy(out, header, header_length);
  if (own_length)
    std::memcpy(out + header_length, own, own_length);
  buffer->SetLength(header_length + own_length);
  // Chunks follow the copied bytes in their original order, so the payload stays contiguous behind
  // the header.
  if (payload && payload->HasStream()) {
    for (const auto& chunk : static_cast<PacketBuffer*>(payload)->chunks())
      buffer->AppendChunk(chunk);
  }
  *error = net::OK;
  return buffer;
}

}  // namespace aio
