// Reading data-server command bodies: the body runs through a byte stream
// that never reads past its end, and a record (a u32 length and the
// serialised message) parses or the whole body is refused.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_COMMAND_BODY_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_COMMAND_BODY_H_

#include <cstddef>
#include <cstdint>

#include <google/protobuf/message_lite.h>

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"

namespace conf {

// Reads one record; false when its bytes do not parse. Throws when the
// claimed size exceeds what is left.
bool ReadCommandRecord(base::ByteStream& stream,
                       google::protobuf::MessageLite* message);

// Runs `read` over the body; false when it throws or answers false.
template <typename Read>
bool ParseCommandBody(const uint8_t* body, size_t length, Read read) {
  if (!body && length)
    return false;
  base::ByteStream stream(static_cast<const void*>(body), length);
  try {
    return read(stream);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return false;
  }
}

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_COMMAND_BODY_H_
