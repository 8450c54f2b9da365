// The local recording link: layouts and text messages of the room, sent or
// received, copied into the recorder's streams while it records.
#include <string>

#include "meeting/conference/common/business/body_reader.h"
#include "meeting/conference/common/business/business_handler.h"

namespace conf {

void BusinessHandler::SetRecorder(BusinessRecordSink* recorder,
                                  int32_t text_stream,
                                  int32_t layout_stream) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  recorder_ = recorder;
  text_record_stream_ = text_stream;
  layout_record_stream_ = layout_stream;
}

void BusinessHandler::SetRecordPaused(bool paused) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  record_paused_ = paused;
}

void BusinessHandler::RecordEntry(int32_t stream,
                                  const BusinessBodyWriter& entry) {
  if (!recorder_ || record_paused_ || stream == -1)
    return;
  // The entry without the header room the writer keeps.
  std::string bytes = entry.packet().substr(8);
  // What the recorder makes of it is its own business.
  recorder_->Write(stream, base::RefCountedString::TakeString(&bytes), 1);
}

}  // namespace conf
