#include "meeting/conference/common/business/entry_answer.h"

#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/common/business/body_reader.h"

namespace conf {

EntryAnswerBody::EntryAnswerBody() = default;
EntryAnswerBody::~EntryAnswerBody() = default;

namespace {

// Every record is at least its u32 length.
constexpr size_t kMinRecordSize = 4;

template <typename T>
void ReadRecords(BusinessBodyReader* reader, std::vector<T>* out) {
  for (int32_t n = reader->Count(kMinRecordSize); n > 0; --n) {
    out->emplace_back();
    reader->Record(&out->back());
  }
}

}  // namespace

bool ParseEntryAnswer(const uint8_t* body,
                      size_t length,
                      EntryAnswerBody* answer,
                      std::string* error) {
  EntryAnswerBody parsed;
  BusinessBodyReader reader(body, length);
  try {
    parsed.result = reader.I32();
    if (parsed.result == -2048) {
      parsed.relocation = reader.Str();
    } else if (parsed.result == 0) {
      reader.Record(&parsed.own);
      ReadRecords(&reader, &parsed.attendees);
      reader.Record(&parsed.startup_options);
      reader.Record(&parsed.attribute);
      reader.Record(&parsed.run_state);
      reader.Record(&parsed.sync_state);
      ReadRecords(&reader, &parsed.speakers);
      ReadRecords(&reader, &parsed.showers);
      ReadRecords(&reader, &parsed.screen_sharers);
      reader.Record(&parsed.access_state);
      if (reader.remaining() > 0)
        ReadRecords(&reader, &parsed.votes);
      if (reader.remaining() > 0)
        parsed.has_group = reader.Bool();
      if (parsed.has_group)
        reader.Record(&parsed.group);
    }
  } catch (base::ByteStream::Exception* e) {
    if (error)
      *error = e->ToString();
    delete e;
    return false;
  }
  *answer = std::move(parsed);
  return true;
}

}  // namespace conf
