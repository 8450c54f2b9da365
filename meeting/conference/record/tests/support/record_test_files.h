// Small record files for the tests: raw starts and object blocks built byte
// by byte, and a file written through the storage with known sessions.
#ifndef MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_TEST_FILES_H_
#define MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_TEST_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/kit/base/file_path.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_life_index_obj.h"
#include "meeting/conference/record/record_storage.h"

namespace rec {
namespace test {

using Bytes = std::vector<uint8_t>;

// Magic, header block header and the encoded header: 84 bytes.
Bytes RecordStart(const RecordHeader& header);
// One object block {2, back_link, 24 + payload} with a valid object header.
Bytes ObjectBlock(int32_t back_link,
                  uint32_t session_id,
                  uint32_t type,
                  int64_t time,
                  bool key,
                  const Bytes& payload);
Bytes LifeRecordBytes(const RecordSessionLifeIndexObj& record);
RecordStorage::Buffers Payload(const Bytes& bytes);

Bytes ReadFileBytes(const base::FilePath& path);
void WriteFileBytes(const base::FilePath& path, const Bytes& bytes);

// What WriteSampleRecord wrote.
struct SampleRecord {
  std::vector<RecordIndexObj> time_index;
  std::vector<RecordSessionLifeIndexObj> lives;
  std::vector<NoKeySessionIndexObj> no_keys;
  struct Object {
    int64_t offset;
    uint32_t session_id;
    uint32_t type;
    int64_t time;
    bool key;
    Bytes payload;
  };
  std::vector<Object> objects;
};

// A finished record of a voice, a video and a whiteboard session over three
// seconds, with all three tables.
SampleRecord WriteSampleRecord(const base::FilePath& path);

}  // namespace test
}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_TEST_FILES_H_
