// The bytes of a conference record file: a header block, one object block per
// recorded object, then up to three table blocks (time index, session-life
// table, no-key index). Every integer is big-endian. The header body and each
// object header carry an RFC 1071 checksum over themselves.
//
// Pure functions; safe on any thread.
#ifndef MEETING_CONFERENCE_RECORD_RECORD_FORMAT_H_
#define MEETING_CONFERENCE_RECORD_RECORD_FORMAT_H_

#include <cstddef>
#include <cstdint>

#include "core/kit/base/file_path.h"
#include "meeting/conference/client/common/conf_recorder.h"

namespace rec {

// The session kinds are rec::RecordSessionKind of the recorder interface.
constexpr uint32_t BeginObjectType(uint8_t kind) {
  return 3u * kind;
}
constexpr uint32_t DataObjectType(uint8_t kind) {
  return 3u * kind + 1;
}
constexpr uint32_t EndObjectType(uint8_t kind) {
  return 3u * kind + 2;
}
// Data objects of these types are also listed in the no-key index.
constexpr bool IsNoKeyObjectType(uint32_t type) {
  return type == DataObjectType(kWhiteboard) ||
         type == DataObjectType(kBusiness);
}

enum RecordBlockType : uint32_t {
  kHeaderBlock = 1,
  kObjectBlock = 2,
  kTimeIndexBlock = 3,
  kSessionLifeBlock = 4,
  kNoKeyIndexBlock = 5,
};

inline constexpr char kRecordMagic[4] = {'e', 'm', 'v', 'x'};
constexpr size_t kBlockHeaderSize = 12;
constexpr size_t kHeaderBodySize = 68;
constexpr size_t kObjectHeaderSize = 24;
constexpr size_t kIndexEntrySize = 24;
// Magic, header block header and header body: where the objects begin.
constexpr int64_t kRecordHeaderSize = 84;
constexpr size_t kObjectBlockMinSize = kBlockHeaderSize + kObjectHeaderSize;
// The largest object body a reader takes for an object block, so that a
// lying length never makes a reader hold more than this.
constexpr uint32_t kDefaultMaxObjectSize = 64u << 20;

struct RecordHeader {
  uint16_t version = 1;
  int64_t start_time = 0;
  int64_t last_time = 0;
  int64_t time_index_offset = 0;
  int64_t session_life_offset = 0;
  int64_t no_key_offset = 0;
  int64_t reserved[3] = {0, 0, 0};
};

struct BlockHeader {
  uint32_t type = 0;
  int32_t back_link = 0;
  uint32_t body_length = 0;
};

struct ObjectHeader {
  uint16_t key_flag = 0;
  uint32_t session_id = 0;
  uint32_t object_type = 0;
  uint32_t payload_length = 0;
  int64_t time = 0;
};

// Time-index entry: the first object of a new whole second.
struct RecordIndexObj {
  int64_t time = 0;
  int64_t offset = 0;
  int64_t key_offset = 0;

  bool operator==(const RecordIndexObj& other) const = default;
};

// No-key index entry: one per whiteboard or business data object.
struct NoKeySessionIndexObj {
  int64_t time = 0;
  int64_t offset = 0;
  uint32_t session_id = 0;
  uint32_t object_type = 0;

  bool operator==(const NoKeySessionIndexObj& other) const = default;
};

// Writes the 68-byte header body with its checksum.
void EncodeRecordHeader(const RecordHeader& header, uint8_t* out);
// False (and |header| untouched) when the checksum does not verify.
bool DecodeRecordHeader(const uint8_t* in, RecordHeader* header);

// Writes the 24-byte object header with its checksum.
void EncodeObjectHeader(const ObjectHeader& header, uint8_t* out);
// False (and |header| untouched) when the checksum does not verify.
bool DecodeObjectHeader(const uint8_t* in, ObjectHeader* header);

void EncodeBlockHeader(const BlockHeader& header, uint8_t* out);
BlockHeader DecodeBlockHeader(const uint8_t* in);

void EncodeIndexEntry(const RecordIndexObj& entry, uint8_t* out);
RecordIndexObj DecodeIndexEntry(const uint8_t* in);
void EncodeNoKeyEntry(const NoKeySessionIndexObj& entry, uint8_t* out);
NoKeySessionIndexObj DecodeNoKeyEntry(const uint8_t* in);

// Whether the file at |path| starts as a record file: at least 85 bytes, the
// magic, a header block {1, 68} and an intact header of nonzero version.
// |tables_missing| tells whether its time-index offset is 0 (an unfinished
// record, to be repaired).
bool CheckRecordFile(const base::FilePath& path, bool* tables_missing);

// Whether a recorder is writing the file at |path| (it holds the file's
// lock): such a record is neither repaired nor opened.
bool IsRecordBeingWritten(const base::FilePath& path);

// One object block parsed from memory.
struct ObjectBlockInfo {
  uint32_t session_id = 0;
  uint32_t object_type = 0;
  int64_t time = 0;
  bool key = false;
  uint32_t payload_length = 0;
  // 12 + body length; 0 when more bytes are needed.
  size_t total_size = 0;
};

// Parses the object block at |bytes|. Succeeds with total size 0 when the
// block is not complete in |available| bytes; fails when the bytes are not
// an object block (wrong type, body under 24 or above |max_body| bytes, bad
// object header checksum, payload length that disagrees with the body).
bool ParseObjectBlock(const uint8_t* bytes,
                      size_t available,
                      ObjectBlockInfo* info,
                      uint32_t max_body = kDefaultMaxObjectSize);

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_RECORD_FORMAT_H_
