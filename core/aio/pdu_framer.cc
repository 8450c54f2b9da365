#include "core/aio/pdu_framer.h"

#include <string>
#include <string_view>

#include "compression/compression_utils.h"
#include "core/aio/pdu_header.h"
#include "core/aio/split_packet.h"
#include "net/net_errors.h"

namespace aio {

int FramePdu(scoped_refptr<BufferData> buffer,
             uint16_t command,
             int options,
             std::vector<scoped_refptr<BufferData>>* pieces) {
  pieces->clear();
  if (buffer->length() < kPduHeaderSize)
    return net::ERR_UNEXPECTED;
  if (options)
    buffer = LinearizePacketBuffer(buffer);

  uint8_t flags = 0;
  const uint32_t body = buffer->total_length() - kPduHeaderSize;
  if (options & kPduOptionEcho) {
    if (body > kMaxPduPieceBody)
      return net::ERR_MSG_TOO_BIG;
    flags |= kPduFlagEcho;
  }
  // The receiver refuses larger messages, so they are not sent at all.
  if (body > kMaxReassembledPdu)
    return net::ERR_MSG_TOO_BIG;

  if (body == 0) {
    WritePduHeader(
        buffer->mutable_data(),
        {command, 0, 1,
         static_cast<uint8_t>(flags | kPduFlagFirst | kPduFlagLast)});
    pieces->push_back(std::move(buffer));
    return net::OK;
  }

  if (options & kPduOptionGzip) {
    std::string compressed;
    const std::string_view plain(
        reinterpret_cast<const char*>(buffer->data()) + kPduHeaderSize, body);
    if (compression::GzipCompress(plain, &compressed)) {
      if (compressed.size() > kMaxReassembledPdu)
        return net::ERR_MSG_TOO_BIG;
      auto payload = base::MakeRefCounted<PacketBuffer>(
          compressed.data(), static_cast<uint32_t>(compressed.size()));
      auto message = base::MakeRefCounted<PacketBuffer>(kPduHeaderSize);
      message->GetStream()->Skip(kPduHeaderSize);
      message->AppendChunk(
          base::MakeRefCounted<PacketBufferMemory>(std::move(payload), 0));
      buffer = std::move(message);
      flags |= kPduFlagGzip;
    }
  }

  std::vector<scoped_refptr<BufferData>> split =
      SplitPacketBuffer(buffer, kMaxPduPieceBody);
  if (split.empty() || split.size() > kMaxPduPieces)
    return net::ERR_MSG_TOO_BIG;
  const size_t count = split.size();
  for (size_t i = 0; i < count; ++i) {
    uint8_t piece_flags = flags;
    if (i == 0)
      piece_flags |= kPduFlagFirst;
    if (i == count - 1)
      piece_flags |= kPduFlagLast;
    BufferData* piece = split[i].get();
    WritePduHeader(
        piece->mutable_data(),
        {command, static_cast<uint16_t>(piece->total_length() - kPduHeaderSize),
         static_cast<uint8_t>(count), piece_flags});
  }
  *pieces = std::move(split);
  return net::OK;
}

}  // namespace aio
