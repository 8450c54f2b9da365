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

// One step of a scripted record: a session's begin, data object or end.
struct RecordStep {
  enum What { kBegin, kData, kEnd };
  What what = kData;
  uint32_t id = 0;
  // The session's kind (begin only; later steps take the session's).
  uint8_t kind = 0;
  int64_t time = 0;
  bool key = false;
  Bytes payload;
  // The first name; the second is it with " display" (begin only).
  std::string name;
};

// A record of the steps in order, its start time `start` (the recording
// session's begin). With `finish` the tables are written (and the last
// time is the last step's); without, the file ends after its objects as a
// killed recording leaves it.
SampleRecord WriteScriptedRecord(const base::FilePath& path,
                                 int64_t start,
                                 const std::vector<RecordStep>& steps,
                                 bool finish = true);

}  // namespace test
}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_TESTS_SUPPORT_RECORD_TEST_FILES_H_
