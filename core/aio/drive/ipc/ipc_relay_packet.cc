/*
 * Turns relay packets into channel messages and back. The builders write a 16-bit type and then
 * the fields of that type in a fixed order; ParseRelayPacket reads them in the same order, so a
 * layout change must be made on both sides. Parsing stops at the first field that does not fit and
 * leaves the reason in the error string. Building copies the payload into the message, while
 * parsing leaves it there and only points at it.
 */
#include "core/aio/drive/ipc/ipc_relay_packet.h"

#include <cstring>
#include <vector>

#include "base/pickle.h"

namespace aio {
namespace {

std::unique_ptr<jipc::Message> NewPacket(uint16_t type) {
  auto message =
      std::make_unique<jipc::Message>(0, 0, jipc::Message::kDefaultFlags);
  message->WriteUInt16(type);
  return message;
}

void WriteEndpoint(jipc::Message* message, const net::IPEndPoint& endpoint) {
  const net::IPAddress& address = endpoint.address();
  message->WriteUInt16(endpoint.port());
  message->WriteUInt16(static_cast<uint16_t>(address.size()));
  if (!address.empty())
    message->WriteBytes(address.bytes().data(),
                        static_cast<int>(address.size()));
}

bool ReadEndpoint(base::PickleIterator* it,
                  net::IPEndPoint* endpoint,
                  std::string* error) {
  uint16_t port = 0;
  uint16_t length = 0;
  if (!it->ReadUInt16(&port) || !it->ReadUInt16(&length)) {
    *error = "endpoint runs past the payload";
    return false;
  }
  // Checked before the bytes are read, so only IPv4 and IPv6 sizes reach the address constructor.
  // An empty address, written as length 0, is refused here.
  if (length != 4 && length != 16) {
    *error =
        "address length " + std::to_string(length) + " is neither 4 nor 16";
    return false;
  }
  const char* bytes = nullptr;
  if (!it->ReadBytes(&bytes, length)) {
    *error = "address runs past the payload";
    return false;
  }
  *endpoint = net::IPEndPoint(
      net::IPAddress(reinterpret_cast<const uint8_t*>(bytes), length), port);
  return true;
}

bool ReadData(base::PickleIterator* it,
              RelayPacket* packet,
              std::string* error) {
  int length = 0;
  if (!it->ReadInt(&length)) {
    *error = "data length runs past the payload";
    return false;
  }
  // The length comes from the other process, so its sign is checked before it is used as a byte
  // count. Zero is valid and leaves the data pointer null.
  if (length < 0) {
    *error = "negative data length";
    return false;
  }
  const char* bytes = nullptr;
  if (length > 0 && !it->ReadBytes(&bytes, length)) {
    *error = "data runs past the payload";
    return false;
  }
  // Points into the message's own payload: the packet's data must not be used once the message is
  // gone.
  packet->data = bytes;
  packet->length = length;
  return true;
}

bool ReadIds(base::PickleIterator* it,
             RelayPacket* packet,
             std::string* error) {
  int sender = 0;
  int receiver = 0;
  if (!it->ReadInt(&sender) || !it->ReadInt(&receiver)) {
    *error = "socket ids run past the payload";
    return false;
  }
  packet->sender = sender;
  packet->receiver = receiver;
  return true;
}

// The pieces of a send buffer in order, empty ones left out.
std::vector<GatherPiece> PiecesOf(BufferData* buffer) {
  // The pieces only point into the buffer's memory, so the buffer must outlive them. A null buffer
  // gives no pieces.
  std::vector<GatherPiece> pieces;
  if (!buffer)
    return pieces;
  // The cast to PacketBuffer relies on HasStream() being true only for that class.
  if (buffer->HasStream()) {
    for (const GatherPiece& piece :
         static_cast<PacketBuffer*>(buffer)->GetGatherList()) {
      if (piece.len)
        pieces.push_back(piece);
    }
  } else if (buffer->length()) {
    pieces.push_back({buffer->length(), buffer->data()});
  }
  return pieces;
}

void WriteBufferData(jipc::Message* message, BufferData* buffer) {
  const std::vector<GatherPiece> pieces = PiecesOf(buffer);
  if (pieces.empty()) {
    // The zero is still written because ReadData expects a length field even when no data follows.
    message->WriteInt(0);
    return;
  }
  if (pieces.size() == 1) {
    message->WriteInt(static_cast<int>(pieces[0].len));
    message->WriteBytes(pieces[0].buf, static_cast<int>(pieces[0].len));
    return;
  }
  // Several chunks become one block first.
  std::vector<uint8_t> joined;
  // The pickle pads each write to a multiple of four bytes. Chunks of 3 and 5 bytes written
  // separately would get a padding byte between them, which the reader would take as data; joined,
  // they follow the length 8 as one run.
  for (const GatherPiece& piece : pieces)
    joined.insert(joined.end(), piece.buf, piece.buf + piece.len);
  message->WriteInt(static_cast<int>(joined.size()));
  message->WriteBytes(joined.data(), static_cast<int>(joined.size()));
}

}  // namespace

// On false the packet may be partly filled, for instance with ids but no endpoint, and should not
// be used.
bool ParseRelayPacket(const jipc::Message& message,
                      RelayPacket* packet,
                      std::string* error) {
  *packet = RelayPacket();
  base::PickleIterator it(message);
  if (!it.ReadUInt16(&packet->type)) {
    *error = "no packet type";
    return false;
  }
  switch (packet->type) {
    case kRelayConnect:
      return ReadIds(&it, packet, error) &&
             ReadEndpoint(&it, &packet->endpoint, error);
    case kRelayAck:
    case kRelayClose:
      return ReadIds(&it, packet, error);
    case kRelayTcpData:
      return ReadIds(&it, packet, error) && ReadData(&it, packet, error);
    case kRelayUdpData:
      return ReadEndpoint(&it, &packet->endpoint, error) &&
             ReadData(&it, packet, error);
    default:
      // An unknown type still parses, with only the type set, so the caller has to decide what to
      // do with it.
      return true;
  }
}

std::unique_ptr<jipc::Message> BuildConnectPacket(
    int32_t sender,
    int32_t receiver,
    const net::IPEndPoint& endpoint) {
  auto message = NewPacket(kRelayConnect);
  message->WriteInt(sender);
  message->WriteInt(receiver);
  WriteEndpoint(message.get(), endpoint);
  return message;
}

// Fits only the types that carry nothing but ids, acknowledge and close. A stream data type built
// here would lack its length field and fail to parse.
std::unique_ptr<jipc::Message> BuildControlPacket(RelayPacketType type,
                                                  int32_t sender,
                                                  int32_t receiver) {
  auto message = NewPacket(type);
  message->WriteInt(sender);
  message->WriteInt(receiver);
  return message;
}

std::unique_ptr<jipc::Message> BuildStreamPacket(int32_t sender,
                                                 int32_t receiver,
                                                 BufferData* buffer) {
  auto message = NewPacket(kRelayTcpData);
  message->WriteInt(sender);
  message->WriteInt(receiver);
  WriteBufferData(message.get(), buffer);
  return message;
}

// The length must not be negative: it would be written as it is, without bytes, and ReadData would
// refuse the packet.
std::unique_ptr<jipc::Message> BuildStreamPacket(int32_t sender,
                                                 int32_t receiver,
                                                 const void* data,
                                                 int32_t length) {
  auto message = NewPacket(kRelayTcpData);
  message->WriteInt(sender);
  message->WriteInt(receiver);
  message->WriteInt(length);
  if (length > 0)
    message->WriteBytes(data, length);
  return message;
}

// Carries no socket ids; the endpoint stands in their place, directly after the type.
std::unique_ptr<jipc::Message> BuildDatagramPacket(
    const net::IPEndPoint& endpoint,
    BufferData* buffer) {
  auto message = NewPacket(kRelayUdpData);
  WriteEndpoint(message.get(), endpoint);
  WriteBufferData(message.get(), buffer);
  return message;
}

std::unique_ptr<jipc::Message> BuildDatagramPacket(
    const net::IPEndPoint& endpoint,
    const void* data,
    int32_t length) {
  auto message = NewPacket(kRelayUdpData);
  WriteEndpoint(message.get(), endpoint);
  message->WriteInt(length);
  if (length > 0)
    message->WriteBytes(data, length);
  return message;
}

// Summed in 64 bits, so a total too large for the packet's int length field still comes out right.
uint64_t RelayPayloadLength(BufferData* buffer) {
  uint64_t total = 0;
  for (const GatherPiece& piece : PiecesOf(buffer))
    total += piece.len;
  return total;
}

}  // namespace aio
