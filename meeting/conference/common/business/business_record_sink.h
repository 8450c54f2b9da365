// Where the business handler copies the synchronised layouts and the text
// messages of the room while a local recording runs: the recorder's write
// operation for one stream. The recorder lives on the handler's thread.
#ifndef MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_RECORD_SINK_H_
#define MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_RECORD_SINK_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"

namespace conf {

class BusinessRecordSink {
 public:
  // One entry of stream `stream_id`; `block` may be kept after the call.
  // The outcome is not looked at.
  virtual void Write(int32_t stream_id,
                     scoped_refptr<base::RefCountedMemory> block,
                     int32_t count) = 0;

 protected:
  virtual ~BusinessRecordSink() = default;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_BUSINESS_BUSINESS_RECORD_SINK_H_
