// The messages of the file-store channel (data channel kind 4): the
// registrations of uploads and downloads, their answers and state updates,
// and the two tunnels that carry download-protocol packets unchanged. Every
// body names its shared file by a FileStore record written as a u32 length
// and the record's serialisation; integers are big-endian. Bodies to the
// server start with the room's conference id; bodies from it do not.
//
// The parsers read a received body (after the 8-byte packet header) and
// never read past its end: a body shorter than its fields, or whose record
// does not parse, is refused as a whole.
#ifndef MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MESSAGES_H_
#define MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MESSAGES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/pb/file_store.pb.h"

namespace conf {

enum FileShareCommand : uint16_t {
  kFileShareLogin = 1152,
  kFileShareLoginAnswer = 1153,
  kFileShareKeepAlive = 1154,
  kRegUploadTask = 1156,
  kRegUploadTaskRespond = 1157,
  kUnregUploadTask = 1158,
  kUpdateUploadTaskState = 1160,
  kCompleteUploadNotify = 1161,
  kUploadTaskData = 1162,
  kRegDownloadTask = 1163,
  kRegDownloadTaskRespond = 1164,
  kUnregDownloadTask = 1165,
  kDownloadTaskData = 1167,
};

// Two records name the same shared file when sharer, file name, size and
// MD5 are equal; the state and the share time take no part.
bool IsSameSharedFile(const FileStore& a, const FileStore& b);

// To the server. 1156, 1158, 1160, 1163 and 1165: conference id, record.
void WriteFileShareTaskCommand(base::ByteStream& stream,
                               uint32_t conference_id,
                               const FileStore& record);
// 1162 and 1167: conference id, record, then the packet as it stands.
void WriteFileShareTaskData(base::ByteStream& stream,
                            uint32_t conference_id,
                            const FileStore& record,
                            const void* packet,
                            size_t packet_length);

// From the server; the store side writes these.
// 1157: result, record, and the held bytes only when the result is 0.
void WriteRegUploadTaskRespond(base::ByteStream& stream,
                               int32_t result,
                               const FileStore& record,
                               int64_t held_bytes);
// 1161: the record.
void WriteCompleteUploadNotify(base::ByteStream& stream,
                               const FileStore& record);
// 1162 and 1167: record, then the packet.
void WriteServerTaskData(base::ByteStream& stream,
                         const FileStore& record,
                         const void* packet,
                         size_t packet_length);
// 1164: result, record, and the download name only when the result is 0.
void WriteRegDownloadTaskRespond(base::ByteStream& stream,
                                 int32_t result,
                                 const FileStore& record,
                                 const std::string& download_name);

struct RegUploadTaskRespond {
  int32_t result = 0;
  FileStore record;
  int64_t held_bytes = 0;  // 0 when the result is not 0
};

struct RegDownloadTaskRespond {
  int32_t result = 0;
  FileStore record;
  std::string download_name;  // empty when the result is not 0
};

// A tunnelled packet; it points into the parsed body.
struct TaskDataPacket {
  const uint8_t* bytes = nullptr;
  size_t length = 0;
};

// Parsers of bodies from the server.
bool ParseRegUploadTaskRespond(const uint8_t* body,
                               size_t length,
                               RegUploadTaskRespond* respond);
bool ParseCompleteUploadNotify(const uint8_t* body,
                               size_t length,
                               FileStore* record);
bool ParseServerTaskData(const uint8_t* body,
                         size_t length,
                         FileStore* record,
                         TaskDataPacket* packet);
bool ParseRegDownloadTaskRespond(const uint8_t* body,
                                 size_t length,
                                 RegDownloadTaskRespond* respond);

// Parsers of bodies to the server, for the store side.
bool ParseFileShareTaskCommand(const uint8_t* body,
                               size_t length,
                               uint32_t* conference_id,
                               FileStore* record);
bool ParseFileShareTaskData(const uint8_t* body,
                            size_t length,
                            uint32_t* conference_id,
                            FileStore* record,
                            TaskDataPacket* packet);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_FILESHARE_FILE_SHARE_MESSAGES_H_
