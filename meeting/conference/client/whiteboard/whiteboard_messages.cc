/*
 * Writes the bodies of the two client messages, with the whiteboard command attached behind its
 * head as a separate chunk.
 */
#include "meeting/conference/client/whiteboard/whiteboard_messages.h"

#include <utility>

#include "meeting/conference/common/data_module/data_server_commands.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

void WriteLeaveWhiteboard(base::ByteStream& stream,
                          const ConfAttendeeBase& own) {
  base::WriteProtobufMessage(stream, own);
}

void WriteWhiteboardDataHead(base::ByteStream& stream,
                             const std::string& account,
                             uint32_t conference_id) {
  stream.WriteString(account);
  stream.WriteUInt32(conference_id);
}

// The capacity leaves out the command, which brings its own memory. For the account "a1" it is 2 +
// 8 + 20 = 30 bytes.
scoped_refptr<aio::PacketBuffer> MakeWhiteboardDataPacket(
    const std::string& account,
    uint32_t conference_id,
    scoped_refptr<base::WrappedMemory> command) {
  // Room for the header, the account's prefix and bytes and the id.
  const uint32_t capacity =
      static_cast<uint32_t>(account.size()) + kDataPacketHeaderSize + 20;
  scoped_refptr<aio::PacketBuffer> packet =
      aio::AdoptPacketBuffer(aio::CreatePacketBuffer(capacity));
  base::ByteStream* stream = packet->GetStream();
  // The body has to start behind the header, so the skip comes before the first write.
  stream->Skip(kDataPacketHeaderSize);
  WriteWhiteboardDataHead(*stream, account, conference_id);
  packet->AppendChunk(std::move(command));
  return packet;
}

}  // namespace conf
