#include "meeting/conference/play/player/business_record_reader.h"

#include "core/jbase/byte_stream.h"
#include "core/jbase/byte_stream_exception.h"

namespace play {

bool ReadRecordedText(const uint8_t* data,
                      uint32_t length,
                      RecordedText* text) {
  if (!data)
    return false;
  base::ByteStream stream(data, length);
  try {
    stream.ReadString(text->first);
    stream.ReadString(text->second);
    return text->message.ReadChecked(stream);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return false;
  }
}

bool ReadRecordedSyncState(const uint8_t* data,
                           uint32_t length,
                           conf::QConfSyncData* state) {
  if (!data)
    return false;
  base::ByteStream stream(data, length);
  try {
    return state->ReadChecked(stream);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return false;
  }
}

}  // namespace play
