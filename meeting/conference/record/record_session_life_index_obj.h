// The session-life record: written at a session's begin and end, as the
// payload of its begin and end objects and as the entries of the
// session-life table.
#ifndef MEETING_CONFERENCE_RECORD_RECORD_SESSION_LIFE_INDEX_OBJ_H_
#define MEETING_CONFERENCE_RECORD_RECORD_SESSION_LIFE_INDEX_OBJ_H_

#include <cstdint>
#include <string>

#include "core/jbase/stream_object.h"

namespace rec {

class RecordSessionLifeIndexObj : public base::StreamObject {
 public:
  RecordSessionLifeIndexObj() = default;
  RecordSessionLifeIndexObj(const RecordSessionLifeIndexObj&) = default;
  RecordSessionLifeIndexObj& operator=(const RecordSessionLifeIndexObj&) =
      default;
  ~RecordSessionLifeIndexObj() override = default;

  // Stream form: uint32 session id, int32 kind | subflag << 8, int32 object
  // type, int64 time, then the first, second and reserved strings with
  // length prefixes. Read throws base::ByteStream::Exception* on short
  // input.
  void Read(base::ByteStream& stream) override;
  void Write(base::ByteStream& stream) const override;

  bool operator==(const RecordSessionLifeIndexObj& other) const;

  int64_t time = 0;
  uint32_t session_id = 0xFFFFFFFF;
  uint8_t kind = 0;
  uint8_t subflag = 0;
  uint32_t object_type = 0;
  std::string first_name;
  std::string second_name;
  std::string reserved;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_RECORD_SESSION_LIFE_INDEX_OBJ_H_
