/*
 * Writes and parses the bodies of the file-store messages, for the client's side and the store's.
 * Each writer has a parser that reads the same fields in the same order; the fields in front of
 * the record depend on the direction, and the packet or the optional field comes last. The parsers
 * run inside ParseCommandBody and return false for a body they refuse, in which case the output
 * may be partly filled and must not be used.
 */
#include "meeting/conference/client/fileshare/file_share_messages.h"

#include "meeting/conference/common/data_module/command_body.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

namespace {

// The packet is the rest of the body behind the stream's position.
bool TakeRest(base::ByteStream& stream,
              const uint8_t* body,
              size_t length,
              TaskDataPacket* packet) {
  // The position check comes before the subtraction, which would otherwise wrap to a huge length.
  // A position equal to the length is accepted and gives an empty packet.
  size_t position = 0;
  if (!stream.GetPosition(&position) || position > length)
    return false;
  // No bytes are copied, so the packet is valid only as long as the body is.
  packet->bytes = body + position;
  packet->length = length - position;
  return true;
}

}  // namespace

bool IsSameSharedFile(const FileStore& a, const FileStore& b) {
  // All four fields must match: the same file shared by two people, or a file changed after
  // sharing, counts as a different one.
  return a.sharer() == b.sharer() && a.filename() == b.filename() &&
         a.file_size() == b.file_size() && a.md5_value() == b.md5_value();
}

void WriteFileShareTaskCommand(base::ByteStream& stream,
                               uint32_t conference_id,
                               const FileStore& record) {
  stream.WriteUInt32(conference_id);
  base::WriteProtobufMessage(stream, record);
}

void WriteFileShareTaskData(base::ByteStream& stream,
                            uint32_t conference_id,
                            const FileStore& record,
                            const void* packet,
                            size_t packet_length) {
  // The packet carries no length of its own; the reader takes everything behind the record, so no
  // field can be added after it.
  WriteFileShareTaskCommand(stream, conference_id, record);
  if (packet_length)
    stream.WriteBytes(packet, packet_length);
}

void WriteRegUploadTaskRespond(base::ByteStream& stream,
                               int32_t result,
                               const FileStore& record,
                               int64_t held_bytes) {
  stream.WriteInt32(result);
  base::WriteProtobufMessage(stream, record);
  // A reader must look at the result before it expects this field: a refusal ends right after the
  // record.
  if (result == 0)
    stream.WriteInt64(held_bytes);
}

void WriteCompleteUploadNotify(base::ByteStream& stream,
                               const FileStore& record) {
  base::WriteProtobufMessage(stream, record);
}

void WriteServerTaskData(base::ByteStream& stream,
                         const FileStore& record,
                         const void* packet,
                         size_t packet_length) {
  base::WriteProtobufMessage(stream, record);
  if (packet_length)
    stream.WriteBytes(packet, packet_length);
}

void WriteRegDownloadTaskRespond(base::ByteStream& stream,
                                 int32_t result,
                                 const FileStore& record,
                                 const std::string& download_name) {
  stream.WriteInt32(result);
  base::WriteProtobufMessage(stream, record);
  if (result == 0)
    stream.WriteString(download_name);
}

bool ParseRegUploadTaskRespond(const uint8_t* body,
                               size_t length,
                               RegUploadTaskRespond* respond) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    respond->result = stream.ReadInt32();
    if (!ReadCommandRecord(stream, &respond->record))
      return false;
    // Set in both cases, so a reused struct does not keep the count of an earlier answer.
    respond->held_bytes = respond->result == 0 ? stream.ReadInt64() : 0;
    return true;
  });
}

bool ParseCompleteUploadNotify(const uint8_t* body,
                               size_t length,
                               FileStore* record) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    return ReadCommandRecord(stream, record);
  });
}

bool ParseServerTaskData(const uint8_t* body,
                         size_t length,
                         FileStore* record,
                         TaskDataPacket* packet) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    // The record has to be read first, because that moves the stream to the packet's first byte.
    return ReadCommandRecord(stream, record) &&
           TakeRest(stream, body, length, packet);
  });
}

bool ParseRegDownloadTaskRespond(const uint8_t* body,
                                 size_t length,
                                 RegDownloadTaskRespond* respond) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    respond->result = stream.ReadInt32();
    if (!ReadCommandRecord(stream, &respond->record))
      return false;
    // Cleared before the test, so a refusal leaves no name from an earlier parse.
    respond->download_name.clear();
    if (respond->result == 0)
      stream.ReadString(respond->download_name);
    return true;
  });
}

bool ParseFileShareTaskCommand(const uint8_t* body,
                               size_t length,
                               uint32_t* conference_id,
                               FileStore* record) {
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    return ReadCommandRecord(stream, record);
  });
}

bool ParseFileShareTaskData(const uint8_t* body,
                            size_t length,
                            uint32_t* conference_id,
                            FileStore* record,
                            TaskDataPacket* packet) {
  // With a record of 40 serialised bytes the packet starts at 4 + 4 + 40 = 48, so a body of 1000
  // bytes holds a packet of 952.
  return ParseCommandBody(body, length, [&](base::ByteStream& stream) {
    *conference_id = stream.ReadUInt32();
    return ReadCommandRecord(stream, record) &&
           TakeRest(stream, body, length, packet);
  });
}

}  // namespace conf
